// The status bar panels. The byte count is exactly what the conversion command counts: the text
// as it would be handed to the engine.
#include "status_panels.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

#include "convert.h"
#include "html_page.h"
#include "number_text.h"
#include "text_control.h"

using zephtal::ConversionInput;
using zephtal::NumberText;

namespace {

// Columns count characters: a character outside the BMP is one column, not two UTF-16 units.
int ColumnOf(const QTextCursor& cursor) {
  const QString before = cursor.block().text().left(cursor.positionInBlock());
  const auto pairs = std::count_if(before.begin(), before.end(), [](QChar c) { return c.isHighSurrogate(); });
  return static_cast<int>(before.size() - pairs) + 1;
}

const QColor kOverLimitColor(0xc0, 0x00, 0x00);

QLabel* AddPanel(QStatusBar* bar, const char* name) {
  auto* panel = new QLabel(bar);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setContentsMargins(4, 0, 4, 0);
  bar->addPermanentWidget(panel);
  return panel;
}

}  // namespace

QString CaretPanelText(int line, int column) {
  return QStringLiteral("%1 行 %2 桁").arg(NumberText(line), NumberText(column));
}

QString LinesPanelText(int lines) { return QStringLiteral("全 %1 行").arg(NumberText(lines)); }

bool IsOverConversionLimit(qsizetype bytes) { return bytes > zephtal::kMaxInputBytes; }

QString ModifiedPanelText(bool modified) { return modified ? QStringLiteral("変更あり") : QString(); }

QString SizePanelText(qsizetype bytes) {
  QString text = QStringLiteral("%1 / %2 バイト").arg(NumberText(bytes), NumberText(zephtal::kMaxInputBytes));
  if (IsOverConversionLimit(bytes)) text += QStringLiteral("（上限超過）");
  return text;
}

StatusPanels::StatusPanels(zephtal::ui::TextControl* text, QStatusBar* bar) : QObject(bar), text_(text) {
  ModifiedPanel = AddPanel(bar, "ModifiedPanel");
  ModifiedPanel->setToolTip(QStringLiteral("保存していない変更があるかどうか"));
  CaretPanel = AddPanel(bar, "CaretPanel");
  LinesPanel = AddPanel(bar, "LinesPanel");
  SizePanel = AddPanel(bar, "SizePanel");
  SizePanel->setToolTip(
      QStringLiteral("HTML変換できるのは %1 バイトまでです").arg(NumberText(zephtal::kMaxInputBytes)));

  RecountTimer = new QTimer(this);
  RecountTimer->setObjectName(QStringLiteral("RecountTimer"));
  RecountTimer->setSingleShot(true);
  RecountTimer->setInterval(kRecountDelayMs);
  connect(RecountTimer, &QTimer::timeout, this, &StatusPanels::Recount);

  connect(text, &zephtal::ui::TextControl::ModifiedChanged, this, &StatusPanels::ShowModified);
  connect(text, &QPlainTextEdit::cursorPositionChanged, this, &StatusPanels::ShowCaret);
  connect(text, &QPlainTextEdit::blockCountChanged, this, &StatusPanels::ShowLines);
  connect(text->document(), &QTextDocument::contentsChanged, RecountTimer, qOverload<>(&QTimer::start));

  ShowModified(text->Modified());
  ShowCaret();
  ShowLines();
  Recount();
}

void StatusPanels::ShowModified(bool modified) { ModifiedPanel->setText(ModifiedPanelText(modified)); }

void StatusPanels::ShowCaret() {
  const QTextCursor cursor = text_->textCursor();
  CaretPanel->setText(CaretPanelText(cursor.blockNumber() + 1, ColumnOf(cursor)));
}

void StatusPanels::ShowLines() { LinesPanel->setText(LinesPanelText(text_->blockCount())); }

void StatusPanels::Recount() {
  RecountTimer->stop();
  bytes_ = ConversionInput(text_->Text()).size();
  SizePanel->setText(SizePanelText(bytes_));
  // A colour of the palette, not a style sheet: a style sheet would also give the panel the
  // application's font instead of the window's, and the text would jump as it turns red.
  QPalette palette;
  if (IsOverConversionLimit(bytes_)) palette.setColor(QPalette::WindowText, kOverLimitColor);
  SizePanel->setPalette(palette);
}

QString StatusPanels::Sentence() {
  Recount();
  QStringList parts;
  for (const QLabel* panel : {ModifiedPanel, CaretPanel, LinesPanel, SizePanel}) {
    if (!panel->text().isEmpty()) parts << panel->text();
  }
  return parts.join(QStringLiteral("、"));
}
