// The result window: its layout, the page it shows as source and as preview, saving the page under
// a suggested .htm name, and the copy commands of its pop-up menu.
#include "zephtalUnit3.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "app_title.h"
#include "busy_cursor.h"
#include "convert.h"
#include "fonts.h"
#include "html_page.h"
#include "page_preview.h"
#include "save_question.h"
#include "sjis.h"

using zephtal::PageFileBytes;
using zephtal::SuggestedHtmlName;
using zephtal::WritePageFile;

namespace ui = zephtal::ui;

namespace {

enum Tab { kSourceTab, kPreviewTab };

const QString kCutNotice = QStringLiteral("変換の制限を超えたため、テキストの一部を変換できませんでした。");

// The page is ASCII and Japanese, which draw the same without text shaping; skipping it lays out
// a page of one long line (line breaks removed) in less than half the time.
QFont SourceFont() {
  QFont font = ui::TextFont();
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QVBoxLayout* PlainColumn(QWidget* parent) {
  auto* column = new QVBoxLayout(parent);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(kAppTitle);
  // The caption is every message box's too; the description tells a screen reader which it is.
  setAccessibleDescription(QStringLiteral("変換結果の HTML"));
  setFont(ui::FormFont());
  resize(480, 400);
  CreatePanels();
  CreateTabs();
  CreateText();
  CreateSaveDialog();
  CreatePopupMenu();
}

void TForm3::CreatePanels() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  PlainColumn(this)->addWidget(Panel1);

  Panel2 = new QFrame(Panel1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(24);

  Button1 = new QPushButton(QStringLiteral("保存して閉じる"), Panel2);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(0, 0, 105, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

  Button2 = new QPushButton(QStringLiteral("閉じる"), Panel2);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(105, 0, 105, 25);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

// At the right end of the button row, so that the source view keeps its place below it.
void TForm3::CreateTabs() {
  TabControl1 = new QTabBar(Panel2);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  TabControl1->addTab(QStringLiteral("ソース"));
  TabControl1->addTab(QStringLiteral("プレビュー"));
  TabControl1->setDrawBase(false);
  TabControl1->setExpanding(false);
  connect(TabControl1, &QTabBar::currentChanged, this, &TForm3::TabControl1Change);

  auto* row = new QHBoxLayout(Panel2);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(TabControl1, 0, Qt::AlignBottom);
}

void TForm3::CreateText() {
  RichEdit1 = new ui::TextControl(Panel1);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAccessibleName(QStringLiteral("HTML ソース"));
  RichEdit1->setFont(SourceFont());
  RichEdit1->setReadOnly(true);
  // A caret and keyboard selection in the read-only page: Ctrl+A and Ctrl+C work from the keyboard,
  // and a screen reader can move through the page line by line.
  RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Tab expansion and CR LF make a page longer than an edit control's 204,800 characters; it is
  // shown whole, as it will be saved.
  RichEdit1->SetMaxLength(zephtal::kResultCapacity);
  RichEdit1->SetScrollBars(ui::ScrollBars::Vertical);
  RichEdit1->SetWordWrap(true);

  CutNotice = new QLabel(kCutNotice, Panel1);
  CutNotice->setObjectName(QStringLiteral("CutNotice"));
  CutNotice->setContentsMargins(4, 2, 4, 2);
  CutNotice->hide();

  QVBoxLayout* column = PlainColumn(Panel1);
  column->addWidget(Panel2);
  column->addWidget(RichEdit1, 1);
  Preview = new PagePreview(Panel1);
  Preview->setObjectName(QStringLiteral("Preview"));
  Preview->setAccessibleName(QStringLiteral("プレビュー"));
  Preview->hide();
  column->addWidget(Preview, 1);
  column->addWidget(CutNotice);
}

void TForm3::CreateSaveDialog() {
  SaveDialog1.kind = ui::FileDialog::Kind::Save;
  SaveDialog1.DefaultExt = QStringLiteral("htm");
  SaveDialog1.Filter = QStringLiteral(
      "HTMLファイル (*.htm *.html)|*.htm; *.html|"
      "テキスト HTMLファイル (*.txt *.htm *.html)|*.txt; *.htm; *.html|"
      "すべて (*.*)|*.*");
  SaveDialog1.OverwritePrompt = true;
}

void TForm3::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm3::PopupMenu);
  MigiCopyF3 = PopupMenu1->addAction(QStringLiteral("コピー(&C)"));
  MigiCopyF3->setObjectName(QStringLiteral("MigiCopyF3"));
  connect(MigiCopyF3, &QAction::triggered, this, &TForm3::MigiCopyF3Click);
  AllCopyF3 = PopupMenu1->addAction(QStringLiteral("すべてコピー(&A)"));
  AllCopyF3->setObjectName(QStringLiteral("AllCopyF3"));
  connect(AllCopyF3, &QAction::triggered, this, &TForm3::AllCopyF3Click);

  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at)); });
}

void TForm3::SetPage(const QByteArray& page, bool textWasCut, const QString& documentName) {
  page_ = page;
  documentName_ = documentName;
  QString text = zephtal::DecodeSjis(page).text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  RichEdit1->SetText(text);
  CutNotice->setVisible(textWasCut);
  previewIsCurrent_ = false;
  Preview->clear();
  TabControl1->setCurrentIndex(kSourceTab);
}

// The window opens on the page's text, not on its first button, so that Ctrl+A and Ctrl+C copy it
// at once, and a screen reader starts reading the page.
void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  (Preview->isVisibleTo(this) ? static_cast<QWidget*>(Preview) : RichEdit1)->setFocus();
}

void TForm3::Button1Click() {
  SaveDialog1.FileName = SuggestedHtmlName(documentName_);
  if (!SaveDialog1.Execute(this)) return;
  const std::optional<zephtal::WriteOptions> options = AskBeforeWriting(this, SaveDialog1.FileName);
  if (!options) return;
  const QString error = WritePageFile(SaveDialog1.FileName, PageFileBytes(page_), *options);
  if (!error.isEmpty()) {
    ui::MessageBox(this, error, kAppTitle, ui::MessageIcon::Error);
    return;
  }
  accept();
}

void TForm3::Button2Click() { reject(); }

void TForm3::MigiCopyF3Click() { RichEdit1->copy(); }

void TForm3::AllCopyF3Click() {
  RichEdit1->selectAll();
  RichEdit1->copy();
}

void TForm3::TabControl1Change() {
  const bool showsPreview = TabControl1->currentIndex() == kPreviewTab;
  if (showsPreview && !previewIsCurrent_) {
    ui::BusyCursor busy;
    Preview->ShowPage(page_, PictureFolder(documentName_));
    previewIsCurrent_ = true;
  }
  RichEdit1->setVisible(!showsPreview);
  Preview->setVisible(showsPreview);
}

void TForm3::PopupMenu() {
  MigiCopyF3->setEnabled(RichEdit1->SelLength() != 0);
  AllCopyF3->setEnabled(true);
}
