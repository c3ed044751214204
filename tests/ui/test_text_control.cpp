// The text control: modified flag and undo, the maximum length on every way in, selection and
// search, wrap, the clipboard's plain text, input-method compositions, and file drops.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>

#include "text_control.h"

using zephtal::ui::ScrollBars;
using zephtal::ui::TextControl;

namespace {

// Drives a TextControl with the events that a keyboard, an input method, the clipboard or a
// desktop drag would send, and compares its text, modified flag and signals afterwards. Type()
// commits text, Compose() shows a word without committing it, and DropFiles() plays a whole drag.
// Each test makes its own control, so no text or undo history passes between them; the clipboard
// is shared, and the tests that paste fill it first.
void Type(TextControl& control, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(&control, &commit);
}

// An input method showing a word it has not committed yet.
void Compose(TextControl& control, const QString& word) {
  QInputMethodEvent composing(word, {});
  QCoreApplication::sendEvent(&control, &composing);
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
  // Held until the function ends: both events only point to the data and do not own it.
  std::unique_ptr<QMimeData> data(FileDrag(paths));
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  // A scroll area such as a text edit receives drags through its viewport, so the events go there
  // and not to the control.
  QCoreApplication::sendEvent(control.viewport(), &enter);
  // Qt delivers a drop only where the drag was accepted, so a refused drag ends here without one.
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
    // Makes the control modified and gives it something to undo, so the checks after SetText show
    // both being cleared.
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
    // The text equals the saved one again, yet the flag stays set: it follows edits and does not
    // compare texts.
    QVERIFY(control.Modified());
  }

  void modifiedChangesAreSignalledOnceEachWay() {
    TextControl control;
    QSignalSpy changed(&control, &TextControl::ModifiedChanged);
    Type(control, QStringLiteral("a"));
    Type(control, QStringLiteral("b"));
    control.SetModified(false);
    control.SetModified(false);
    control.Undo();  // away from the saved text
    control.SetText(QStringLiteral("new"));
    QList<bool> values;
    for (const QList<QVariant>& signal : changed) values << signal.first().toBool();
    // The first letter gives true and the second nothing new. The first clearing gives false and
    // its repeat nothing. Undo gives true and SetText false.
    QCOMPARE(values, QList<bool>({true, false, true, false}));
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

  // Each way in says how much it left out.
  void everyWayInStopsAtTheMaximumLength() {
    TextControl control;
    QSignalSpy cut(&control, &TextControl::InputCut);
    // Takes the oldest signal out of the spy, so each check sees only its own cut; -1 means that
    // none was sent.
    const auto leftOut = [&cut] { return cut.isEmpty() ? -1 : cut.takeFirst().first().toInt(); };
    control.SetMaxLength(10);
    // SetText reports a cut by returning false and not by InputCut: the spy is still empty when it
    // is checked after the next two keys.
    QVERIFY(!control.SetText(QStringLiteral("0123456789AB")));
    QCOMPARE(control.Text(), QStringLiteral("0123456789"));

    control.SetText(QStringLiteral("01234567"));
    control.moveCursor(QTextCursor::End);
    QTest::keyClick(&control, Qt::Key_A);
    QTest::keyClick(&control, Qt::Key_B);
    QVERIFY(cut.isEmpty());
    // The text held 8 characters, and a and b filled it to 10. This key finds no room, so one
    // character is left out.
    QTest::keyClick(&control, Qt::Key_C);
    QCOMPARE(control.Text(), QStringLiteral("01234567ab"));
    QCOMPARE(leftOut(), 1);

    control.SetText(QStringLiteral("0123456"));
    control.moveCursor(QTextCursor::End);
    // 7 characters leave room for 3 of the 5 committed. The front of the word is kept and 2 are
    // reported.
    Type(control, QStringLiteral("あいうえお"));
    QCOMPARE(control.Text(), QStringLiteral("0123456あいう"));
    QCOMPARE(leftOut(), 2);

    control.SetText(QStringLiteral("01234567"));
    control.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    control.paste();
    QCOMPARE(control.Text(), QStringLiteral("01234567xy"));
    QCOMPARE(leftOut(), 1);

    // Replacing a selection frees its room first.
    control.SetSelection(0, 4);
    // The clipboard still holds xyz. Ten characters less the 4 selected leave 6, and 6 + 3 = 9
    // fits, so nothing is cut.
    control.paste();
    QCOMPARE(control.Text(), QStringLiteral("xyz4567xy"));
    QVERIFY(cut.isEmpty());
  }

  // Pasted elsewhere, a copy brings no font or colour along: plain text only, in both kinds of
  // control (the editor's, and the result window's read-only one).
  void copyGivesPlainTextOnly_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("editable") << false;
    QTest::newRow("read-only") << true;
  }
  void copyGivesPlainTextOnly() {
    QFETCH(bool, readOnly);
    TextControl control;
    control.setReadOnly(readOnly);
    control.SetText(QStringLiteral("一行目\n二行目"));
    // Five characters from position 1: two of the first line, the line end, and two of the second.
    control.SetSelection(1, 5);
    control.copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    // The complete list of formats is compared, so an extra HTML or rich text form would fail the
    // test.
    QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(copied->text(), QStringLiteral("行目\n二行"));
  }

  // A word being composed is shown but is not yet text; committed, it is.
  void aComposedWordCountsOnlyOnceCommitted() {
    TextControl control;
    control.SetText(QStringLiteral("本文"));
    control.moveCursor(QTextCursor::End);
    Compose(control, QStringLiteral("にほんご"));
    QCOMPARE(control.Composition(), QStringLiteral("にほんご"));
    QCOMPARE(control.Text(), QStringLiteral("本文"));
    // A word still being composed has not been added to the document, so it must not mark it as
    // modified.
    QVERIFY(!control.Modified());

    control.CommitComposition();
    QCOMPARE(control.Text(), QStringLiteral("本文にほんご"));
    QCOMPARE(control.Composition(), QString());
    QVERIFY(control.Modified());
    control.CommitComposition();  // nothing left to commit
    QCOMPARE(control.Text(), QStringLiteral("本文にほんご"));
  }

  // A typed letter replaces a selection in one undo step; so does a composed word.
  void replacingASelectionIsOneUndoStep_data() {
    QTest::addColumn<bool>("composed");
    QTest::newRow("typed letter") << false;
    QTest::newRow("composed word") << true;
  }
  void replacingASelectionIsOneUndoStep() {
    QFETCH(bool, composed);
    TextControl control;
    control.SetText(QStringLiteral("abcdef"));
    control.moveCursor(QTextCursor::End);
    Type(control, QStringLiteral("g"));  // an earlier step, which must stay
    // Selects bc, which both branches below replace.
    control.SetSelection(1, 2);
    if (composed) {
      // The composition changes three times before it is committed. None of these stages may
      // become an undo step of its own.
      Compose(control, QStringLiteral("に"));
      Compose(control, QStringLiteral("にほ"));
      Compose(control, QStringLiteral("日本"));
      Type(control, QStringLiteral("日本"));
      QCOMPARE(control.Text(), QStringLiteral("a日本defg"));
    } else {
      QTest::keyClick(&control, Qt::Key_X);
      QCOMPARE(control.Text(), QStringLiteral("axdefg"));
    }
    // One step takes out the new text and brings bc back; the next takes out the g typed earlier.
    control.Undo();
    QCOMPARE(control.Text(), QStringLiteral("abcdefg"));
    control.Undo();
    QCOMPARE(control.Text(), QStringLiteral("abcdef"));
  }

  void pastedLineEndsBecomeLineEnds() {
    TextControl control;
    // Holds the three kinds of line end: CR LF, CR alone and LF alone. CR LF has to count as one,
    // or an empty line would appear between a and b.
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc\n"));
    control.paste();
    QCOMPARE(control.Text(), QStringLiteral("a\nb\nc\n"));
  }

  void aCutNeverSplitsASurrogatePair() {
    TextControl control;
    control.SetMaxLength(2);
    // The emoji takes two UTF-16 units, so the text is 3 long. A plain cut at 2 would leave half
    // of the pair, so the cut moves back to 1.
    QVERIFY(!control.SetText(QStringLiteral("a😀")));
    QCOMPARE(control.Text(), QStringLiteral("a"));
  }

  void theDefaultLimitIs204800Characters() {
    TextControl control;
    QCOMPARE(control.MaxLength(), 204800);
    // A text of exactly the maximum length is taken whole; the key pressed next is the first
    // character too many.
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
    // Qt's selectedText() gives U+2029 where the text has a line end, which counts as one
    // character of the selection.
    QCOMPARE(control.textCursor().selectedText(), QStringLiteral("い\u2029う"));
    // Deletes the selected text, not just the marking, and so joins the two lines and counts as an
    // edit.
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
    // Abc at 0 differs in case, so the first match is at 4.
    QTest::newRow("first hit matching case") << "abc" << 0 << 11 << true << 4;
    // Starting one past the hit at 0 finds the next. The result counts from the start of the text,
    // not from start.
    QTest::newRow("continues after a hit") << "abc" << 1 << 10 << false << 4;
    // The line end is the character at 7, so the hit runs from 6 to 8.
    QTest::newRow("across a line end") << "c\nA" << 0 << 11 << true << 6;
    // ABC stands at 8 to 10, but a range of 10 characters from 0 stops at 9.
    QTest::newRow("hit must end inside the range") << "ABC" << 0 << 10 << true << -1;
    // The only match is at 0, before the start of the range, and the search does not go back to
    // it.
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
    // With only the vertical bar chosen the horizontal one is off for good, not merely hidden
    // while lines fit.
    QCOMPARE(control.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(control.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }

  void fileDropsGoToTheWindowNeverIntoTheText() {
    TextControl control;
    control.SetText(QStringLiteral("text"));
    QSignalSpy dropped(&control, &TextControl::FilesDropped);
    // The drag is refused on entering, so no drop is sent.
    QVERIFY(!DropFiles(control, {QStringLiteral("/tmp/a.txt")}));  // not accepting yet
    control.SetFileDropsAccepted(true);
    QVERIFY(DropFiles(control, {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}));
    // One signal carries both files, and the refused drag before it sent none.
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().first().toStringList(),
             QStringList({QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}));
    // Qt's text edit would by default insert dropped URLs as text; here the text stays as it was.
    QCOMPARE(control.Text(), QStringLiteral("text"));
  }
};

QTEST_MAIN(TestTextControl)
#include "test_text_control.moc"
