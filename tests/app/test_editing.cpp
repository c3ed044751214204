// The main window's editing commands on real text: undo and the clipboard commands from the menu,
// the pop-up and the toolbar, the enabling of items when a menu opens, word wrap, find and find
// next, and the line-break option as the engine sees it.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "form_fixture.h"

namespace ui = zephtal::ui;
using formtest::Type;

namespace {

// The box that find next shows when the text runs out must carry exactly this string; it is
// compared whole, down to the full-width exclamation mark.
const QString kMissText = QStringLiteral("検索文字が見つかりません！");

// Saving is another command's business: here it only counts, so Ctrl+S can be watched.
class Form1WithoutFiles : public TForm1 {
 public:
  using TForm1::TForm1;
  // Read as an exact count: one Ctrl+S has to add one, so a shortcut that fired twice would show
  // up as well as one that did nothing.
  int saves = 0;
  void FileSaveClick() override { ++saves; }
};

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// Runs the menu's opening handler the way a user does, by opening it.
void OpenAndClose(QMenu* menu) {
  // popup() returns at once, where exec() would wait for a choice, and it emits aboutToShow before
  // the menu appears. The opening handler has therefore run by the time hide() closes the menu,
  // and the caller can check the items straight away.
  menu->popup(QPoint(10, 10));
  menu->hide();
}

QByteArray Convert(zephtal::Engine& engine, const QString& text) {
  // The engine takes Shift-JIS bytes through a pointer. The temporary array that owns them lives
  // until the end of this statement, so the pointer is valid for the whole call.
  engine.ConvertText(formtest::Sjis(text).constData());
  return formtest::PageOf(engine);
}

}  // namespace

// QObject has to be the first base for moc. The fixture is a private base that supplies form_,
// engine_ and Text(); its form is Form1WithoutFiles, so a save started from these tests raises a
// counter and writes nothing.
class TestEditing : public QObject, formtest::FormFixture<Form1WithoutFiles> {
  Q_OBJECT

  QAction* Item(const QString& name) const {
    // The lookup goes by object name, which lets a data row name its item as a string. A misspelt
    // name ends the whole run through qFatal instead of handing a null pointer to the test.
    auto* item = form_->findChild<QAction*>(name);
    if (!item) qFatal("no item %s", qPrintable(name));
    return item;
  }

  // Shortcuts such as Ctrl+Z and Ctrl+S are matched against the active window, and focus is given
  // only inside it. Tests that send keys or check focus call this first, because activation may
  // arrive some time after show().
  void ShowActive() {
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // Sets up a search the way the user leaves the dialog, then runs find next.
  void FindNext(const QString& what, bool matchCase) {
    // The search text goes straight into the dialog, which stays closed. Find next takes both the
    // text and the case setting from there, so both must be set before the trigger.
    form_->FindDialog1->SetFindText(what);
    form_->FindDialog1->SetMatchCase(matchCase);
    form_->FindNext->trigger();
  }

 private slots:
  // QtTest runs init and cleanup around each data row too, not just around each test function, so
  // a row can't rely on what an earlier row typed or selected.
  void init() { StartForm(false); }
  void cleanup() { EndForm(); }

  void openingAMenuEnablesItemsByTheTextState_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("selected");
    // Two menus times four text states give eight rows. Undo depends on the edit alone and the
    // selection items on the selection alone, so the mixed rows catch a handler that ties one to
    // the other.
    for (const char* menu : {"EditMenu", "PopupMenu1"}) {
      QTest::addRow("%s: fresh text, caret only", menu) << menu << false << false;
      QTest::addRow("%s: fresh text, selection", menu) << menu << false << true;
      QTest::addRow("%s: edited, caret only", menu) << menu << true << false;
      QTest::addRow("%s: edited, selection", menu) << menu << true << true;
    }
  }
  void openingAMenuEnablesItemsByTheTextState() {
    QFETCH(QString, menu);
    QFETCH(bool, edited);
    QFETCH(bool, selected);
    if (edited) Type(Text(), QStringLiteral("あ"));
    // The caret sits at 2 in both cases; only the length differs, 3 characters or none. Setting it
    // after the typing matters, since typing moves the caret and would drop a selection.
    Text().SetSelection(2, selected ? 3 : 0);
    // Start every item in the wrong state so that only the opening handler can put it right.
    const QStringList undoItems{"EditUndo", "MigiUndo"};
    const QStringList selectionItems{"EditCut", "EditCopy", "EditDelete",
                                     "MigiCut", "MigiCopy", "MigiDelete"};
    for (const QString& name : undoItems) Item(name)->setEnabled(!edited);
    for (const QString& name : selectionItems) Item(name)->setEnabled(!selected);

    OpenAndClose(form_->findChild<QMenu*>(menu));

    // Both sets of items are checked whichever menu was opened: opening EditMenu must also put
    // MigiUndo right, and opening PopupMenu1 must also put EditUndo right.
    for (const QString& name : undoItems) QVERIFY2(Item(name)->isEnabled() == edited, qPrintable(name));
    for (const QString& name : selectionItems)
      QVERIFY2(Item(name)->isEnabled() == selected, qPrintable(name));
    // Paste and select all don't depend on an edit or a selection, so they have to be enabled in
    // all eight rows.
    for (const char* name : {"EditPaste", "MigiPaste", "EditAll"}) QVERIFY2(Item(name)->isEnabled(), name);
  }

  // No menu opens for a key or a toolbar button: the items follow the text as it changes.
  void theItemsFollowTheTextWithoutAMenuOpening() {
    // The list mixes actions and tool buttons, whose common base is QObject. That base has no
    // isEnabled(), so the state is read through the "enabled" property that both classes declare.
    const QList<QObject*> selectionItems{form_->EditCut,     form_->EditCopy,   form_->EditDelete,
                                         form_->MigiCut,     form_->MigiCopy,   form_->MigiDelete,
                                         form_->ToolButton5, form_->ToolButton6};
    const auto enabled = [](QObject* item) { return item->property("enabled").toBool(); };
    QVERIFY(!form_->FileSave->isEnabled());
    QVERIFY(!form_->EditUndo->isEnabled() && !form_->MigiUndo->isEnabled());
    for (QObject* item : selectionItems) QVERIFY2(!enabled(item), qPrintable(item->objectName()));

    Type(Text(), QStringLiteral("あ"));
    QVERIFY(form_->FileSave->isEnabled());
    QVERIFY(form_->EditUndo->isEnabled() && form_->MigiUndo->isEnabled());
    Text().SetSelection(0, 2);
    for (QObject* item : selectionItems) QVERIFY2(enabled(item), qPrintable(item->objectName()));
    // A caret without a selection must switch the items off again. This proves that they follow
    // the change in both directions and don't just stay on after the first selection.
    Text().SetSelection(1, 0);
    for (QObject* item : selectionItems) QVERIFY2(!enabled(item), qPrintable(item->objectName()));

    Text().SetModified(false);  // as a save leaves it
    QVERIFY(!form_->FileSave->isEnabled());
    // Replacing the whole text also discards the undo history, so the undo items must go off
    // although a character was typed earlier.
    Text().SetText(QStringLiteral("新しい文書"));
    QVERIFY(!form_->EditUndo->isEnabled() && !form_->MigiUndo->isEnabled());
    QVERIFY(form_->ToolButton2->isEnabled());  // the toolbar's Save saves an unchanged text too
  }

  void ctrlYRedoesWhatCtrlZUndid() {
    ShowActive();
    Text().setFocus();
    Text().SetText(QStringLiteral("本文"));
    // The new characters have to land behind the existing text for the comparisons below to hold,
    // so the caret is moved to the end before typing.
    Text().moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("です"));
    // One Ctrl+Z must take back both typed characters at once, which leaves the text set by
    // SetText and goes no further.
    QTest::keyClick(&Text(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text().Text(), QStringLiteral("本文"));
    QTest::keyClick(&Text(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Text().Text(), QStringLiteral("本文です"));
    QTest::keyClick(&Text(), Qt::Key_Y, Qt::ControlModifier);  // nothing more to redo
    QCOMPARE(Text().Text(), QStringLiteral("本文です"));
  }

  void rightClickInTheTextShowsThePopUpWithItsEnabling() {
    form_->show();
    QWidget* area = Text().viewport();
    // Selected comes first on purpose: the second pass must switch off items that the first pass
    // left enabled, so a handler that only ever enables would fail here.
    for (const bool selected : {true, false}) {
      Text().SetSelection(0, selected ? 4 : 0);
      // A scroll area receives its mouse and context events on the viewport, so the event is sent
      // there. It carries the same point twice, in viewport and in screen coordinates, because a
      // pop-up is placed by the latter.
      QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(area, &click);
      // The menu is still open after sendEvent returns, so the handler must not block until a
      // choice is made. It is hidden at the end of the pass so that the next one opens it anew.
      QVERIFY(form_->PopupMenu1->isVisible());
      QCOMPARE(form_->MigiCut->isEnabled(), selected);
      QCOMPARE(form_->MigiDelete->isEnabled(), selected);
      QVERIFY(form_->MigiPaste->isEnabled());
      form_->PopupMenu1->hide();
    }
  }

  void saveIsEnabledAndCtrlSSavesOnlyWhileModified_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("unmodified") << false;
    QTest::newRow("modified") << true;
  }
  void saveIsEnabledAndCtrlSSavesOnlyWhileModified() {
    QFETCH(bool, modified);
    ShowActive();
    Text().setFocus();
    if (modified) Type(Text(), QStringLiteral("x"));
    // The item is put in the wrong state first; otherwise the check after opening the menu could
    // pass without the handler doing anything.
    form_->FileSave->setEnabled(!modified);

    OpenAndClose(form_->FileMenu);
    QCOMPARE(form_->FileSave->isEnabled(), modified);

    // A disabled action ignores its shortcut, so an unmodified text leaves the count at 0 and a
    // modified one brings it to 1. The toolbar click then adds one in both cases, giving 1 and 2.
    QTest::keyClick(&Text(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(form_->saves, modified ? 1 : 0);
    QTest::mouseClick(form_->ToolButton2, Qt::LeftButton);
    QCOMPARE(form_->saves, modified ? 2 : 1);
  }

  // Each row: the control, then the text and the clipboard after it acts on "abcdef" with "bc"
  // selected, "XY" on the clipboard and the typing of the "f" to undo.
  void everyWayInActsOnTheText_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("clipboardAfter");
    for (const char* control : {"EditCut", "MigiCut", "ToolButton5"}) {
      QTest::newRow(control) << control << "adef"
                             << "bc";
    }
    for (const char* control : {"EditCopy", "MigiCopy", "ToolButton6"}) {
      QTest::newRow(control) << control << "abcdef"
                             << "bc";
    }
    // Paste replaces the selection: "bc" at 1 to 2 gives way to "XY", so "abcdef" becomes
    // "aXYdef", and the clipboard keeps what it held.
    for (const char* control : {"EditPaste", "MigiPaste", "ToolButton9"}) {
      QTest::newRow(control) << control << "aXYdef"
                             << "XY";
    }
    // Delete gives the same text as cut but must leave "XY" on the clipboard; that column is what
    // tells the two commands apart.
    for (const char* control : {"EditDelete", "MigiDelete"}) {
      QTest::newRow(control) << control << "adef"
                             << "XY";
    }
    for (const char* control : {"EditUndo", "MigiUndo"}) {
      QTest::newRow(control) << control << "abcde"
                             << "XY";
    }
  }
  void everyWayInActsOnTheText() {
    QFETCH(QString, control);
    QFETCH(QString, textAfter);
    QFETCH(QString, clipboardAfter);
    // The first five letters are set and the "f" is typed, so that undo has exactly one step to
    // take back and ends at "abcde".
    Text().SetText(QStringLiteral("abcde"));
    Text().moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("f"));
    Text().SetSelection(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));

    // Rows that name a tool button get a real mouse click, which a disabled button ignores, so its
    // enabling is tested along the way. For other names the lookup gives null and the action is
    // triggered instead.
    if (auto* button = form_->findChild<QToolButton*>(control)) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      Item(control)->trigger();
    }
    QCOMPARE(Text().Text(), textAfter);
    QCOMPARE(Clipboard(), clipboardAfter);
  }

  void clipboardRoundTripOnJapaneseText() {
    Text().SetText(QStringLiteral("漢字かなABC\n二行目"));
    Text().SetSelection(2, 2);
    form_->EditCopyClick();
    QCOMPARE(Clipboard(), QStringLiteral("かな"));
    QCOMPARE(Text().Text(), QStringLiteral("漢字かなABC\n二行目"));

    Text().SetSelection(0, 2);
    form_->EditCutClick();
    QCOMPARE(Clipboard(), QStringLiteral("漢字"));
    QCOMPARE(Text().Text(), QStringLiteral("かなABC\n二行目"));

    // A selection of length 0 at Length() is a caret behind the last character, so the paste
    // appends and replaces nothing.
    Text().SetSelection(Text().Length(), 0);
    form_->EditPasteClick();
    QCOMPARE(Text().Text(), QStringLiteral("かなABC\n二行目漢字"));

    Text().SetSelection(2, 4);  // "ABC" and the line end
    form_->EditDeleteClick();
    QCOMPARE(Text().Text(), QStringLiteral("かな二行目漢字"));
    QCOMPARE(Clipboard(), QStringLiteral("漢字"));

    // Undo takes back the deletion alone. The earlier cut and paste stay in the text, which is why
    // it still counts as modified.
    form_->EditUndoClick();
    QCOMPARE(Text().Text(), QStringLiteral("かなABC\n二行目漢字"));
    QVERIFY(Text().Modified());

    form_->EditAll->trigger();
    QCOMPARE(Text().SelStart(), 0);
    QCOMPARE(Text().SelLength(), Text().Length());
  }

  void undoWithNothingToUndoLeavesTheText() {
    const QString before = Text().Text();
    form_->EditUndoClick();
    QCOMPARE(Text().Text(), before);
    QVERIFY(!Text().Modified());
  }

  void wrapTogglesWithItsScrollBarsAndCheckMark() {
    // Triggering a checkable action flips its check mark before the handler runs. With wrap on no
    // line is wider than the window, so the horizontal bar goes; the second trigger has to bring
    // it back.
    form_->EditWrap->trigger();
    QVERIFY(form_->EditWrap->isChecked());
    QVERIFY(Text().WordWrap());
    QCOMPARE(Text().ScrollBarSetting(), ui::ScrollBars::Vertical);
    QCOMPARE(Text().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Text().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    form_->EditWrap->trigger();
    QVERIFY(!form_->EditWrap->isChecked());
    QVERIFY(!Text().WordWrap());
    QCOMPARE(Text().ScrollBarSetting(), ui::ScrollBars::Both);
    QCOMPARE(Text().horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }

  // Find next repeats the search from the end of each hit until the text runs out; the search
  // after the last hit reports the miss and leaves the selection on that hit.
  void repeatedFindMovesOnAndStopsAtTheEnd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<int>>("hits");
    const QString initial = QStringLiteral(
        "１行目はタイトルです（この行にタイトルとなる文字を書き込んで下さい）\n"
        "２行目から本文です。");
    // A line end counts as one character: the spellings start at 0, at 4 after the space, and at 8
    // after the line end at 7.
    QTest::newRow("ignoring case: every spelling") << "Abc abc\nABC"
                                                   << "abc" << false << 0 << QList<int>{0, 4, 8};
    QTest::newRow("matching case: only that spelling") << "Abc abc\nABC"
                                                       << "abc" << true << 0 << QList<int>{4};
    QTest::newRow("from the caret, not from the start") << "ab ab ab"
                                                        << "ab" << false << 3 << QList<int>{3, 6};
    QTest::newRow("a hit at the caret itself") << "ab ab"
                                               << "ab" << false << 0 << QList<int>{0, 3};
    // The search resumes behind the hit at 0 to 1. Just one "a" is left from 2 on, so the
    // overlapping match at 1 is not reported.
    QTest::newRow("hits do not overlap") << "aaa"
                                         << "aa" << false << 0 << QList<int>{0};
    // With no hits the loop below is skipped and the very first search misses, so the caret at 1
    // has to stay where it was.
    QTest::newRow("nothing to find") << "Abc"
                                     << "xyz" << false << 1 << QList<int>{};
    QTest::newRow("Japanese: the body of the initial text")
        << initial << "本文" << false << 0 << QList<int>{40};
    QTest::newRow("Japanese: twice in the title line")
        << initial << "タイトル" << false << 0 << QList<int>{4, 15};
    // In Shift-JIS the second bytes of 表 and ソ are 0x5C, the byte of "\".
    QTest::newRow("Japanese: never inside a double-byte character")
        << QStringLiteral("表示\\ソ\\") << "\\" << false << 0 << QList<int>{2, 4};
  }
  void repeatedFindMovesOnAndStopsAtTheEnd() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(int, caret);
    QFETCH(QList<int>, hits);
    ScriptedDialogs dialogs;
    // One answer is queued, for the miss at the end. The empty asked() list after each hit shows
    // that no box used it earlier.
    dialogs.AnswerMessage(ui::MessageResult::Ok);
    Text().SetText(text);
    Text().SetSelection(caret, 0);
    for (const int hit : hits) {
      FindNext(what, matchCase);
      QCOMPARE(Text().SelStart(), hit);
      QCOMPARE(Text().SelLength(), what.size());
      // Qt returns a line break inside selected text as U+2029, so it is turned back into a
      // newline before the comparison.
      const QString selected = Text().textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
      QVERIFY2(selected.compare(what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0,
               qPrintable(selected));
      QVERIFY(dialogs.asked().isEmpty());
    }
    const int lastStart = Text().SelStart();
    const int lastLength = Text().SelLength();

    FindNext(what, matchCase);
    QCOMPARE(dialogs.asked().size(), 1);
    const ui::Message& message = dialogs.asked().first().message;
    QCOMPARE(message.text, kMissText);
    QCOMPARE(message.title, QStringLiteral("ZEPHTAL for Win"));
    QCOMPARE(message.icon, ui::MessageIcon::Information);
    QCOMPARE(message.buttons, ui::MessageButtons::Ok);
    QCOMPARE(Text().SelStart(), lastStart);
    QCOMPARE(Text().SelLength(), lastLength);
    QCOMPARE(dialogs.Mismatches(), QStringList());
    QVERIFY(!form_->FindDialog1->isVisible());
  }

  void findFromTheDialogSelectsTheHitAndFocusesTheText() {
    ShowActive();
    // The focus is moved away from the text first, so that finding it there after the search
    // proves that the search put it there.
    form_->Button1->setFocus();
    form_->FindDo->trigger();
    ui::FindDialog* dialog = form_->FindDialog1;
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(!dialog->MatchCase());

    dialog->findEdit()->setText(QStringLiteral("行目"));
    dialog->findButton()->click();
    QCOMPARE(Text().SelStart(), 1);
    QCOMPARE(Text().SelLength(), 2);
    // The dialog is a window of its own and stays open, so the question goes to the form: which of
    // its own widgets holds the focus within it.
    QCOMPARE(form_->focusWidget(), &Text());
    QVERIFY(dialog->isVisible());

    // Find next continues with what the dialog holds, and does not bring a closed dialog back.
    dialog->hide();
    form_->FindNext->trigger();
    // The 行 at 13 is followed by に and is no match, so the next 行目 is the one in the second line,
    // at 36.
    QCOMPARE(Text().SelStart(), 36);
    QCOMPARE(Text().SelLength(), 2);
    QVERIFY(!dialog->isVisible());
  }

  // Before any search there is nothing to find again: find next asks for it, offering the selection.
  void findNextBeforeAnyFindOpensTheDialog() {
    ShowActive();
    Text().SetSelection(3, 2);
    form_->FindNext->trigger();
    QVERIFY(form_->FindDialog1->isVisible());
    QCOMPARE(form_->FindDialog1->FindText(), QStringLiteral("はタ"));
    QCOMPARE(Text().SelStart(), 3);
    QCOMPARE(Text().SelLength(), 2);
  }

  // The dialog offers the selected text, unless it spans lines, which a search never finds.
  void theDialogOffersTheSelectedText_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("offered");
    QTest::newRow("a word") << 40 << 2 << "本文";
    QTest::newRow("nothing selected: the last search") << 40 << 0 << "前の検索";
    // Characters 30 to 41 take in the line end at 34, so this selection is not offered and the
    // earlier search text stays.
    QTest::newRow("two lines: the last search") << 30 << 12 << "前の検索";
  }
  void theDialogOffersTheSelectedText() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, offered);
    ShowActive();
    form_->FindDialog1->SetFindText(QStringLiteral("前の検索"));
    Text().SetSelection(start, length);
    form_->FindDo->trigger();
    QCOMPARE(form_->FindDialog1->FindText(), offered);
    QCOMPARE(form_->FindDialog1->findEdit()->selectedText(), offered);  // typing replaces it
  }

  void lineBreakOptionSwitchesTheEngineSetting() {
    const QString source = QStringLiteral("見出し\n一行目\n二行目\n\n・項目");
    const QByteArray withBreaks = Convert(*engine_, source);
    // The option reads the other way round from the engine setting: unchecked means 1, checked
    // means 0. The value is checked after a conversion, so converting must not change it either.
    QCOMPARE(engine_->KeepLineBreaks, 1);

    form_->ToCrDelete->trigger();
    QVERIFY(form_->ToCrDelete->isChecked());
    QCOMPARE(engine_->KeepLineBreaks, 0);

    form_->ToCrDelete->trigger();
    QVERIFY(!form_->ToCrDelete->isChecked());
    QCOMPARE(engine_->KeepLineBreaks, 1);
    QCOMPARE(Convert(*engine_, source), withBreaks);
  }

  // The page comes out as one line when the option is checked, and as before once it is unchecked.
  void checkedLineBreakOptionJoinsTheConvertedLines() {
    const QString source = QStringLiteral("見出し\n一行目\n二行目\n\n・項目");
    const QByteArray withBreaks = Convert(*engine_, source);
    // Makes sure there are line ends to lose; without them the joined page would match the
    // comparison below whatever the option did.
    QVERIFY(withBreaks.count("\r\n") > 3);

    form_->ToCrDelete->trigger();
    const QByteArray joined = Convert(*engine_, source);
    QVERIFY(!joined.contains('\n') && !joined.contains('\r'));
    // Joining may remove the line ends and nothing else: a page "a\r\nb" has to come out as "ab",
    // with no space put in their place.
    QCOMPARE(joined, QByteArray(withBreaks).replace("\r\n", ""));

    form_->ToCrDelete->trigger();
    QCOMPARE(Convert(*engine_, source), withBreaks);
  }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestEditing)
#include "test_editing.moc"
