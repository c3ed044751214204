// Form1: builds the main window's components and holds its handlers. The document, editing, find
// and conversion commands each keep their own handler here.
#include "zephtalUnit1.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "accessibility.h"
#include "application.h"
#include "busy_cursor.h"
#include "convert.h"
#include "fonts.h"
#include "html_page.h"
#include "markup_highlighter.h"
#include "number_text.h"
#include "page_file.h"
#include "pictures.h"
#include "recovery.h"
#include "save_question.h"
#include "page_preview.h"
#include "side_preview.h"
#include "status_panels.h"
#include "view_settings.h"
#include "zephtalUnit2.h"
#include "zephtalUnit3.h"

using zephtal::ConversionInput;
using zephtal::InputRefusal;
using zephtal::kRecoveryDelayMs;
using zephtal::NumberText;
using zephtal::RecoveredDocument;
using zephtal::Recovery;

namespace ui = zephtal::ui;

namespace {

const QString kFirstLines = QStringLiteral(
    "１行目はタイトルです（この行にタイトルとなる文字を書き込んで下さい）\n"
    "２行目から本文です。");

constexpr int kButtonHeight = 23;

QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

}  // namespace

QString Form1Caption(const QString& documentName) { return documentName + QStringLiteral(" - ") + kAppTitle; }

TForm1::TForm1(zephtal::Engine& engine, QWidget* parent) : QMainWindow(parent), engine_(engine) {
  InitPictures();
  CreateComponents();
  CreateFileMenu();
  CreateEditMenu();
  CreateFindMenu();
  CreateViewMenu();
  CreateRunMenu();
  CreateHelpMenu();
  CreatePopupMenu();
  CreateToolBar();
  CreateStatusBar();
  FollowTextState();
}

void TForm1::AttachForms(TForm2* about, TForm3* result) {
  Form2 = about;
  Form3 = result;
}

void TForm1::CreateComponents() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Form1Caption(kNewFileName));
  setWindowIcon(QIcon(QStringLiteral(":/zephtal.png")));
  setFont(ui::FormFont());
  resize(480, 400);

  RichEdit1 = new ui::TextControl(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAccessibleName(QStringLiteral("本文"));
  RichEdit1->setFont(ui::TextFont());
  RichEdit1->SetMaxLength(ui::TextControl::kDefaultMaxLength);
  RichEdit1->SetWordWrap(false);
  RichEdit1->SetScrollBars(ui::ScrollBars::Both);
  RichEdit1->SetText(kFirstLines);
  setCentralWidget(RichEdit1);
  connect(RichEdit1, &ui::TextControl::FilesDropped, this, &TForm1::WMDropFiles);
  Highlighter1 = new MarkupHighlighter(RichEdit1, engine_);
  Highlighter1->setObjectName(QStringLiteral("Highlighter1"));

  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setAccessibleName(QStringLiteral("メニューバー"));

  OpenDialog1.kind = ui::FileDialog::Kind::Open;
  OpenDialog1.Filter = QStringLiteral("テキスト文書 (*.txt)|*.txt|すべて (*.*)|*.*");

  SaveDialog1.kind = ui::FileDialog::Kind::Save;
  SaveDialog1.Filter = QStringLiteral("テキスト文書(*.txt)|*.txt|すべて(*.*)|*.*");
  SaveDialog1.DefaultExt = QStringLiteral("txt");
  SaveDialog1.FileName = kNewFileName;
  SaveDialog1.OverwritePrompt = true;

  FindDialog1 = new ui::FindDialog(this);
  FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
  connect(FindDialog1, &ui::FindDialog::Find, this, &TForm1::FindDialog1Find);
  ReplaceDialog1 = new ui::ReplaceDialog(this);
  ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
  connect(ReplaceDialog1, &ui::ReplaceDialog::Find, this, &TForm1::ReplaceDialog1Find);
  connect(ReplaceDialog1, &ui::ReplaceDialog::Replace, this, &TForm1::ReplaceDialog1Replace);
  connect(ReplaceDialog1, &ui::ReplaceDialog::ReplaceAll, this, &TForm1::ReplaceDialog1ReplaceAll);

  SidePreview1 = new SidePreview(this, RichEdit1, engine_, [this] { return SaveDialog1.FileName; });
  SidePreview1->setObjectName(QStringLiteral("SidePreview1"));
  connect(this, &QWidget::windowTitleChanged, SidePreview1, &SidePreview::Refresh);  // another folder

  for (const char* picture : {"open", "save", "saveas", "new", "cut", "copy", "paste"}) {
    ImageList1.Add(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(picture))));
  }
}

// Each command is one action, with its key: the menu item, and the toolbar button where there is one.
QAction* TForm1::AddItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)(),
                         const QKeySequence& key) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(key);
  if (handler) connect(item, &QAction::triggered, this, handler);
  return item;
}

// Qt ticks a checkable item before its handler runs; here the handler decides the tick from the
// one it finds, so Qt's own change is put back first.
QAction* TForm1::AddCheckItem(QMenu* menu, const char* name, const QString& caption,
                              void (TForm1::*handler)(), const QKeySequence& key) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(key);
  item->setCheckable(true);
  item->setChecked(false);
  ui::ExposeAsOption(item);
  connect(item, &QAction::triggered, this, [this, item, handler](bool checked) {
    item->setChecked(!checked);
    (this->*handler)();
  });
  return item;
}

// A word still being composed goes into the text before a menu shows the state that depends on it.
QMenu* TForm1::AddMenu(const char* name, const QString& caption) {
  QMenu* menu = MainMenu1->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  connect(menu, &QMenu::aboutToShow, RichEdit1, &ui::TextControl::CommitComposition);
  return menu;
}

void TForm1::CreateFileMenu() {
  FileMenu = AddMenu("FileMenu", QStringLiteral("ファイル(&F)"));
  connect(FileMenu, &QMenu::aboutToShow, this, &TForm1::FileMenuClick);
  FileNew = AddItem(FileMenu, "FileNew", QStringLiteral("新規作成(&N)"), &TForm1::FileNewClick,
                    QKeySequence(Qt::CTRL | Qt::Key_N));
  FileOpen = AddItem(FileMenu, "FileOpen", QStringLiteral("開く(&O)"), &TForm1::FileOpenClick,
                     QKeySequence(Qt::CTRL | Qt::Key_O));
  FileSave = AddItem(FileMenu, "FileSave", QStringLiteral("上書き保存(&S)"), &TForm1::FileSaveClick,
                     QKeySequence(Qt::CTRL | Qt::Key_S));
  FileSaveAs = AddItem(FileMenu, "FileSaveAs", QStringLiteral("名前を付けて保存(&A)"),
                       &TForm1::FileSaveAsClick, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  FileNone1 = AddSeparator(FileMenu, "FileNone1");
  FileExit = AddItem(FileMenu, "FileExit", QStringLiteral("終了(&X)"), &TForm1::FileExitClick,
                     QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TForm1::CreateEditMenu() {
  EditMenu = AddMenu("EditMenu", QStringLiteral("編集(&E)"));
  connect(EditMenu, &QMenu::aboutToShow, this, &TForm1::EditMenuClick);
  EditUndo = AddItem(EditMenu, "EditUndo", QStringLiteral("元に戻す(&U)"), &TForm1::EditUndoClick,
                     QKeySequence(Qt::CTRL | Qt::Key_Z));
  EditNone1 = AddSeparator(EditMenu, "EditNone1");
  EditCut = AddItem(EditMenu, "EditCut", QStringLiteral("切り取り(&T)"), &TForm1::EditCutClick);
  EditCopy = AddItem(EditMenu, "EditCopy", QStringLiteral("コピー(&C)"), &TForm1::EditCopyClick);
  EditPaste = AddItem(EditMenu, "EditPaste", QStringLiteral("貼り付け(&P)"), &TForm1::EditPasteClick);
  EditDelete = AddItem(EditMenu, "EditDelete", QStringLiteral("削除(&L)"), &TForm1::EditDeleteClick);
  EditNone2 = AddSeparator(EditMenu, "EditNone2");
  EditAll = AddItem(EditMenu, "EditAll", QStringLiteral("すべて選択(&A)"), &TForm1::EditAllClick,
                    QKeySequence(Qt::CTRL | Qt::Key_A));
  EditNone3 = AddSeparator(EditMenu, "EditNone3");
  EditWrap = AddCheckItem(EditMenu, "EditWrap", QStringLiteral("右端で折り返す(&W)"), &TForm1::EditWrapClick);

  // The Edit menu keeps its items; redo is the key desktop editors give it, on the window.
  EditRedo = new QAction(QStringLiteral("やり直し"), this);
  EditRedo->setObjectName(QStringLiteral("EditRedo"));
  EditRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  connect(EditRedo, &QAction::triggered, this, &TForm1::EditRedoClick);
  addAction(EditRedo);
}

void TForm1::CreateFindMenu() {
  FindMenu = AddMenu("FindMenu", QStringLiteral("検索(&S)"));
  FindDo = AddItem(FindMenu, "FindDo", QStringLiteral("検索(&F)"), &TForm1::FindDoClick,
                   QKeySequence(Qt::CTRL | Qt::Key_F));
  FindNext = AddItem(FindMenu, "FindNext", QStringLiteral("次を検索(&N)"), &TForm1::FindNextClick,
                     QKeySequence(Qt::Key_F3));
  FindReplace = AddItem(FindMenu, "FindReplace", QStringLiteral("置換(&H)..."), &TForm1::FindReplaceClick,
                        QKeySequence(Qt::CTRL | Qt::Key_H));
}

void TForm1::CreateViewMenu() {
  ViewMenu = AddMenu("ViewMenu", QStringLiteral("表示(&V)"));
  ViewPreview = AddCheckItem(ViewMenu, "ViewPreview", QStringLiteral("プレビューを並べて表示(&P)"),
                             &TForm1::ViewPreviewClick, QKeySequence(Qt::CTRL | Qt::Key_E));
  ViewColour = AddCheckItem(ViewMenu, "ViewColour", QStringLiteral("マークアップを色分け表示(&C)"),
                            &TForm1::ViewColourClick);
  ViewColour->setChecked(true);
  // Tab types a tab in the text, so the keyboard needs a key of its own to reach the pane.
  ViewSwitch = AddItem(ViewMenu, "ViewSwitch", QStringLiteral("本文とプレビューを行き来する(&M)"),
                       &TForm1::ViewSwitchClick, QKeySequence(Qt::Key_F6));
  ViewNone1 = AddSeparator(ViewMenu, "ViewNone1");
  // Status on request, for a screen reader's user, who cannot reach the status bar's panels.
  ViewStatus = AddItem(ViewMenu, "ViewStatus", QStringLiteral("状態を読み上げる(&I)"),
                       &TForm1::ViewStatusClick, QKeySequence(Qt::CTRL | Qt::Key_I));
}

void TForm1::CreateRunMenu() {
  Jikkou = AddMenu("Jikkou", QStringLiteral("実行(&R)"));
  ToHtml = AddItem(Jikkou, "ToHtml", QStringLiteral("HTML変換(&R)"), &TForm1::ToHtmlClick,
                   QKeySequence(Qt::CTRL | Qt::Key_R));
  ToNone1 = AddSeparator(Jikkou, "ToNone1");
  ToCrDelete =
      AddCheckItem(Jikkou, "ToCrDelete", QStringLiteral("改行ｺｰﾄﾞ(CR)を削除する"), &TForm1::ToCrDeleteClick);
  ToCharsetMeta =
      AddCheckItem(Jikkou, "ToCharsetMeta", QStringLiteral("文字コードを明記(&M)"), &TForm1::ToCharsetMetaClick);
  connect(ToCrDelete, &QAction::toggled, SidePreview1, &SidePreview::Refresh);
}

void TForm1::CreateHelpMenu() {
  HelpMenu = AddMenu("HelpMenu", QStringLiteral("ヘルプ(&H)"));
  HelpHelp = AddItem(HelpMenu, "HelpHelp", QStringLiteral("ヘルプを開く(&C)"), &TForm1::HelpHelpClick,
                     QKeySequence(Qt::Key_F1));
  HelpNone1 = AddSeparator(HelpMenu, "HelpNone1");
  HelpAbout = AddItem(HelpMenu, "HelpAbout", QStringLiteral("バージョン情報(&A)"), &TForm1::HelpAboutClick);
}

void TForm1::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  connect(PopupMenu1, &QMenu::aboutToShow, RichEdit1, &ui::TextControl::CommitComposition);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::EditMenuClick);
  MigiUndo = AddPopupItem("MigiUndo", EditUndo);
  MigiNone1 = AddSeparator(PopupMenu1, "MigiNone1");
  MigiCut = AddPopupItem("MigiCut", EditCut);
  MigiCopy = AddPopupItem("MigiCopy", EditCopy);
  MigiPaste = AddPopupItem("MigiPaste", EditPaste);
  MigiDelete = AddPopupItem("MigiDelete", EditDelete);

  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at)); });
}

// The pop-up's item runs the command and shows it without its key, which belongs to the menu item
// alone; EditMenuClick enables both alike.
QAction* TForm1::AddPopupItem(const char* name, QAction* command) {
  QAction* item = PopupMenu1->addAction(command->text());
  item->setObjectName(QString::fromLatin1(name));
  connect(item, &QAction::triggered, command, &QAction::trigger);
  return item;
}

QToolButton* TForm1::AddToolButton(const char* name, QAction* command, const QString& hint, int picture) {
  command->setIcon(ImageList1.Icon(picture));
  command->setIconVisibleInMenu(false);
  command->setToolTip(hint);
  ToolBar1->addAction(command);
  auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(command));
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(hint);  // a picture alone says nothing to a screen reader
  button->setProperty("ImageIndex", picture);
  button->setFixedSize(kButtonHeight, kButtonHeight);
  return button;
}

void TForm1::CreateToolBar() {
  ToolBar1 = addToolBar(QStringLiteral("ツールバー"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setAccessibleName(QStringLiteral("ツールバー"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
  ToolBar1->setIconSize(QSize(16, 16));

  // The toolbar's Save saves also an unchanged text, unlike the menu item (and Ctrl+S): it has an
  // action of its own, without the key.
  auto* saveAnyway = new QAction(QStringLiteral("上書き保存"), this);
  connect(saveAnyway, &QAction::triggered, this, &TForm1::ToolButton2Click);

  ToolButton4 = AddToolButton("ToolButton4", FileNew, QStringLiteral("新規作成"), 3);
  ToolButton1 = AddToolButton("ToolButton1", FileOpen, QStringLiteral("開く"), 0);
  ToolButton2 = AddToolButton("ToolButton2", saveAnyway, QStringLiteral("上書き保存"), 1);
  ToolButton3 = AddToolButton("ToolButton3", FileSaveAs, QStringLiteral("名前を付けて保存"), 2);
  ToolButton8 = ToolBar1->addSeparator();
  ToolButton8->setObjectName(QStringLiteral("ToolButton8"));
  ToolButton5 = AddToolButton("ToolButton5", EditCut, QStringLiteral("切り取り"), 4);
  ToolButton6 = AddToolButton("ToolButton6", EditCopy, QStringLiteral("コピー"), 5);
  ToolButton9 = AddToolButton("ToolButton9", EditPaste, QStringLiteral("貼り付け"), 6);
  ToolButton7 = ToolBar1->addSeparator();
  ToolButton7->setObjectName(QStringLiteral("ToolButton7"));

  Button1 = new QPushButton(QStringLiteral("HTML変換実行"), ToolBar1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setFixedSize(104, kButtonHeight);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ToolBar1->addWidget(Button1);
}

// The opening handlers decide which items are enabled. A key opens no menu, so they also run
// whenever what they look at changes: a shortcut then finds its item as the open menu would show
// it, and the toolbar's buttons follow their items.
void TForm1::FollowTextState() {
  connect(RichEdit1, &ui::TextControl::ModifiedChanged, this, &TForm1::FileMenuClick);
  connect(RichEdit1, &QPlainTextEdit::undoAvailable, this, &TForm1::EditMenuClick);
  connect(RichEdit1, &QPlainTextEdit::copyAvailable, this, &TForm1::EditMenuClick);
  RichEdit1->installEventFilter(this);
  FileMenuClick();
  EditMenuClick();
}

void TForm1::CreateStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setAccessibleName(QStringLiteral("ステータスバー"));
  MessagePanel = new ui::Announcer(StatusBar1);
  MessagePanel->setObjectName(QStringLiteral("MessagePanel"));
  StatusBar1->addWidget(MessagePanel, 1);
  connect(RichEdit1, &ui::TextControl::InputCut, this, &TForm1::RichEdit1InputCut);
  StatusPanels1 = new StatusPanels(RichEdit1, StatusBar1);
  EncodingPanel = new QLabel(zephtal::EncodingName(documentFormat_.encoding), StatusBar1);
  EncodingPanel->setObjectName(QStringLiteral("EncodingPanel"));
  StatusBar1->addPermanentWidget(EncodingPanel);
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool CanClose = true;
  FormCloseQuery(CanClose);
  event->setAccepted(CanClose);
  if (CanClose) RemoveRecovery();  // a clean end: the user has saved or dropped the changes
}

// The text control claims the keys of its own undo, redo and select all before any shortcut sees
// them. Declined here, they reach the window's actions, and so the Edit menu's handlers, and run once.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1 && event->type() == QEvent::ShortcutOverride) {
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    if (key == EditAll->shortcut() || key == EditUndo->shortcut() || key == EditRedo->shortcut()) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Files dropped outside the text (on the toolbar, say) reach the window itself.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!ui::LocalFilePaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QStringList paths = ui::LocalFilePaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  WMDropFiles(paths);
}

void TForm1::FormShow() {
  setAcceptDrops(true);
  RichEdit1->SetFileDropsAccepted(true);
}

void TForm1::FileExitClick() { close(); }

void TForm1::HelpHelpClick() { ui::OpenHelp(this, ui::Application::HelpFile(), kAppTitle); }

void TForm1::HelpAboutClick() {
  if (Form2) ui::ShowModal(*Form2);
}

void TForm1::ToolButton2Click() { FileSaveClick(); }
void TForm1::Button1Click() { ToHtmlClick(); }

// Document file commands: New, Open, Save, Save As, the unsaved-changes question and drops. A
// document is read whole before anything of the current one changes, and the modified flag is
// cleared only once its file is written.

void TForm1::FileNewClick() {
  if (!AskToSaveChanges()) return;
  NewDocument(kNewFileName);
}

void TForm1::FileOpenClick() {
  if (!AskToSaveChanges()) return;
  if (!OpenDialog1.Execute(this)) return;
  OpenDocument(OpenDialog1.FileName);
}

// Every name a document gets from a dialog, a drop or the command line is a full path; only a new
// document's "NewFile.txt" is bare. Saved without a dialog, it would go into whatever folder is
// current, over any file of that name: so its first Save asks for the name, as Save As does.
void TForm1::FileSaveClick() {
  if (QDir::isRelativePath(SaveDialog1.FileName)) {
    FileSaveAsClick();
    return;
  }
  SaveDocument(SaveDialog1.FileName);
}

// A cancelled dialog or a failed write leaves the document under its old name.
void TForm1::FileSaveAsClick() {
  const QString previousName = SaveDialog1.FileName;
  if (SaveDialog1.Execute(this) && SaveDocument(SaveDialog1.FileName)) {
    setWindowTitle(Form1Caption(SaveDialog1.FileName));
    return;
  }
  SaveDialog1.FileName = previousName;
}

void TForm1::FormCloseQuery(bool& CanClose) { CanClose = AskToSaveChanges(); }

// Only the first dropped file counts.
void TForm1::WMDropFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  const QString& path = paths.first();
  BringToFront();
  if (path.size() <= 4) return;  // too short for a name and ".txt"
  if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
    ui::MessageBox(this, QStringLiteral("テキストファイル(.txt)ではありません！"), kAppTitle,
                   ui::MessageIcon::Error);
    return;
  }
  if (!AskToSaveChanges()) return;
  OpenDocument(path);
}

// The question New, Open, closing and a drop ask of a modified document. True when the command
// may go on: the user saved the document or chose to drop the changes.
bool TForm1::AskToSaveChanges() {
  RichEdit1->CommitComposition();  // a word still being composed is a change too
  if (!RichEdit1->Modified()) return true;
  const ui::MessageResult answer =
      ui::MessageBox(this, SaveDialog1.FileName + QStringLiteral(" の変更を保存しますか？"), kAppTitle,
                     ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel);
  if (answer == ui::MessageResult::No) return true;
  if (answer != ui::MessageResult::Yes) return false;
  FileSaveAsClick();
  return !RichEdit1->Modified();
}

void TForm1::NewDocument(const QString& path) { ShowDocument(QString(), path, zephtal::DocumentFormat{}); }

bool TForm1::OpenDocument(const QString& path) {
  const zephtal::DocumentFile file = zephtal::ReadDocument(path, RichEdit1->MaxLength());
  if (!file.ok()) {
    ui::MessageBox(this, file.error, kAppTitle, ui::MessageIcon::Error);
    return false;
  }
  ShowDocument(file.text, path, file.format);
  return true;
}

bool TForm1::SaveDocument(const QString& path) {
  RichEdit1->CommitComposition();
  const std::optional<zephtal::WriteOptions> options = AskBeforeWriting(this, path);
  if (!options) return false;
  const QString error = zephtal::WriteDocument(path, RichEdit1->Text(), documentFormat_, *options);
  if (!error.isEmpty()) {
    ui::MessageBox(this, error, kAppTitle, ui::MessageIcon::Error);
    return false;
  }
  RichEdit1->SetModified(false);
  RemoveRecovery();
  return true;
}

// Replaces the document: its text (left unmodified), its name, caption and encoding.
void TForm1::ShowDocument(const QString& text, const QString& name, const zephtal::DocumentFormat& format) {
  RichEdit1->SetText(text);
  SaveDialog1.FileName = name;
  setWindowTitle(Form1Caption(name));
  documentFormat_ = format;
  EncodingPanel->setText(zephtal::EncodingName(format.encoding));
  RemoveRecovery();
}

void TForm1::BringToFront() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

// Editing, find and option commands.

// Typing beeps at the limit and a paste goes in cut: neither would say why without this.
void TForm1::RichEdit1InputCut(qsizetype leftOut) {
  MessagePanel->Announce(
      QStringLiteral("文字数の上限（%1 文字）を超えるため、%2 文字を入れられませんでした。")
          .arg(NumberText(RichEdit1->MaxLength()), NumberText(leftOut)));
}

const QString kFindMissText = QStringLiteral("検索文字が見つかりません！");

// Ctrl+S finds the item as this left it, so the shortcut saves only a modified text.
void TForm1::FileMenuClick() { FileSave->setEnabled(RichEdit1->Modified()); }

// Runs for the Edit menu and the pop-up alike, so both show the same state.
void TForm1::EditMenuClick() {
  const bool canUndo = RichEdit1->CanUndo();
  for (QAction* item : {EditUndo, MigiUndo}) item->setEnabled(canUndo);
  const bool selected = RichEdit1->SelLength() != 0;
  for (QAction* item : {EditCut, EditCopy, EditDelete, MigiCut, MigiCopy, MigiDelete})
    item->setEnabled(selected);
}

void TForm1::EditUndoClick() { RichEdit1->Undo(); }
void TForm1::EditRedoClick() { RichEdit1->Redo(); }
void TForm1::EditCutClick() { RichEdit1->cut(); }
void TForm1::EditCopyClick() { RichEdit1->copy(); }
void TForm1::EditPasteClick() { RichEdit1->paste(); }
void TForm1::EditDeleteClick() { RichEdit1->ClearSelection(); }
void TForm1::EditAllClick() { RichEdit1->selectAll(); }

// Wrapped lines never need a horizontal scroll bar.
void TForm1::EditWrapClick() {
  const bool wrap = !EditWrap->isChecked();
  RichEdit1->SetWordWrap(wrap);
  RichEdit1->SetScrollBars(wrap ? ui::ScrollBars::Vertical : ui::ScrollBars::Both);
  EditWrap->setChecked(wrap);
}

// The dialog offers the selected text, the search most likely meant, and stays off it.
void TForm1::FindDoClick() {
  const QString selected = RichEdit1->textCursor().selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    FindDialog1->SetFindText(selected);
  FindDialog1->Execute();
  if (!selected.isEmpty())
    FindDialog1->KeepClearOf(RichEdit1->ScreenRectOf(RichEdit1->SelStart(), RichEdit1->SelLength()));
}

void TForm1::FindDialog1Find() {
  FindForward(FindDialog1->FindText(), FindDialog1->MatchCase(), FindDialog1);
}

// Searches forward from the end of the selection, so a repeated search moves past the last hit,
// and stops at the end of the text. Positions are characters, so a hit is always whole ones.
bool TForm1::FindForward(const QString& what, bool matchCase, QDialog* dialog) {
  const int start = RichEdit1->SelStart() + RichEdit1->SelLength();
  const int found = RichEdit1->FindText(what, start, RichEdit1->Length() - start, matchCase);
  if (found < 0) {
    QWidget* owner = dialog->isVisible() ? static_cast<QWidget*>(dialog) : this;
    ui::MessageBox(owner, kFindMissText, kAppTitle, ui::MessageIcon::Information);
    return false;
  }
  ShowFound(found, static_cast<int>(what.size()));
  return true;
}

// The user goes on in the text with the hit selected and in sight, the dialog moved off it, and the
// line told, as a screen reader cannot see the selection move.
void TForm1::ShowFound(int start, int length) {
  activateWindow();
  RichEdit1->setFocus();
  RichEdit1->SetSelection(start, length);
  FindDialog1->KeepClearOf(RichEdit1->ScreenRectOf(start, length));
  ReplaceDialog1->KeepClearOf(RichEdit1->ScreenRectOf(start, length));
  MessagePanel->Announce(QStringLiteral("%1 行目で見つかりました").arg(NumberText(RichEdit1->LineOf(start))));
}

// Before any search there is nothing to look for again: the dialog asks what to find.
void TForm1::FindNextClick() {
  if (FindDialog1->FindText().isEmpty()) return FindDoClick();
  FindDialog1Find();
}

// Replacing: the dialog offers the selected text, as find's does.
void TForm1::FindReplaceClick() {
  const QString selected = RichEdit1->textCursor().selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    ReplaceDialog1->SetFindText(selected);
  ReplaceDialog1->Execute();
}

void TForm1::ReplaceDialog1Find() {
  FindForward(ReplaceDialog1->FindText(), ReplaceDialog1->MatchCase(), ReplaceDialog1);
}

// The selection is replaced when it is what the dialog looks for, as a find left it; then the
// next one is found.
void TForm1::ReplaceDialog1Replace() {
  const QString what = ReplaceDialog1->FindText();
  const QString with = ReplaceDialog1->ReplaceText();
  const Qt::CaseSensitivity sensitivity =
      ReplaceDialog1->MatchCase() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QTextCursor selection = RichEdit1->textCursor();
  if (!what.isEmpty() && selection.selectedText().compare(what, sensitivity) == 0) {
    if (RichEdit1->Length() + with.size() - what.size() > RichEdit1->MaxLength()) return ReplaceRefused();
    selection.insertText(with);
    RichEdit1->setTextCursor(selection);
  }
  ReplaceDialog1Find();
}

void TForm1::ReplaceDialog1ReplaceAll() {
  const QString what = ReplaceDialog1->FindText();
  const int replaced =
      ui::ReplaceEvery(*RichEdit1, what, ReplaceDialog1->ReplaceText(), ReplaceDialog1->MatchCase());
  if (replaced < 0) return ReplaceRefused();
  if (replaced == 0) {
    ui::MessageBox(ReplaceDialog1, kFindMissText, kAppTitle, ui::MessageIcon::Information);
    return;
  }
  MessagePanel->Announce(QStringLiteral("%1 件を置換しました。").arg(NumberText(replaced)));
}

void TForm1::ReplaceRefused() {
  ui::MessageBox(ReplaceDialog1,
                 QStringLiteral("置換すると文字数の上限（%1 文字）を超えるため、置換しませんでした。")
                     .arg(NumberText(RichEdit1->MaxLength())),
                 kAppTitle, ui::MessageIcon::Error);
}

void TForm1::ToCrDeleteClick() {
  const bool removeLineBreaks = !ToCrDelete->isChecked();
  engine_.KeepLineBreaks = removeLineBreaks ? 0 : 1;
  ToCrDelete->setChecked(removeLineBreaks);
}

// A page opened from disk names its encoding to the browser only with this.
void TForm1::ToCharsetMetaClick() { ToCharsetMeta->setChecked(!ToCharsetMeta->isChecked()); }

void TForm1::ViewPreviewClick() {
  const bool shown = !ViewPreview->isChecked();
  SidePreview1->SetShown(shown);
  ViewPreview->setChecked(shown);
  if (viewSettings_) viewSettings_->SetPreviewShown(shown);
}

void TForm1::ViewSwitchClick() {
  if (!SidePreview1->IsShown()) {
    MessagePanel->Announce(QStringLiteral("プレビューは表示されていません（表示 → プレビューを並べて表示、Ctrl+E）"));
    return;
  }
  if (RichEdit1->hasFocus())
    SidePreview1->Preview1->setFocus(Qt::ShortcutFocusReason);
  else
    RichEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TForm1::ViewColourClick() {
  const bool coloured = !ViewColour->isChecked();
  Highlighter1->SetEnabled(coloured);
  ViewColour->setChecked(coloured);
  if (viewSettings_) viewSettings_->SetColouring(coloured);
}

// The conversion command.

void TForm1::ToHtmlClick() {
  RichEdit1->CommitComposition();
  const QByteArray input = ConversionInput(RichEdit1->Text());
  const QString refusal = InputRefusal(input);
  if (!refusal.isEmpty()) {
    ui::MessageBox(this, refusal, kAppTitle, ui::MessageIcon::Error);
    return;
  }
  {
    ui::BusyCursor busy;
    engine_.ConvertText(input.constData());
  }
  if (!Form3) return;
  QByteArray page(engine_.Result(), engine_.ResultLength());
  // Every page the engine makes starts with its head, where the element goes.
  if (ToCharsetMeta->isChecked()) {
    if (const auto withMeta = zephtal::WithCharsetMeta({page.constData(), size_t(page.size())}))
      page = QByteArray::fromStdString(*withMeta);
  }
  Form3->SetPage(page, engine_.TextWasCut(), SaveDialog1.FileName);
  ui::ShowModal(*Form3);
}

// The view's settings.

void TForm1::AttachSettings(ViewSettings* settings) {
  viewSettings_ = settings;
  if (!settings->Colouring()) {
    Highlighter1->SetEnabled(false);
    ViewColour->setChecked(false);
  }
  if (settings->PreviewShown()) {
    SidePreview1->SetShown(true, settings->SplitterState());
    ViewPreview->setChecked(true);
  }
  connect(SidePreview1, &SidePreview::SplitterMoved, this,
          [this] { viewSettings_->SetSplitterState(SidePreview1->SplitterState()); });
}

void TForm1::ViewStatusClick() {
  MessagePanel->Announce(StatusPanels1->Sentence() + QStringLiteral("、") + EncodingPanel->text());
}

// Crash recovery.

void TForm1::AttachRecovery(Recovery* recovery) {
  recovery_ = recovery;
  RecoveryTimer = new QTimer(this);
  RecoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
  RecoveryTimer->setSingleShot(true);
  RecoveryTimer->setInterval(kRecoveryDelayMs);
  connect(RecoveryTimer, &QTimer::timeout, this, &TForm1::RecoveryTimerTimer);
  connect(RichEdit1->document(), &QTextDocument::contentsChanged, RecoveryTimer, qOverload<>(&QTimer::start));
}

void TForm1::RestoreDocument(const RecoveredDocument& document) {
  ShowDocument(document.text, document.name, document.format);
  RichEdit1->SetModified(true);
}

// A failed write is not worth a message box every few seconds: the status bar says it.
void TForm1::RecoveryTimerTimer() {
  if (!recovery_ || !RichEdit1->Modified()) return;
  const QString reason = recovery_->Save({SaveDialog1.FileName, documentFormat_, RichEdit1->Text()});
  if (!reason.isEmpty())
    StatusBar1->showMessage(QStringLiteral("復元用の控えを保存できません: %1").arg(reason));
}

// The file exists only while the document holds changes that are in no other file.
void TForm1::RemoveRecovery() {
  if (!recovery_) return;
  RecoveryTimer->stop();
  recovery_->Remove();
}
