// Shift-JIS conversion: what round-trips, what the look-alikes become, and where each problem is.
#include <QtTest>

#include "sjis.h"

using zephtal::DecodeSjis;
using zephtal::EncodeSjis;
using zephtal::EncodeSjisWithReferences;
using zephtal::SjisProblem;

// Checks both directions of the Shift-JIS conversion, mostly from fixed tables of text and bytes.
// Qt Test runs a slot once for each row that the slot of the same name with _data added, and the
// test slot fetches the columns by name; the slots without a table build their own input. Encoding
// is judged by its bytes and by the line, column and offset of what could not be encoded, decoding
// by its text and the same kind of places. SjisProblem is the column type of one table, so it must
// be declared to Qt's meta-type system before the class uses it.
Q_DECLARE_METATYPE(SjisProblem)

class TestSjis : public QObject {
  Q_OBJECT

 private slots:
  void roundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii with CR LF") << QStringLiteral("abc\r\nxyz") << QByteArray("abc\r\nxyz");
    // Some Shift-JIS tables read 0x5C as the yen sign and 0x7E as an overline; here both keep
    // their ASCII meaning in both directions.
    QTest::newRow("backslash and tilde stay ASCII") << QStringLiteral("\\~") << QByteArray("\\~");
    QTest::newRow("hiragana") << QStringLiteral("あい") << QByteArray("\x82\xA0\x82\xA2");
    QTest::newRow("half-width katakana") << QStringLiteral("ｱｶﾞ") << QByteArray("\xB1\xB6\xDE");
    QTest::newRow("fullwidth tilde") << QStringLiteral("～") << QByteArray("\x81\x60");
    QTest::newRow("fullwidth hyphen-minus") << QStringLiteral("－") << QByteArray("\x81\x7C");
    QTest::newRow("parallel to") << QStringLiteral("∥") << QByteArray("\x81\x61");
    QTest::newRow("fullwidth not sign") << QStringLiteral("￢") << QByteArray("\x81\xCA");
    QTest::newRow("NEC circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
    QTest::newRow("IBM extension taka") << QStringLiteral("髙") << QByteArray("\xFB\xFC");
    // The second byte equals an ASCII backslash, so a scan that does not keep track of lead bytes
    // would take it for one.
    QTest::newRow("trail byte 0x5C") << QStringLiteral("表") << QByteArray("\x95\x5C");
  }
  void roundTrips() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const auto encoded = EncodeSjis(text);
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
    const auto decoded = DecodeSjis(bytes);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.text, text);
  }

  // What input methods and web pages type in place of the code page 932 characters.
  void lookAlikesTakeTheCodeTheUserExpects_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wave dash") << QStringLiteral("\u301C") << QByteArray("\x81\x60");
    QTest::newRow("minus sign") << QStringLiteral("\u2212") << QByteArray("\x81\x7C");
    QTest::newRow("double vertical line") << QStringLiteral("\u2016") << QByteArray("\x81\x61");
    QTest::newRow("not sign") << QStringLiteral("\u00AC") << QByteArray("\x81\xCA");
    QTest::newRow("em dash") << QStringLiteral("\u2014") << QByteArray("\x81\x5C");
  }
  // Only encoding is checked: the bytes belong to other characters, such as U+FF5E for 0x8160, so
  // decoding them would not give back what was typed.
  void lookAlikesTakeTheCodeTheUserExpects() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    const auto encoded = EncodeSjis(typed);
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
  }

  void everyUnencodableCharacterIsPlaced() {
    // Line 2 starts after the LF; the emoji is a surrogate pair, one character, two UTF-16 units.
    const QString text = QStringLiteral("aé\nあ😀b€");
    const auto encoded = EncodeSjis(text);
    // The emoji gives one question mark, not one for each of its two UTF-16 units.
    QCOMPARE(encoded.bytes, QByteArray("a?\n\x82\xA0?b?"));
    QCOMPARE(encoded.problems.size(), 3);
    const struct {
      int line, column, offset;
      char32_t character;
    } expected[] = {{1, 2, 1, U'é'}, {2, 2, 4, U'\U0001F600'}, {2, 4, 7, U'€'}};
    for (int i = 0; i < 3; ++i) {
      const SjisProblem& p = encoded.problems[i];
      QCOMPARE(p.line, expected[i].line);
      QCOMPARE(p.column, expected[i].column);
      QCOMPARE(p.offset, expected[i].offset);
      QCOMPARE(p.character, expected[i].character);
      // Only the first unit is compared, so for the emoji the offset must point at the high
      // surrogate, the first half of the pair.
      QCOMPARE(text.mid(p.offset, 1), QString::fromUcs4(&expected[i].character, 1).left(1));
    }
  }

  void referencesStandForUnencodableCharacters() {
    const auto encoded = EncodeSjisWithReferences(QStringLiteral("x😀y©"));
    // References are decimal code points: U+1F600 is 128512 and U+00A9 is 169. A character written
    // this way still counts as a problem.
    QCOMPARE(encoded.bytes, QByteArray("x&#128512;y&#169;"));
    QCOMPARE(encoded.problems.size(), 2);
  }

  void badBytesArePlacedAndReadingGoesOn_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<SjisProblem>("problem");
    // SjisProblem: line, column, byte offset, byte, truncated
    QTest::newRow("byte that starts nothing")
        << QByteArray("ab\x80z") << QStringLiteral("ab\uFFFDz") << SjisProblem{1, 3, 2, 0x80, false};
    // A space (0x20) cannot be the second byte of a character, so only the lead byte is replaced.
    // Its offset of 3 counts the two bytes of the first character and the LF.
    QTest::newRow("lead byte before a space keeps the space")
        << QByteArray("\x82\xA0\n\x81 x") << QStringLiteral("あ\n\uFFFD x")
        << SjisProblem{2, 1, 3, 0x81, false};
    QTest::newRow("lead byte before LF keeps the line end")
        << QByteArray("a\x81\nb") << QStringLiteral("a\uFFFD\nb") << SjisProblem{1, 2, 1, 0x81, false};
    QTest::newRow("text ends inside a character")
        << QByteArray("\x82\xA0\x82") << QStringLiteral("あ\uFFFD") << SjisProblem{1, 2, 2, 0x82, true};
  }
  void badBytesArePlacedAndReadingGoesOn() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(SjisProblem, problem);
    const auto decoded = DecodeSjis(bytes);
    QCOMPARE(decoded.text, text);
    // QCOMPARE leaves the slot on a mismatch, so first() is not reached with an empty list.
    QCOMPARE(decoded.problems.size(), 1);
    const SjisProblem& p = decoded.problems.first();
    QCOMPARE(p.line, problem.line);
    QCOMPARE(p.column, problem.column);
    QCOMPARE(p.offset, problem.offset);
    QCOMPARE(p.character, problem.character);
    QCOMPARE(p.truncated, problem.truncated);
  }

  void manyProblemsAreAllReported() {
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i) bytes += "a\x80";
    const auto decoded = DecodeSjis(bytes);
    QCOMPARE(decoded.problems.size(), 1000);
    // The bad byte of pair i is at offset 2i + 1, so the last is at 2 * 999 + 1 = 1999; with no
    // line end in the input its column is one more.
    QCOMPARE(decoded.problems.last().offset, 1999);
    QCOMPARE(decoded.problems.last().column, 2000);
  }

  void problemsAreDescribedWithTheirPlace() {
    const auto encoded = EncodeSjis(QStringLiteral("a\nb😀"));
    QCOMPARE(zephtal::DescribeProblem(encoded.problems.first(), false),
             QStringLiteral("2 行 2 文字目の「😀」(U+1F600)"));
  }
};

QTEST_GUILESS_MAIN(TestSjis)
#include "test_sjis.moc"
