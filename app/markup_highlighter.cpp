// The markup's colours: the classes of the lines from the engine, each line coloured by its class,
// the pictures and links within it by the engine's own cut into segments, and the preformatted
// blocks shaded across the text's whole width.
#include "markup_highlighter.h"

#include <QEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

#include "convert.h"
#include "html_page.h"
#include "text_control.h"

using zephtal::LineClass;
using zephtal::SegmentKind;

namespace {

// The contrast readable text needs against its background.
constexpr double kReadable = 4.5;

// A line's bytes as the conversion reads them, kept with its block while the block is unchanged.
class LineBytes : public QTextBlockUserData {
 public:
  int revision = -1;
  QByteArray bytes;
};

// The engine reads a longer line in pieces, each with a class of its own. Classified by its first
// piece, a line keeps one class, and every later line keeps its own.
constexpr int kLongestLine = zephtal::kLineLimit - 1;

const QByteArray& BytesOf(QTextBlock block) {
  auto* line = dynamic_cast<LineBytes*>(block.userData());
  if (!line) {
    line = new LineBytes;
    block.setUserData(line);
  }
  if (line->revision != block.revision()) {
    line->bytes = zephtal::ConversionInput(block.text());
    if (line->bytes.size() > kLongestLine) line->bytes.truncate(kLongestLine);
    line->revision = block.revision();
  }
  return line->bytes;
}

double Luminance(const QColor& colour) {
  auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The colour of the hue nearest the middle grey that still reads on base: darker on a light
// base, lighter on a dark one.
QColor Readable(double hue, double saturation, const QColor& base) {
  const bool dark = base.lightnessF() < 0.5;
  for (int step = 0; step <= 50; ++step) {
    const double lightness = dark ? 0.5 + step * 0.01 : 0.5 - step * 0.01;
    const QColor colour = QColor::fromHslF(hue, saturation, lightness);
    if (ContrastRatio(colour, base) >= kReadable) return colour;
  }
  return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                          from.greenF() + (to.greenF() - from.greenF()) * share,
                          from.blueF() + (to.blueF() - from.blueF()) * share);
}

QTextCharFormat Foreground(const QColor& colour) {
  QTextCharFormat format;
  format.setForeground(colour);
  return format;
}

// The body lines whose text the inline pass converts: not the title, not a preformatted line.
bool HoldsTags(LineClass c) {
  return c != LineClass::Title && c != LineClass::PreBody && c != static_cast<LineClass>('\0');
}

bool InBlock(char c) {
  const auto line = static_cast<LineClass>(c);
  return line == LineClass::PreOpen || line == LineClass::PreBody || line == LineClass::PreClose;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

MarkupColours ColoursFor(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  MarkupColours colours;
  colours.title = Readable(0.62, 0.7, base);
  colours.marker = Readable(0.07, 0.8, base);
  colours.rule = Readable(0, 0, base);
  colours.block = Readable(0.76, 0.6, base);
  colours.blockShade = Mix(base, palette.color(QPalette::Text), 0.08);
  colours.align = Readable(0.88, 0.7, base);
  colours.picture = Readable(0.33, 0.7, base);
  colours.link = Readable(0.5, 0.8, base);
  colours.idle = Readable(0.0, 0.75, base);
  return colours;
}

MarkupHighlighter::MarkupHighlighter(zephtal::ui::TextControl* text, zephtal::Engine& engine)
    : QSyntaxHighlighter(static_cast<QObject*>(text)), text_(text), engine_(engine) {
  TakeColours();
  text->installEventFilter(this);
  SetEnabled(true);
}

// Qt colours the lines an edit changed from its own handler of the change; the lines whose class
// the edit changed elsewhere are coloured right after it, by a handler connected after Qt's.
void MarkupHighlighter::SetEnabled(bool enabled) {
  QTextDocument* text = text_->document();
  disconnect(text, &QTextDocument::contentsChange, this, nullptr);
  if (!enabled) {
    setDocument(nullptr);
    shadedRuns_.clear();
    text_->setExtraSelections({});
    return;
  }
  classified_ = false;
  connect(text, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    if (removed != 0 || added != 0) classified_ = false;
  });
  setDocument(text);
  connect(text, &QTextDocument::contentsChange, this, &MarkupHighlighter::ColourChangedClasses);
  ShadeBlocks();
}

void MarkupHighlighter::Classify() {
  if (classified_) return;
  input_.clear();
  for (QTextBlock block = document()->begin(); block.isValid() && input_.size() <= zephtal::kMaxInputBytes;
       block = block.next()) {
    if (block.blockNumber() > 0) input_ += '\n';
    input_ += BytesOf(block);
  }
  engine_.ClassifyOnly(input_.constData());
  classes_.resize(engine_.LineCount());
  for (int k = 0; k < classes_.size(); ++k) classes_[k] = static_cast<char>(engine_.ClassOfLine(k));
  classified_ = true;
}

void MarkupHighlighter::ColourChangedClasses() {
  if (!document()) return;
  Classify();
  int k = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++k) {
    const int state = k < classes_.size() ? classes_[k] : 0;
    if (block.userState() != -1 && block.userState() != state) rehighlightBlock(block);
  }
  ShadeBlocks();
}

void MarkupHighlighter::highlightBlock(const QString& text) {
  Classify();
  ++linesColoured_;
  const int k = currentBlock().blockNumber();
  const char letter = k < classes_.size() ? classes_[k] : '\0';
  setCurrentBlockState(letter);
  const int length = static_cast<int>(text.size());
  switch (static_cast<LineClass>(letter)) {
    case LineClass::Title:
      setFormat(0, length, title_);
      return;
    case LineClass::Bullet:
      setFormat(0, 1, marker_);
      break;
    case LineClass::NumberFirst:
    case LineClass::NumberNext:
      setFormat(0, static_cast<int>(text.indexOf(u'.')) + 1, marker_);
      break;
    case LineClass::Indented:
      setFormat(0, 1, markerShade_);
      break;
    case LineClass::Rule:
      setFormat(0, length, rule_);
      break;
    case LineClass::PreOpen:
    case LineClass::PreClose:
      setFormat(0, length, block_);
      break;
    case LineClass::LineFeedOnly:
      setFormat(0, length, idle_);
      break;
    case LineClass::AlignRight:
    case LineClass::AlignCenter:
      setFormat(length - 2, 2, align_);
      break;
    default:
      break;
  }
  if (HoldsTags(static_cast<LineClass>(letter)) && text.contains(u'<'))
    ColourTags(text, BytesOf(currentBlock()));
}

// The engine cuts the line's bytes; a picture or a link runs from a "<" to a ">", both single bytes
// and single characters, so the n-th of them in the bytes is the n-th in the text.
void MarkupHighlighter::ColourTags(const QString& text, const QByteArray& bytes) {
  QVector<int> opens, closes;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == u'<') opens << i;
    if (text[i] == u'>') closes << i;
  }
  int opensBefore = 0, closesBefore = 0;
  for (int at = 0; at < bytes.size();) {
    SegmentKind kind;
    const int length = engine_.NextSegment(bytes.constData() + at, static_cast<int>(bytes.size()) - at, kind);
    if (length <= 0) break;
    const QByteArray segment = bytes.mid(at, length);
    const int segmentCloses = static_cast<int>(segment.count('>'));
    if (kind != SegmentKind::Text && opensBefore < opens.size()) {
      const int lastClose = closesBefore + segmentCloses - 1;
      const int from = opens[opensBefore];
      const int to = lastClose < closes.size() ? closes[lastClose] : static_cast<int>(text.size()) - 1;
      setFormat(from, to + 1 - from, kind == SegmentKind::Picture ? picture_ : link_);
    }
    opensBefore += static_cast<int>(segment.count('<'));
    closesBefore += segmentCloses;
    at += length;
  }
}

// One shade for each run of preformatted lines, across the text's width also where a line is
// shorter or empty, which a character's background would leave out. The shades follow the text
// as it is edited; they are made again only when the runs change.
void MarkupHighlighter::ShadeBlocks() {
  Classify();
  QVector<QPair<int, int>> runs;
  for (int k = 0; k < classes_.size(); ++k) {
    if (!InBlock(classes_[k])) continue;
    const int first = k;
    while (k + 1 < classes_.size() && InBlock(classes_[k + 1])) ++k;
    runs.append({first, k});
  }
  if (runs == shadedRuns_) return;
  shadedRuns_ = runs;
  QList<QTextEdit::ExtraSelection> shades;
  for (const auto& [first, last] : runs) {
    QTextEdit::ExtraSelection shade;
    shade.format.setBackground(blockShade_);
    shade.format.setProperty(QTextFormat::FullWidthSelection, true);
    const QTextBlock end = document()->findBlockByNumber(last);
    shade.cursor = QTextCursor(document()->findBlockByNumber(first));
    shade.cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    shades << shade;
  }
  text_->setExtraSelections(shades);
}

void MarkupHighlighter::TakeColours() {
  const MarkupColours colours = ColoursFor(text_->palette());
  title_ = Foreground(colours.title);
  title_.setFontWeight(QFont::Bold);
  marker_ = Foreground(colours.marker);
  QColor shade = colours.marker;
  shade.setAlphaF(0.35);
  markerShade_.setBackground(shade);
  rule_ = Foreground(colours.rule);
  block_ = Foreground(colours.block);
  align_ = Foreground(colours.align);
  picture_ = Foreground(colours.picture);
  link_ = Foreground(colours.link);
  idle_ = Foreground(colours.idle);
  blockShade_ = colours.blockShade;
}

// Another palette (a dark theme switched on) takes colours of its own.
bool MarkupHighlighter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::PaletteChange) {
    TakeColours();
    if (IsEnabled()) {
      rehighlight();
      shadedRuns_.clear();
      ShadeBlocks();
    }
  }
  return QSyntaxHighlighter::eventFilter(watched, event);
}
