// Form3, the result window: the converted HTML, read-only, with save-and-close, close, and a
// pop-up menu that copies; tabs switch between that source and a rendered preview of the page.
// Created once and reused by every conversion.
#pragma once

#include <QDialog>

#include "dialogs.h"
#include "text_control.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class PagePreview;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Shows a conversion's page (Shift-JIS bytes with CR LF line ends) on the source tab. documentName
  // is the source document's name, from which saving suggests the page's name and the preview
  // finds pictures; textWasCut says that a limit of the conversion cut or dropped text.
  void SetPage(const QByteArray& page, bool textWasCut, const QString& documentName);

  QFrame* Panel1;
  QFrame* Panel2;
  QPushButton* Button1;
  QPushButton* Button2;
  QTabBar* TabControl1;  // "ソース", "プレビュー"
  zephtal::ui::TextControl* RichEdit1;
  PagePreview* Preview;
  QLabel* CutNotice;
  zephtal::ui::FileDialog SaveDialog1;
  QMenu* PopupMenu1;
  QAction* MigiCopyF3;
  QAction* AllCopyF3;

 public slots:
  void Button1Click();
  void Button2Click();
  void MigiCopyF3Click();
  void AllCopyF3Click();
  void PopupMenu();
  void TabControl1Change();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreatePanels();
  void CreateTabs();
  void CreateText();
  void CreateSaveDialog();
  void CreatePopupMenu();

  // Saved as the engine wrote it, so the file holds exactly the page that was built.
  QByteArray page_;
  QString documentName_;
  // The preview is built when its tab is first chosen after a conversion, so that a conversion
  // costs no more than its source view.
  bool previewIsCurrent_ = false;
};
