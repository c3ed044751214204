// Form1, the editor's main window: the text, its menus, toolbar and pop-up menu, and the handlers
// every command runs. The components keep the names the forms are documented with.
#pragma once

#include <QMainWindow>

#include "announcer.h"
#include "app_title.h"
#include "dialogs.h"
#include "document.h"
#include "find_dialog.h"
#include "image_list.h"
#include "replace_dialog.h"
#include "text_control.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace zephtal {
class Engine;
class Recovery;
struct RecoveredDocument;
}  // namespace zephtal

class MarkupHighlighter;
class SidePreview;
class StatusPanels;
class TForm2;
class TForm3;
class ViewSettings;

// The name of a document that was never saved; its first Save asks for a name, offering this one.
inline const QString kNewFileName = QStringLiteral("NewFile.txt");

// "NAME - ZEPHTAL for Win": the main window's caption for a document name.
QString Form1Caption(const QString& documentName);

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // engine lives as long as the window; About box and result window come later (AttachForms).
  explicit TForm1(zephtal::Engine& engine, QWidget* parent = nullptr);
  void AttachForms(TForm2* about, TForm3* result);
  // Keeps unsaved changes in recovery's file from now on (see recovery.h); recovery outlives the
  // window.
  void AttachRecovery(zephtal::Recovery* recovery);

  // Opens a file as File > Open does once the file is chosen; says why when it cannot.
  bool OpenDocument(const QString& path);
  // An empty, unmodified document named path; nothing is written until it is saved.
  void NewDocument(const QString& path);
  // Shows a recovered text as the unsaved document it was, under its old name.
  void RestoreDocument(const zephtal::RecoveredDocument& document);
  // Shows the view as settings keep it and keeps every change of it there; settings outlive the
  // window.
  void AttachSettings(ViewSettings* settings);

  zephtal::ui::TextControl* RichEdit1;
  QToolBar* ToolBar1;
  QMenuBar* MainMenu1;
  QMenu* PopupMenu1;  // its items run the Edit menu's commands
  zephtal::ui::FileDialog OpenDialog1;
  zephtal::ui::FileDialog SaveDialog1;
  zephtal::ui::FindDialog* FindDialog1;
  zephtal::ui::ReplaceDialog* ReplaceDialog1;
  zephtal::ui::ImageList ImageList1;

  QMenu* FileMenu;
  QAction* FileNew;
  QAction* FileOpen;
  QAction* FileSave;
  QAction* FileSaveAs;
  QAction* FileNone1;
  QAction* FileExit;
  QMenu* EditMenu;
  QAction* EditUndo;
  QAction* EditNone1;
  QAction* EditCut;
  QAction* EditCopy;
  QAction* EditPaste;
  QAction* EditDelete;
  QAction* EditNone2;
  QAction* EditAll;
  QAction* EditNone3;
  QAction* EditWrap;
  QAction* EditRedo;  // Ctrl+Y, beside the menus
  QMenu* FindMenu;
  QAction* FindDo;
  QAction* FindNext;
  QAction* FindReplace;
  QMenu* ViewMenu;  // between 検索 and 実行
  QAction* ViewPreview;
  QAction* ViewColour;
  QAction* ViewSwitch;  // F6: between the text and the side preview
  QAction* ViewNone1;
  QAction* ViewStatus;
  QMenu* Jikkou;
  QAction* ToHtml;
  QAction* ToNone1;
  QAction* ToCrDelete;
  QAction* ToCharsetMeta;  // 文字コードを明記: the page's head names Shift_JIS
  QMenu* HelpMenu;
  QAction* HelpHelp;
  QAction* HelpNone1;
  QAction* HelpAbout;

  QAction* MigiUndo;
  QAction* MigiNone1;
  QAction* MigiCut;
  QAction* MigiCopy;
  QAction* MigiPaste;
  QAction* MigiDelete;

  // The buttons of the menu items' commands; only Save has one of its own (ToolButton2Click).
  QToolButton* ToolButton4;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  QToolButton* ToolButton3;
  QAction* ToolButton8;
  QToolButton* ToolButton5;
  QToolButton* ToolButton6;
  QToolButton* ToolButton9;
  QAction* ToolButton7;
  QPushButton* Button1;

  QStatusBar* StatusBar1;
  zephtal::ui::Announcer* MessagePanel;  // the status bar's messages, told to a screen reader too
  QLabel* EncodingPanel;                 // the document's encoding
  // Left of the encoding: the caret's place, the lines, the conversion's byte count.
  StatusPanels* StatusPanels1;
  QTimer* RecoveryTimer = nullptr;  // from the last edit to the next write of the recovery file
  SidePreview* SidePreview1;        // the page beside the text (表示 menu)
  MarkupHighlighter* Highlighter1;  // the markup's colours in the text (表示 menu)

 public slots:
  // Handlers are virtual so that a test can see which one a control reaches.
  virtual void FileMenuClick();
  virtual void FileNewClick();
  virtual void FileOpenClick();
  virtual void FileSaveClick();
  virtual void FileSaveAsClick();
  virtual void FileExitClick();
  virtual void FormCloseQuery(bool& CanClose);
  virtual void FormShow();
  virtual void WMDropFiles(const QStringList& paths);

  virtual void EditMenuClick();
  virtual void EditUndoClick();
  virtual void EditRedoClick();
  virtual void EditCutClick();
  virtual void EditCopyClick();
  virtual void EditPasteClick();
  virtual void EditDeleteClick();
  virtual void EditAllClick();
  virtual void EditWrapClick();
  virtual void FindDoClick();
  virtual void FindDialog1Find();
  virtual void FindNextClick();
  virtual void FindReplaceClick();
  virtual void ReplaceDialog1Find();
  virtual void ReplaceDialog1Replace();
  virtual void ReplaceDialog1ReplaceAll();
  virtual void ToCrDeleteClick();
  virtual void ToCharsetMetaClick();
  virtual void ViewPreviewClick();
  virtual void ViewColourClick();
  virtual void ViewSwitchClick();

  virtual void ToHtmlClick();

  virtual void ViewStatusClick();

  virtual void HelpHelpClick();
  virtual void HelpAboutClick();

  virtual void RecoveryTimerTimer();

  void ToolButton2Click();
  void Button1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateComponents();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateFindMenu();
  void CreateViewMenu();
  void CreateRunMenu();
  void CreateHelpMenu();
  void CreatePopupMenu();
  void CreateToolBar();
  void CreateStatusBar();
  void FollowTextState();
  QMenu* AddMenu(const char* name, const QString& caption);
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)(),
                   const QKeySequence& key = {});
  QAction* AddCheckItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)(),
                        const QKeySequence& key = {});
  QAction* AddPopupItem(const char* name, QAction* command);
  QToolButton* AddToolButton(const char* name, QAction* command, const QString& hint, int picture);

  // Document files.
  bool AskToSaveChanges();
  bool SaveDocument(const QString& path);
  void ShowDocument(const QString& text, const QString& name, const zephtal::DocumentFormat& format);
  void BringToFront();
  void RemoveRecovery();

  bool FindForward(const QString& what, bool matchCase, QDialog* dialog);
  void ShowFound(int start, int length);
  void ReplaceRefused();
  void RichEdit1InputCut(qsizetype leftOut);

  zephtal::Engine& engine_;
  zephtal::DocumentFormat documentFormat_;
  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  zephtal::Recovery* recovery_ = nullptr;
  ViewSettings* viewSettings_ = nullptr;
};
