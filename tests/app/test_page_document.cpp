// The previews' documents: the marks that find the page's lines change nothing that shows, each
// line's place is where its text shows, a picture after a block starts a line as in a browser, a
// page of thousands of pictures is built at once, the picture cache reads a file again only once
// it changed, and bringing a document up to date rebuilds only the blocks that differ.
#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <memory>

#include "convert.h"
#include "document_patch.h"
#include "html_page.h"
#include "page_document.h"
#include "page_preview.h"

namespace {

// A 1 x 1 GIF: Qt reads GIF but cannot write it.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

QByteArray PageOf(const QString& text, int keepLineBreaks = 1) {
  auto engine = std::make_unique<zephtal::Engine>();
  engine->KeepLineBreaks = keepLineBreaks;
  engine->ConvertText(zephtal::ConversionInput(text).constData());
  return QByteArray(engine->Result(), engine->ResultLength());
}

BuiltPage Built(const QString& text, bool findLines = true, int keepLineBreaks = 1) {
  return BuildPage(PageOf(text, keepLineBreaks), QDir::tempPath(), QFont(), findLines);
}

// Each block as text, a picture as "@", a line break as "|", a preformatted block marked "PRE:".
QStringList Blocks(const QTextDocument& document) {
  QStringList blocks;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString shown = block.text();
    shown.replace(QChar::ObjectReplacementCharacter, u'@');
    shown.replace(QChar::LineSeparator, u'|');
    blocks << (block.blockFormat().nonBreakableLines() ? "PRE:" : "") + shown;
  }
  return blocks;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every kind of line, next to every kind of block, with pictures, links and the page's own
// characters like the marks.
const QStringList kPages = {
    QStringLiteral("題\n右<R\n\n本文\n右<R\n\n<a.gif>と\n中<C\n\n<リンク<http://e.jp/"
                   ">\n中<C\n\n<<b.gif<http://e.jp/>\n"),
    QStringLiteral(
        "題\n・a\n・b\n<a.gif>\n-\n<c.gif>\n<\npre\n<\n<d.gif>\n 字下げ\n<e.gif>\n1. x\n2. y\n<f.gif>\n"
        "plain\n\n\n<g.gif>\n"),
    QStringLiteral("題\n・\n1.\n2.\n \n<R\n  二つの空白\n<p\"q.gif> <a&amp;b.gif> <my pic.gif>\n"
                   "&#xF8FF; と &#xF8FE; と &#63743;\n"),
    QStringLiteral("題\n\n<a.gif><b.gif>\n\ntext <a.gif>\n<A<mail@x.jp> after\n"),
    QStringLiteral("題\n<\n\n<\n<\n\n x\n<\n-\n・<a.gif>\n・<b<http://e.jp>\n \ttab\n"),
    QStringLiteral("見本ページ\nThis is a paragraph\tof two lines,\nwhere 1 < 2 and  two spaces.\n\n・apple\n"
                   "・orange\n1. One\n2. Two\nSigned<R\n-\n<\na  b\tc\n<\n<Phone<0123-45-6789>\n<pic.gif>"),
};

}  // namespace

class TestPageDocument : public QObject {
  Q_OBJECT

 private slots:
  // The side preview finds the lines, the result window does not: both must show the same.
  void lineMarksChangeNothingShown_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keepLineBreaks");
    for (int i = 0; i < kPages.size(); ++i) {
      QTest::addRow("page %d, line breaks kept", i) << kPages[i] << 1;
      QTest::addRow("page %d, line breaks removed", i) << kPages[i] << 0;
    }
  }
  void lineMarksChangeNothingShown() {
    QFETCH(QString, text);
    QFETCH(int, keepLineBreaks);
    const BuiltPage marked = Built(text, true, keepLineBreaks);
    const BuiltPage plain = Built(text, false, keepLineBreaks);
    QVERIFY2(SameContent(*marked.document, *plain.document),
             qPrintable(Blocks(*marked.document).join(" / ")));
    QVERIFY(!marked.document->toRawText().contains(QChar(0xF8FE)) || text.contains("F8FE"));
  }

  // Line k of the text is line k of the page; its place is where its own text shows.
  void eachLineIsPlacedAtItsText() {
    const QString text = QStringLiteral(
        "題\n"
        "本文の行\n"     // 1
        "\n"             // 2: a blank line shows no text
        "・りんご\n"     // 3
        "1. 一つ\n"      // 4
        "2. 二つ\n"      // 5
        "右<R\n"         // 6
        "-\n"            // 7
        "<\n"            // 8
        "  整形\n"       // 9
        "<\n"            // 10
        "<pic.gif>後\n"  // 11: the picture itself
        "<案内<http://e.jp/>へ\n"
        "  空白二つ\n");
    const BuiltPage page = Built(text);
    const QStringList shown = {
        "", "本文の行", "",       "りんご", " 一つ",    " 二つ",  "右",
        "", "",         "  整形", "",       "\uFFFC後", "案内へ", "\u00A0空白二つ",
    };
    QCOMPARE(page.lines.size(), shown.size() + 1);  // and the page's last line
    for (int k = 0; k < shown.size(); ++k) {
      const LinePlace place = page.lines[k];
      if (shown[k].isEmpty()) {
        QVERIFY2(place.block < 0, qPrintable(QString::number(k)));
        continue;
      }
      const QTextBlock block = page.document->findBlockByNumber(place.block);
      QVERIFY2(block.isValid(), qPrintable(QString::number(k)));
      const QString from = block.text().mid(place.offset);
      QVERIFY2(from.startsWith(shown[k].trimmed()) || from.startsWith(shown[k]),
               qPrintable(QStringLiteral("line %1 shows \"%2\"").arg(k).arg(from)));
    }
  }

  // Where a browser starts a new line, and not on the block before: Qt's own import put such a
  // picture on the last line of the list, rule or preformatted block.
  void aPictureAfterABlockStartsItsOwnLine() {
    const BuiltPage page = Built(
        QStringLiteral("題\n・a\n・b\n<a.gif>\n-\n<b.gif>\n<\n整形\n<\n<c.gif>\n1. x\n2. y\n<d.gif>\n"));
    QCOMPARE(Blocks(*page.document),
             QStringList({"a ", "b", "@", "", "@", "PRE:整形", "@", "x ", "y", "@ "}));
  }

  // Qt's own import read the whole paragraph again for every picture: half a minute for these.
  void thousandsOfPicturesInOneParagraphAreBuiltAtOnce() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("a.gif"), kGif));
    QString text = QStringLiteral("題\n");
    for (int i = 1; i <= 12000; ++i) {
      text += i % 3 == 0 ? QStringLiteral("<a.gif>") : QStringLiteral("<b.jpg>");
      if (i % 600 == 0) text += u'\n';  // one paragraph, as many pictures as a page holds
    }
    PagePreview preview;
    preview.resize(400, 300);
    QElapsedTimer timer;
    timer.start();
    preview.ShowPage(PageOf(text), dir.path());
    preview.document()->documentLayout()->documentSize();  // lays it out, which loads the pictures
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(preview.document()->toRawText().count(QChar::ObjectReplacementCharacter), 12000);
  }

  void aPictureIsReadOnceWhileItsFileStaysTheSame() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.gif");
    QVERIFY(WriteFile(path, kGif));
    PictureCache cache;
    const QPixmap first = cache.Picture(StampOf(path));
    QVERIFY(!first.isNull());
    QCOMPARE(cache.Picture(StampOf(path)).cacheKey(), first.cacheKey());
    QImage bigger(3, 2, QImage::Format_RGB32);
    bigger.fill(Qt::blue);
    QVERIFY(bigger.save(path, "PNG"));  // the name says GIF; the reader looks at the bytes
    const QPixmap changed = cache.Picture(StampOf(path));
    QCOMPARE(changed.size(), QSize(3, 2));
    QVERIFY(changed.cacheKey() != first.cacheKey());
    QVERIFY(cache.Picture(StampOf(dir.filePath("none.gif"))).isNull());
    QVERIFY(cache.Picture(StampOf(dir.path())).isNull());  // a folder
  }

  // Each step of typing a page: the shown document becomes the same as one built afresh, and the
  // blocks before and after the change are not rebuilt (they keep a state the test gave them).
  void anUpdateRebuildsOnlyTheBlocksThatDiffer_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("keptBefore");  // blocks at the start that stay
    QTest::addColumn<int>("keptAfter");   // blocks at the end that stay
    const QString head = QStringLiteral("題\n段落一\n\n段落二\n\n");
    const QString tail = QStringLiteral("\n段落三\n\n段落四\n");
    QTest::newRow("a letter typed") << head + "本文" + tail << head + "本文を" + tail << 2 << 2;
    QTest::newRow("a line added") << head + "本文" + tail << head + "本文\n次の行" + tail << 2 << 2;
    QTest::newRow("an item added to a list")
        << head + "・a\n・b" + tail << head + "・a\n・b\n・c" + tail << 2 << 2;
    QTest::newRow("a list made a paragraph") << head + "・a\n・b" + tail << head + "a\nb" + tail << 2 << 2;
    QTest::newRow("a picture added") << head + "本文" + tail << head + "本文<a.gif>" + tail << 2 << 2;
    QTest::newRow("a block opened at the end") << head + "本文" << head + "本文\n<\n整形" << 2 << 0;
    QTest::newRow("the title changed")
        << head + "本文" << QStringLiteral("題名\n段落一\n\n段落二\n\n本文") << 3 << 3;
  }
  void anUpdateRebuildsOnlyTheBlocksThatDiffer() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, keptBefore);
    QFETCH(int, keptAfter);
    const BuiltPage shown = Built(before);
    const BuiltPage fresh = Built(after);
    constexpr int kOldBlock = 7;
    for (QTextBlock block = shown.document->begin(); block.isValid(); block = block.next())
      block.setUserState(kOldBlock);
    QVERIFY(PatchDocument(*shown.document, *fresh.document));
    QVERIFY(SameContent(*shown.document, *fresh.document));
    QCOMPARE(Blocks(*shown.document), Blocks(*fresh.document));
    const int count = shown.document->blockCount();
    for (int n = 0; n < count; ++n) {
      const bool kept = n < keptBefore || n >= count - keptAfter;
      if (kept) QCOMPARE(shown.document->findBlockByNumber(n).userState(), kOldBlock);
    }
  }

  // A list's items stay in one list, numbered as the fresh page numbers them.
  void aPatchedListIsOneList() {
    const BuiltPage shown = Built(QStringLiteral("題\n1. a\n2. b\n3. c\n本文\n"));
    const BuiltPage fresh = Built(QStringLiteral("題\n1. a\n2. b を\n3. c\n4. d\n本文\n"));
    QVERIFY(PatchDocument(*shown.document, *fresh.document));
    const QTextBlock last = shown.document->findBlockByNumber(3);
    QVERIFY(last.textList());
    QCOMPARE(last.textList()->count(), 4);
    QCOMPARE(last.textList()->itemNumber(last), 3);
    QCOMPARE(shown.document->findBlockByNumber(0).textList(), last.textList());
  }
};

QTEST_MAIN(TestPageDocument)
#include "test_page_document.moc"
