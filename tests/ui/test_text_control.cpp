// The text control: modified flag and undo, the maximum length on every way in, selection and
// search, wrap, Shift-JIS CR LF bytes and files, and file drops.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>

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
