// The main window as built: its menus, pop-up menu and toolbar with every caption, shortcut, hint
// and picture, the handler each control reaches, the initial text and caption, drops and closing.
#include <QtTest>

#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "form_fixture.h"
#include "forms.h"

namespace ui = zephtal::ui;

namespace {

// Records the handlers that run instead of running them.
class RecordingForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  // Handler names in the order they ran, repeats included. Comparing the whole list with a
  // one-entry list therefore shows that the handler ran, ran once, and that no other ran with it.
  QStringList ran;
  // Paths of the latest drop only, as each drop replaces the list.
  QStringList droppedPaths;
  // The answer FormCloseQuery gives. It starts as true so that a close goes through unless a test
  // refuses it.
  bool allowClose = true;

  // None of these overrides calls its base version, so triggering an item opens no dialog and
  // changes neither the text nor the state of the items.
  void FileMenuClick() override { ran << "FileMenuClick"; }
  void FileNewClick() override { ran << "FileNewClick"; }
  void FileOpenClick() override { ran << "FileOpenClick"; }
  void FileSaveClick() override { ran << "FileSaveClick"; }
  void FileSaveAsClick() override { ran << "FileSaveAsClick"; }
  void FileExitClick() override { ran << "FileExitClick"; }
  // The window learns whether it may close through CanClose. The base version is not asked, so
  // unsaved changes have no say here and allowClose alone decides.
  void FormCloseQuery(bool& CanClose) override {
    ran << "FormCloseQuery";
    CanClose = allowClose;
  }
  // The paths are noted but not opened, so they need not exist on disk.
  void WMDropFiles(const QStringList& paths) override {
    ran << "WMDropFiles";
    droppedPaths = paths;
  }
  // Runs for two menus: EditMenu and the pop-up menu both report their opening here.
  void EditMenuClick() override { ran << "EditMenuClick"; }
  void EditUndoClick() override { ran << "EditUndoClick"; }
  // Redo stands in no menu list below. It is reached by Ctrl+Y, through an action named EditRedo
  // that belongs to the form.
  void EditRedoClick() override { ran << "EditRedoClick"; }
  void EditCutClick() override { ran << "EditCutClick"; }
  void EditCopyClick() override { ran << "EditCopyClick"; }
  void EditPasteClick() override { ran << "EditPasteClick"; }
  void EditDeleteClick() override { ran << "EditDeleteClick"; }
  void EditAllClick() override { ran << "EditAllClick"; }
  void EditWrapClick() override { ran << "EditWrapClick"; }
  void FindDoClick() override { ran << "FindDoClick"; }
  void FindDialog1Find() override { ran << "FindDialog1Find"; }
  void FindNextClick() override { ran << "FindNextClick"; }
  void FindReplaceClick() override { ran << "FindReplaceClick"; }
  void ToCrDeleteClick() override { ran << "ToCrDeleteClick"; }
  void ToCharsetMetaClick() override { ran << "ToCharsetMetaClick"; }
  void ViewPreviewClick() override { ran << "ViewPreviewClick"; }
  void ViewColourClick() override { ran << "ViewColourClick"; }
  void ViewSwitchClick() override { ran << "ViewSwitchClick"; }
  void ToHtmlClick() override { ran << "ToHtmlClick"; }
  void ViewStatusClick() override { ran << "ViewStatusClick"; }
  void HelpHelpClick() override { ran << "HelpHelpClick"; }
  void HelpAboutClick() override { ran << "HelpAboutClick"; }
};

// One line per entry: "-" for a separator, else "name|caption|shortcut|check".
QStringList Describe(const QMenu* menu) {
  QStringList lines;
  for (const QAction* item : menu->actions()) {
    // A separator keeps its object name in the line, so a list also fails when two separators
    // change places.
    if (item->isSeparator()) {
      lines << QStringLiteral("- %1").arg(item->objectName());
      continue;
    }
    // An item that cannot be checked leaves this field empty, which tells it apart from one that
    // can be but is not.
    QString check = item->isCheckable() ? (item->isChecked() ? "checked" : "unchecked") : "";
    // The four strings are put in together, so a percent sign in a caption is not taken for a
    // placeholder. The shortcut is in Qt's portable form, the same in every language. FileSave
    // gives "FileSave|上書き保存(&S)|Ctrl+S|", ending in a bar because its check field is empty.
    lines << QStringLiteral("%1|%2|%3|%4")
                 .arg(item->objectName(), item->text(), item->shortcut().toString(), check);
  }
  return lines;
}

}  // namespace

// Each data row gets a form of its own from init, whose handlers only record, so tests trigger
// controls and then compare the record. Where the real handlers or the untouched starting values
// matter, a test builds a plain TForm1 on the fixture's engine instead. QObject has to stay the
// first base class, as moc requires.
class TestMainWindow : public QObject, formtest::FormFixture<RecordingForm1> {
  Q_OBJECT

 private slots:
  // Any dialog that a handler opens by mistake fails the test instead of waiting.
  void init() { StartForm(false); }
  // Qt Test calls this after every row, also after a failed check, since QCOMPARE and QVERIFY
  // merely return from the test function.
  void cleanup() { EndForm(); }

 private:
  // Stops the run on an unknown name, as QVERIFY cannot be used in a function that returns a
  // value. The helpers stand outside the slots sections because Qt Test runs every private slot as
  // a test.
  QMenu* Menu(const QString& name) const {
    auto* menu = form_->findChild<QMenu*>(name);
    if (!menu) qFatal("no menu %s", qPrintable(name));
    return menu;
  }

  // The state the text gives the items is another test's business: here every one may run.
  void EnableEveryItem() {
    // A disabled action ignores both trigger() and its shortcut, so a test that skipped this could
    // find an empty record although the connection is right.
    for (QAction* item : form_->findChildren<QAction*>()) item->setEnabled(true);
  }

 private slots:
  // 表示 holds the command that reads the status bar aloud.
  void menuBarHoldsTheMenusInOrder() {
    QStringList titles;
    for (QAction* entry : form_->MainMenu1->actions()) titles << entry->text();
    QCOMPARE(titles,
             QStringList({"ファイル(&F)", "編集(&E)", "検索(&S)", "表示(&V)", "実行(&R)", "ヘルプ(&H)"}));
    QCOMPARE(form_->FileMenu->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(form_->Jikkou->title(), QStringLiteral("実行(&R)"));
  }

  // Rows are written in the format of Describe and compared as whole lists, so an item added,
  // removed or moved fails its row. They also fix the starting check marks: ViewColour is checked,
  // the other checkable items are not.
  void menuItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "FileMenu"
                          << QStringList{"FileNew|新規作成(&N)|Ctrl+N|",
                                         "FileOpen|開く(&O)|Ctrl+O|",
                                         "FileSave|上書き保存(&S)|Ctrl+S|",
                                         "FileSaveAs|名前を付けて保存(&A)|Ctrl+Shift+S|",
                                         "- FileNone1",
                                         "FileExit|終了(&X)|Ctrl+Q|"};
    QTest::newRow("Edit") << "EditMenu"
                          << QStringList{"EditUndo|元に戻す(&U)|Ctrl+Z|",
                                         "- EditNone1",
                                         "EditCut|切り取り(&T)||",
                                         "EditCopy|コピー(&C)||",
                                         "EditPaste|貼り付け(&P)||",
                                         "EditDelete|削除(&L)||",
                                         "- EditNone2",
                                         "EditAll|すべて選択(&A)|Ctrl+A|",
                                         "- EditNone3",
                                         "EditWrap|右端で折り返す(&W)||unchecked"};
    QTest::newRow("Find") << "FindMenu"
                          << QStringList{"FindDo|検索(&F)|Ctrl+F|", "FindNext|次を検索(&N)|F3|",
                                         "FindReplace|置換(&H)...|Ctrl+H|"};
    QTest::newRow("View") << "ViewMenu"
                          << QStringList{"ViewPreview|プレビューを並べて表示(&P)|Ctrl+E|unchecked",
                                         "ViewColour|マークアップを色分け表示(&C)||checked",
                                          "ViewSwitch|本文とプレビューを行き来する(&M)|F6|", "- ViewNone1",
                                         "ViewStatus|状態を読み上げる(&I)|Ctrl+I|"};
    QTest::newRow("Run") << "Jikkou"
                         << QStringList{"ToHtml|HTML変換(&R)|Ctrl+R|", "- ToNone1",
                                        "ToCrDelete|改行ｺｰﾄﾞ(CR)を削除する||unchecked",
                                        "ToCharsetMeta|文字コードを明記(&M)||unchecked"};
    QTest::newRow("Help") << "HelpMenu"
                          << QStringList{"HelpHelp|ヘルプを開く(&C)|F1|", "- HelpNone1",
                                         "HelpAbout|バージョン情報(&A)||"};
    // The pop-up items show no keys, even where the Edit menu's twin has one. Qt treats a key held
    // by two enabled actions of one window as ambiguous and triggers neither, so giving MigiUndo
    // Ctrl+Z as well would disable the key.
    QTest::newRow("pop-up") << "PopupMenu1"
                            << QStringList{"MigiUndo|元に戻す(&U)||",  "- MigiNone1",
                                           "MigiCut|切り取り(&T)||",   "MigiCopy|コピー(&C)||",
                                           "MigiPaste|貼り付け(&P)||", "MigiDelete|削除(&L)||"};
  }
  void menuItems() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QCOMPARE(Describe(Menu(menu)), items);
  }

  void eachItemReachesItsHandler_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("handler");
    // The first name is both the object name to look up and the row's name. The Migi items expect
    // the Edit handlers, as the pop-up menu has none of its own.
    const char* pairs[][2] = {
        {"FileNew", "FileNewClick"},       {"FileOpen", "FileOpenClick"},
        {"FileSave", "FileSaveClick"},     {"FileSaveAs", "FileSaveAsClick"},
        {"FileExit", "FileExitClick"},     {"EditUndo", "EditUndoClick"},
        {"EditCut", "EditCutClick"},       {"EditCopy", "EditCopyClick"},
        {"EditPaste", "EditPasteClick"},   {"EditDelete", "EditDeleteClick"},
        {"EditAll", "EditAllClick"},       {"EditWrap", "EditWrapClick"},
        {"FindDo", "FindDoClick"},         {"FindNext", "FindNextClick"},
        {"ToHtml", "ToHtmlClick"},         {"ToCrDelete", "ToCrDeleteClick"},
        {"ViewStatus", "ViewStatusClick"}, {"HelpHelp", "HelpHelpClick"},
        {"ViewPreview", "ViewPreviewClick"}, {"ViewColour", "ViewColourClick"},
        {"ViewSwitch", "ViewSwitchClick"},
        {"FindReplace", "FindReplaceClick"},
        {"HelpAbout", "HelpAboutClick"},   {"MigiUndo", "EditUndoClick"},
        {"MigiCut", "EditCutClick"},       {"MigiCopy", "EditCopyClick"},
        {"MigiPaste", "EditPasteClick"},   {"MigiDelete", "EditDeleteClick"}, {"ToCharsetMeta", "ToCharsetMetaClick"},
    };
    for (const auto& pair : pairs) QTest::newRow(pair[0]) << pair[0] << pair[1];
  }
  void eachItemReachesItsHandler() {
    QFETCH(QString, item);
    QFETCH(QString, handler);
    auto* action = form_->findChild<QAction*>(item);
    QVERIFY(action);
    // Must come before the trigger, which does nothing on a disabled item.
    EnableEveryItem();
    action->trigger();
    QCOMPARE(form_->ran, QStringList{handler});
  }

  // QAction::trigger() flips the mark of a checkable action by itself. The recording handlers set
  // no mark, so one that is still off afterwards shows that the flip does not last and that the
  // handler has to set it.
  void checkMarksAreLeftToTheHandlers() {
    form_->EditWrap->trigger();
    form_->ToCrDelete->trigger();
    form_->ToCharsetMeta->trigger();
    QVERIFY(!form_->EditWrap->isChecked());
    QVERIFY(!form_->ToCrDelete->isChecked());
    QVERIFY(!form_->ToCharsetMeta->isChecked());
  }

  void openingAMenuRunsItsHandler_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("File") << "FileMenu" << QStringList{"FileMenuClick"};
    QTest::newRow("Edit") << "EditMenu" << QStringList{"EditMenuClick"};
    QTest::newRow("pop-up") << "PopupMenu1" << QStringList{"EditMenuClick"};
    // An empty list is a real expectation: opening this menu must run no handler at all.
    QTest::newRow("Find") << "FindMenu" << QStringList{};
    QTest::newRow("View") << "ViewMenu" << QStringList{};
  }
  void openingAMenuRunsItsHandler() {
    QFETCH(QString, menu);
    QFETCH(QStringList, ran);
    form_->show();
    // popup() returns at once, where exec() would wait for the user. The menu announces its
    // opening during the call, so the handler has already run when the menu is hidden.
    Menu(menu)->popup(form_->geometry().center());
    Menu(menu)->hide();
    QCOMPARE(form_->ran, ran);
  }

  // The text has the focus, as it has while the user types: the keys the text control would take
  // for itself (Ctrl+A, Ctrl+Z, Ctrl+Y) reach the items' handlers instead, and each key runs its
  // handler once.
  void eachKeyRunsItsHandlerOnce_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("handler");
    const char* pairs[][2] = {
        {"Ctrl+N", "FileNewClick"},    {"Ctrl+O", "FileOpenClick"},
        {"Ctrl+S", "FileSaveClick"},   {"Ctrl+Shift+S", "FileSaveAsClick"},
        {"Ctrl+Q", "FileExitClick"},   {"Ctrl+Z", "EditUndoClick"},
        {"Ctrl+Y", "EditRedoClick"},   {"Ctrl+A", "EditAllClick"},
        {"Ctrl+F", "FindDoClick"},     {"F3", "FindNextClick"},
        {"Ctrl+I", "ViewStatusClick"}, {"Ctrl+R", "ToHtmlClick"},
        {"F1", "HelpHelpClick"},       {"Ctrl+E", "ViewPreviewClick"},
        {"Ctrl+H", "FindReplaceClick"}, {"F6", "ViewSwitchClick"},
    };
    for (const auto& pair : pairs) QTest::newRow(pair[0]) << QKeySequence(pair[0]) << pair[1];
  }
  void eachKeyRunsItsHandlerOnce() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, handler);
    // Shortcuts work only in the active window, so the form is shown and activated before the text
    // gets the focus.
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->RichEdit1->setFocus();
    EnableEveryItem();
    // Drops whatever was recorded while the window was being shown and activated, so that only the
    // key counts.
    form_->ran.clear();
    QTest::keySequence(form_->RichEdit1, key);
    QCOMPARE(form_->ran, QStringList{handler});

    // Relies on each handler being named after its action plus the five letters of "Click". A key
    // added to the table needs an action that follows this rule, EditRedo included, or the lookup
    // finds null.
    form_->findChild<QAction*>(handler.chopped(5))->setEnabled(false);  // "FileNewClick": FileNew
    form_->ran.clear();
    QTest::keySequence(form_->RichEdit1, key);
    // Asks only that this handler stayed out, not that nothing ran. On failure the message lists
    // what did run.
    QVERIFY2(!form_->ran.contains(handler), qPrintable(form_->ran.join(u' ')));
  }

  void toolBarButtons() {
    QStringList order;
    for (QAction* entry : form_->ToolBar1->actions()) {
      if (entry->isSeparator()) {
        order << "-" + entry->objectName();
        continue;
      }
      QWidget* widget = form_->ToolBar1->widgetForAction(entry);
      // Button1 was added to the toolbar as a widget and is no QToolButton, so the cast gives null
      // and only its name and place are recorded.
      const auto* button = qobject_cast<QToolButton*>(widget);
      if (!button) {
        order << widget->objectName();
        continue;
      }
      const int picture = button->property("ImageIndex").toInt();
      // Equal cache keys mean the very icon held by the image list, not just one that looks like
      // it.
      QCOMPARE(button->icon().cacheKey(), form_->ImageList1.Icon(picture).cacheKey());
      // The number goes in by a second call because the first takes strings only. ToolButton4 with
      // picture 3 gives "ToolButton4|新規作成|3".
      order << QStringLiteral("%1|%2|%3").arg(button->objectName(), button->toolTip()).arg(picture);
    }
    QCOMPARE(order,
             QStringList({"ToolButton4|新規作成|3", "ToolButton1|開く|0", "ToolButton2|上書き保存|1",
                          "ToolButton3|名前を付けて保存|2", "-ToolButton8", "ToolButton5|切り取り|4",
                          "ToolButton6|コピー|5", "ToolButton9|貼り付け|6", "-ToolButton7", "Button1"}));
    QCOMPARE(form_->Button1->text(), QStringLiteral("HTML変換実行"));
    QCOMPARE(form_->Button1->size(), QSize(104, 23));
    QCOMPARE(form_->ToolBar1->parentWidget(), form_.get());
    QCOMPARE(form_->toolBarArea(form_->ToolBar1), Qt::TopToolBarArea);
  }

  void toolButtonsForward_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("handler");
    QTest::newRow("ToolButton4") << "ToolButton4"
                                 << "FileNewClick";
    QTest::newRow("ToolButton1") << "ToolButton1"
                                 << "FileOpenClick";
    QTest::newRow("ToolButton2") << "ToolButton2"
                                 << "FileSaveClick";
    QTest::newRow("ToolButton3") << "ToolButton3"
                                 << "FileSaveAsClick";
    QTest::newRow("ToolButton5") << "ToolButton5"
                                 << "EditCutClick";
    QTest::newRow("ToolButton6") << "ToolButton6"
                                 << "EditCopyClick";
    QTest::newRow("ToolButton9") << "ToolButton9"
                                 << "EditPasteClick";
    QTest::newRow("Button1") << "Button1"
                             << "ToHtmlClick";
  }
  void toolButtonsForward() {
    QFETCH(QString, button);
    QFETCH(QString, handler);
    // The order matters: enabling everything after the next line would turn FileSave on again, and
    // the ToolButton2 row would no longer show that its click works without the menu item.
    EnableEveryItem();
    form_->FileSave->setEnabled(false);  // the toolbar's Save does not look at the menu item
    // QAbstractButton is the common base of the tool buttons and of the push button Button1, so
    // one lookup serves both.
    auto* widget = form_->ToolBar1->findChild<QAbstractButton*>(button);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(form_->ran, QStringList{handler});
  }

  void initialState() {
    // A plain form, never shown, so the values below are those that construction alone leaves.
    TForm1 form(*engine_);
    QCOMPARE(form.windowTitle(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
    QCOMPARE(form.size(), QSize(480, 400));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.font().families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    ui::TextControl* text = form.RichEdit1;
    QCOMPARE(form.centralWidget(), text);
    QCOMPARE(text->Text(),
             QStringLiteral("１行目はタイトルです（この行にタイトルとなる文字を書き込んで下さい）\n"
                            "２行目から本文です。"));
    QVERIFY(!text->Modified());
    QVERIFY(!text->WordWrap());
    QCOMPARE(text->ScrollBarSetting(), ui::ScrollBars::Both);
    // The same limit at which a paste is cut: a text of 204,795 characters has room for 5 more.
    QCOMPARE(text->MaxLength(), 204800);
    QCOMPARE(text->font().families().first(), QStringLiteral("ＭＳ ゴシック"));
    // With this policy the control only signals that a menu was asked for and does not open its
    // standard one, which leaves room for the form's own pop-up menu.
    QCOMPARE(text->contextMenuPolicy(), Qt::CustomContextMenu);

    QCOMPARE(form.OpenDialog1.kind, ui::FileDialog::Kind::Open);
    // Labels and patterns take turns between the bars, so this string holds two choices. The save
    // filter below differs by having no space before the brackets, and both spellings are checked
    // as they stand.
    QCOMPARE(form.OpenDialog1.Filter, QStringLiteral("テキスト文書 (*.txt)|*.txt|すべて (*.*)|*.*"));
    QCOMPARE(form.SaveDialog1.kind, ui::FileDialog::Kind::Save);
    QCOMPARE(form.SaveDialog1.Filter, QStringLiteral("テキスト文書(*.txt)|*.txt|すべて(*.*)|*.*"));
    QCOMPARE(form.SaveDialog1.DefaultExt, QStringLiteral("txt"));
    QCOMPARE(form.SaveDialog1.FileName, QStringLiteral("NewFile.txt"));
    QVERIFY(form.SaveDialog1.OverwritePrompt);
    QVERIFY(!form.FindDialog1->isVisible());
    // Pictures 0 to 6, each used by one toolbar button.
    QCOMPARE(form.ImageList1.Count(), 7);
  }

  void captionRule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new document") << "NewFile.txt"
                                  << "NewFile.txt - ZEPHTAL for Win";
    QTest::newRow("full path") << "/home/u/メモ.txt"
                               << "/home/u/メモ.txt - ZEPHTAL for Win";
  }
  // The caption depends on the name alone, so no window is needed. A full path is kept whole, not
  // cut down to the file name.
  void captionRule() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(Form1Caption(name), caption);
  }

  void dropsAreAcceptedOnceShownAndReachWMDropFiles() {
    // Checked before show(), as showing the form is what turns the acceptance of drops on.
    QVERIFY(!form_->acceptDrops());
    form_->show();
    QVERIFY(form_->acceptDrops());
    QVERIFY(formtest::DropFiles(*form_, {"/tmp/a.txt", "/tmp/b.htm"}));
    QCOMPARE(form_->ran, QStringList{"WMDropFiles"});
    QCOMPARE(form_->droppedPaths, QStringList({"/tmp/a.txt", "/tmp/b.htm"}));
    // The text control must not have taken the drop for itself and inserted the paths as text.
    QVERIFY(!form_->RichEdit1->Modified());
  }

  void closingAsksFormCloseQuery() {
    form_->show();
    form_->allowClose = false;
    // close() returns false when the window refuses, and the window must then still be on screen.
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    form_->allowClose = true;
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    // One entry for each call of close(): the refused one and the granted one.
    QCOMPARE(form_->ran, QStringList({"FormCloseQuery", "FormCloseQuery"}));
  }

  void fileExitClosesTheWindow() {
    // The recording form would only note FileExitClick, so the real handler needs a plain TForm1.
    // It is shown first because a form that was never shown would pass the last check without
    // closing.
    TForm1 form(*engine_);
    form.show();
    form.FileExit->trigger();
    QVERIFY(!form.isVisible());
  }
};

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// meta-object code, needed here because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
