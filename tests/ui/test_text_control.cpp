// The text control: modified flag and undo, the maximum length on every way in, selection and
// search, wrap, Shift-JIS CR LF bytes and files, and file drops.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

#include "text_control.h"

using zephtal::ui::ScrollBars;
using zephtal::ui::TextControl;

namespace {

void Type(TextControl& control, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(&control, &commit);
}

QMimeData* FileDrag(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

// Sends a drag-enter and, when it is accepted, the drop; returns whether the drop was accepted.
bool DropFiles(TextControl& control, const QStringList& paths) {
  std::unique_ptr<QMimeData> data(FileDrag(paths));
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(control.viewport(), &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(control.viewport(), &drop);
  return drop.isAccepted();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

class TestTextControl : public QObject {
  Q_OBJECT

 private slots:
  void setTextLeavesItUnmodifiedWithNothingToUndo() {
    TextControl control;
    Type(control, QStringLiteral("x"));
    QVERIFY(control.Modified());
    control.SetText(QStringLiteral("one\ntwo"));
    QVERIFY(!control.Modified());
    QVERIFY(!control.CanUndo());
    QCOMPARE(control.Text(), QStringLiteral("one\ntwo"));
  }

  void undoBackToTheSavedTextKeepsItModified() {
    TextControl control;
    control.SetText(QStringLiteral("saved"));
    control.moveCursor(QTextCursor::End);
    Type(control, QStringLiteral("!"));
    QVERIFY(control.Modified());
    QVERIFY(control.CanUndo());
    control.Undo();
    QCOMPARE(control.Text(), QStringLiteral("saved"));
    QVERIFY(control.Modified());
  }

  void anEditAfterClearingTheFlagSetsItAgain() {
    TextControl control;
    Type(control, QStringLiteral("a"));
    control.SetModified(false);
    QVERIFY(!control.Modified());
    Type(control, QStringLiteral("b"));
    QVERIFY(control.Modified());
    control.SetModified(false);
    control.Undo();  // an undo after a save changes the saved text
    QVERIFY(control.Modified());
  }

  void everyWayInStopsAtTheMaximumLength() {
    TextControl control;
    control.SetMaxLength(10);
    QVERIFY(!control.SetText(QStringLiteral("0123456789AB")));
    QCOMPARE(control.Text(), QStringLiteral("0123456789"));

    control.SetText(QStringLiteral("01234567"));
    control.moveCursor(QTextCursor::End);
    QTest::keyClick(&control, Qt::Key_A);
    QTest::keyClick(&control, Qt::Key_B);
    QTest::keyClick(&control, Qt::Key_C);
    QCOMPARE(control.Text(), QStringLiteral("01234567ab"));

    control.SetText(QStringLiteral("0123456"));
    control.moveCursor(QTextCursor::End);
    Type(control, QStringLiteral("あいうえ"));
    QCOMPARE(control.Text(), QStringLiteral("0123456あいう"));

    control.SetText(QStringLiteral("01234567"));
    control.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    control.paste();
    QCOMPARE(control.Text(), QStringLiteral("01234567xy"));

    // Replacing a selection frees its room first.
    control.SetSelection(0, 4);
    control.paste();
    QCOMPARE(control.Text(), QStringLiteral("xyz4567xy"));
  }

  void pastedLineEndsBecomeLineEnds() {
    TextControl control;
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc\n"));
    control.paste();
    QCOMPARE(control.Text(), QStringLiteral("a\nb\nc\n"));
    QCOMPARE(control.TextBytes().bytes, QByteArray("a\r\nb\r\nc\r\n"));
  }

  void aCutNeverSplitsASurrogatePair() {
    TextControl control;
    control.SetMaxLength(2);
    QVERIFY(!control.SetText(QStringLiteral("a😀")));
    QCOMPARE(control.Text(), QStringLiteral("a"));
  }

  void theDefaultLimitIs204800Characters() {
    TextControl control;
    QCOMPARE(control.MaxLength(), 204800);
    QVERIFY(control.SetText(QString(204800, u'x')));
    control.moveCursor(QTextCursor::End);
    QTest::keyClick(&control, Qt::Key_A);
    QCOMPARE(control.Length(), 204800);
  }

  void selectionCountsCharactersAndLineEnds() {
    TextControl control;
    control.SetText(QStringLiteral("あい\nうえお"));
    control.SetSelection(1, 3);
    QCOMPARE(control.SelStart(), 1);
    QCOMPARE(control.SelLength(), 3);
    QCOMPARE(control.textCursor().selectedText(), QStringLiteral("い\u2029う"));
    control.ClearSelection();
    QCOMPARE(control.Text(), QStringLiteral("あえお"));
    QVERIFY(control.Modified());
  }

  void findText_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("found");
    // Text: "Abc abc\nABC"
    QTest::newRow("first hit ignoring case") << "abc" << 0 << 11 << false << 0;
    QTest::newRow("first hit matching case") << "abc" << 0 << 11 << true << 4;
    QTest::newRow("continues after a hit") << "abc" << 1 << 10 << false << 4;
    QTest::newRow("across a line end") << "c\nA" << 0 << 11 << true << 6;
    QTest::newRow("hit must end inside the range") << "ABC" << 0 << 10 << true << -1;
    QTest::newRow("no wrap to the start") << "Abc" << 1 << 10 << true << -1;
    QTest::newRow("empty text finds nothing") << "" << 0 << 11 << false << -1;
  }
  void findText() {
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, matchCase);
    QFETCH(int, found);
    TextControl control;
    control.SetText(QStringLiteral("Abc abc\nABC"));
    QCOMPARE(control.FindText(what, start, length, matchCase), found);
  }

  void wrapAndScrollBars() {
    TextControl control;
    QVERIFY(!control.WordWrap());
    QCOMPARE(control.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    control.SetWordWrap(true);
    control.SetScrollBars(ScrollBars::Vertical);
    QVERIFY(control.WordWrap());
    QCOMPARE(control.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(control.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }

  void bytesUseCrLf() {
    TextControl control;
    control.SetText(QStringLiteral("あ\nb"));
    QCOMPARE(control.TextBytes().bytes, QByteArray("\x82\xA0\r\nb"));
    QCOMPARE(control.LinesBytes().bytes, QByteArray("\x82\xA0\r\nb\r\n"));
    control.SetText(QString());
    QCOMPARE(control.LinesBytes().bytes, QByteArray());
  }

  void linesBytesRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF, last line ended") << QByteArray("a\r\nb\r\n") << "a\nb";
    QTest::newRow("last line not ended") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("blank last line kept") << QByteArray("a\r\n\r\n") << "a\n";
    QTest::newRow("LF and CR alone") << QByteArray("a\nb\rc") << "a\nb\nc";
  }
  void linesBytesRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TextControl control;
    control.SetLinesBytes(bytes);
    QCOMPARE(control.Text(), text);
    QVERIFY(!control.Modified());
  }

  void problemsPointIntoTheEditorsText() {
    TextControl control;
    control.SetText(QStringLiteral("a\nb\n😀"));
    const auto encoded = control.TextBytes();
    QCOMPARE(encoded.problems.size(), 1);
    QCOMPARE(encoded.problems.first().offset, 4);
    QCOMPARE(encoded.problems.first().line, 3);
  }

  void fileRoundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memo.txt"));
    TextControl control;
    control.SetText(QStringLiteral("１行目\n～－"));
    QVERIFY(control.SaveToFile(path).ok());
    QCOMPARE(ReadFile(path), QByteArray("\x82\x50\x8D\x73\x96\xDA\r\n\x81\x60\x81\x7C\r\n"));
    TextControl other;
    Type(other, QStringLiteral("x"));
    const auto loaded = other.LoadFromFile(path);
    QVERIFY(loaded.ok());
    QVERIFY(loaded.warning.isEmpty());
    QCOMPARE(other.Text(), control.Text());
    QVERIFY(!other.Modified());
  }

  void saveRefusesTextShiftJisCannotHold() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memo.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    TextControl control;
    control.SetText(QStringLiteral("ok\n😀"));
    const auto saved = control.SaveToFile(path);
    QVERIFY(!saved.ok());
    QVERIFY2(saved.error.contains(QStringLiteral("2 行 1 文字目")), qPrintable(saved.error));
    QCOMPARE(ReadFile(path), QByteArray("old"));
  }

  void fileErrorsAreReported() {
    QTemporaryDir dir;
    TextControl control;
    control.SetText(QStringLiteral("keep"));
    const auto loaded = control.LoadFromFile(dir.filePath(QStringLiteral("missing.txt")));
    QVERIFY(!loaded.ok());
    QVERIFY(loaded.error.contains(QStringLiteral("missing.txt")));
    QCOMPARE(control.Text(), QStringLiteral("keep"));
    QVERIFY(!control.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.txt"))).ok());
  }

  void loadRefusesATooLongFileAndWarnsOfBadBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abcdef\x80");
    file.close();
    TextControl control;
    control.SetMaxLength(6);
    control.SetText(QStringLiteral("keep"));
    QVERIFY(!control.LoadFromFile(path).ok());
    QCOMPARE(control.Text(), QStringLiteral("keep"));

    control.SetMaxLength(10);
    const auto loaded = control.LoadFromFile(path);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.problems.size(), 1);
    QVERIFY(!loaded.warning.isEmpty());
    QCOMPARE(control.Text(), QStringLiteral("abcdef\uFFFD"));
  }

  void fileDropsGoToTheWindowNeverIntoTheText() {
    TextControl control;
    control.SetText(QStringLiteral("text"));
    QSignalSpy dropped(&control, &TextControl::FilesDropped);
    QVERIFY(!DropFiles(control, {QStringLiteral("/tmp/a.txt")}));  // not accepting yet
    control.SetFileDropsAccepted(true);
    QVERIFY(DropFiles(control, {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}));
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().first().toStringList(),
             QStringList({QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}));
    QCOMPARE(control.Text(), QStringLiteral("text"));
  }
};

QTEST_MAIN(TestTextControl)
#include "test_text_control.moc"
