// The side preview: the pane and its splitter, the pause before an update, the page made on the
// pane's thread, and the caret followed on the page.
#include "side_preview.h"

#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

#include "convert.h"
#include "html_page.h"
#include "page_preview.h"
#include "text_control.h"

// A page made away from the window's thread: its document, or the reason the text was refused.
struct SidePreview::Page {
  QString text;
  int keepLineBreaks = 1;
  int tabWidth = 4;
  QString pictureFolder;
  QFont font;
  zephtal::Engine* engine = nullptr;

  bool MakesTheSamePageAs(const Page& other) const {
    return text == other.text && keepLineBreaks == other.keepLineBreaks && tabWidth == other.tabWidth &&
           pictureFolder == other.pictureFolder && font == other.font;
  }

  std::unique_ptr<PageDocument> document;
  QVector<LinePlace> lines;
  QString refusal;
};

namespace {

// The page's place of the line: how far down the page its text starts and ends.
QPair<qreal, qreal> LineSpan(const QTextDocument& document, const LinePlace& place) {
  const QTextBlock block = document.findBlockByNumber(place.block);
  if (!block.isValid()) return {0, 0};
  const QRectF area = document.documentLayout()->blockBoundingRect(block);
  const QTextLine line = block.layout()->lineForTextPosition(place.offset);
  if (!line.isValid()) return {area.top(), area.bottom()};
  return {area.top() + line.y(), area.top() + line.y() + line.height()};
}

}  // namespace

SidePreview::SidePreview(QMainWindow* window, zephtal::ui::TextControl* text, const zephtal::Engine& settings,
                         std::function<QString()> documentName)
    : QObject(window),
      window_(window),
      text_(text),
      settings_(settings),
      documentName_(std::move(documentName)) {
  worker_.setMaxThreadCount(1);
  PauseTimer = new QTimer(this);
  PauseTimer->setObjectName(QStringLiteral("PauseTimer"));
  PauseTimer->setSingleShot(true);
  PauseTimer->setInterval(kPauseMs);
  connect(PauseTimer, &QTimer::timeout, this, &SidePreview::Refresh);
  connect(text->document(), &QTextDocument::contentsChanged, this, [this] {
    if (IsShown()) PauseTimer->start();
  });
  connect(text, &QPlainTextEdit::cursorPositionChanged, this, &SidePreview::CaretMoved);
}

SidePreview::~SidePreview() { worker_.waitForDone(); }

// The text converted and its page built, as the conversion command converts it. With the line
// breaks removed the page has no lines of its own: the places come from the page with them kept,
// whose blocks are the same (only white space that Qt drops tells the two apart).
void SidePreview::MakePage(Page& page, QThread* windowThread) {
  const QByteArray input = zephtal::ConversionInput(page.text);
  page.refusal = zephtal::InputRefusal(input);
  if (!page.refusal.isEmpty()) return;
  zephtal::Engine& engine = *page.engine;
  engine.TabWidth = page.tabWidth;
  engine.KeepLineBreaks = page.keepLineBreaks;
  engine.ConvertText(input.constData());
  const bool keeps = page.keepLineBreaks == 1;
  BuiltPage built =
      BuildPage(QByteArray(engine.Result(), engine.ResultLength()), page.pictureFolder, page.font, keeps);
  if (!keeps) {
    engine.KeepLineBreaks = 1;
    engine.ConvertText(input.constData());
    built.lines =
        BuildPage(QByteArray(engine.Result(), engine.ResultLength()), page.pictureFolder, page.font, true)
            .lines;
  }
  page.document = std::move(built.document);
  page.lines = std::move(built.lines);
  page.document->moveToThread(windowThread);
}

bool SidePreview::IsShown() const { return Preview1 && !Preview1->isHidden(); }

void SidePreview::SetShown(bool shown, const QByteArray& splitterState) {
  if (shown == IsShown()) return;
  if (!shown) {
    PauseTimer->stop();
    Preview1->hide();
    return;
  }
  if (!Splitter1) Build(splitterState);
  // Shown at once with the page as it is, not after a pause. The page goes in first and the pane
  // takes its width at once, so that the page is laid out once; a page still being made when the
  // pane was hidden is dropped. A text unchanged since then keeps its page.
  worker_.waitForDone();
  working_ = false;
  again_ = false;
  ++generation_;
  auto page = Job();
  if (!shownInput_ || !page->MakesTheSamePageAs(*shownInput_)) {
    MakePage(*page, thread());
    Take(page);
  }
  Preview1->show();
  Splitter1->refresh();
  FollowCaret();
  emit Updated();
}

QByteArray SidePreview::SplitterState() const { return Splitter1 ? Splitter1->saveState() : QByteArray(); }

// The text moves into a splitter with the pane; the window widens so that the text keeps its room.
void SidePreview::Build(const QByteArray& splitterState) {
  engine_ = std::make_unique<zephtal::Engine>();
  const bool focused = text_->hasFocus();
  const int width = window_->width();
  window_->takeCentralWidget();
  Splitter1 = new QSplitter(Qt::Horizontal, window_);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(text_);
  Preview1 = new PagePreview(Splitter1);
  Preview1->setObjectName(QStringLiteral("Preview1"));
  Preview1->setAccessibleName(QStringLiteral("プレビュー"));
  Splitter1->addWidget(Preview1);
  window_->setCentralWidget(Splitter1);
  connect(Splitter1, &QSplitter::splitterMoved, this, &SidePreview::SplitterMoved);
  // Widened as far as the screen has room: a window wider than the screen hides the pane's side.
  const int frame = window_->frameGeometry().width() - width;
  const int room = window_->screen()->availableGeometry().width() - frame;
  if (!window_->isMaximized() && !window_->isFullScreen())
    window_->resize(std::max(width, std::min(width * 2, room)), window_->height());
  if (splitterState.isEmpty() || !Splitter1->restoreState(splitterState)) Splitter1->setSizes({width, width});
  // Laid out now, not when the window next handles its events: the caret's line is put in view
  // by the pane's size.
  Splitter1->show();
  window_->layout()->activate();
  if (focused) text_->setFocus();
}

std::shared_ptr<SidePreview::Page> SidePreview::Job() const {
  auto page = std::make_shared<Page>();
  page->text = text_->Text();
  page->keepLineBreaks = settings_.KeepLineBreaks;
  page->tabWidth = settings_.TabWidth;
  page->pictureFolder = PictureFolder(documentName_());
  page->font = Preview1->font();
  page->engine = engine_.get();
  return page;
}

void SidePreview::Refresh() {
  if (!IsShown()) return;
  if (working_) {
    again_ = true;
    return;
  }
  working_ = true;
  std::shared_ptr<Page> page = Job();
  QThread* windowThread = thread();
  const int generation = generation_;
  worker_.start([this, page, windowThread, generation] {
    MakePage(*page, windowThread);
    QMetaObject::invokeMethod(
        this,
        [this, page, generation] {
          if (generation == generation_) Show(page);
        },
        Qt::QueuedConnection);
  });
}

void SidePreview::Show(const std::shared_ptr<Page>& page) {
  working_ = false;
  Take(page);
  FollowCaret();
  emit Updated();
  if (again_) {
    again_ = false;
    Refresh();
  }
}

// A refused text shows why in the pane, as the conversion command would say it.
void SidePreview::Take(const std::shared_ptr<Page>& page) {
  shownInput_ = page;
  if (page->refusal.isEmpty()) {
    Preview1->UpdatePage(std::move(page->document));
    lines_ = page->lines;
  } else {
    auto message = std::make_unique<PageDocument>(QString());
    message->setPlainText(page->refusal);
    Preview1->UpdatePage(std::move(message));
    lines_.clear();
  }
}

void SidePreview::CaretMoved() {
  const int line = text_->textCursor().blockNumber();
  if (line == caretLine_) return;
  caretLine_ = line;
  FollowCaret();
}

// Out of view, the line goes a third of the way down, so that what leads to it shows too.
void SidePreview::FollowCaret() {
  if (!IsShown()) return;
  QScrollBar* bar = Preview1->verticalScrollBar();
  int k = std::min(text_->textCursor().blockNumber(), static_cast<int>(lines_.size()) - 1);
  while (k > 0 && lines_[k].block < 0) --k;
  if (k <= 0) {
    bar->setValue(0);
    return;
  }
  const auto [top, bottom] = LineSpan(*Preview1->document(), lines_[k]);
  const int view = Preview1->viewport()->height();
  if (top >= bar->value() && bottom <= bar->value() + view) return;
  bar->setValue(static_cast<int>(top) - view / 3);
}
