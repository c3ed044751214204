// Colours the markup in the editor's text as the conversion will read it: each line by the class
// the engine's own classifier gives it (the title, list markers, rules, preformatted blocks,
// alignment markers), and within a line the pictures and links the engine's inline pass would
// make. Classifying the whole text costs a fraction of a millisecond, so it is done again after
// every edit; what is coloured again is the lines that changed and the lines whose class changed
// with them (typing "2." under "1." makes the line above a list item), never every line. The
// colours come from the text's palette, readable on light and dark ones alike.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class QPalette;

namespace zephtal {
class Engine;
namespace ui {
class TextControl;
}
}  // namespace zephtal

struct MarkupColours {
  QColor title;       // the title line, also bold
  QColor marker;      // "・", "･", "1.", and the shade of an indented line's leading space
  QColor rule;        // "-" and "－"
  QColor block;       // the "<" lines of a preformatted block
  QColor blockShade;  // the background of a preformatted block
  QColor align;       // "<R" and "<C"
  QColor picture;     // "<name.gif>"
  QColor link;        // "<text<target>"
  QColor idle;        // a "<" that opens no block, most likely a mistake: the page shows an empty line
};

// Colours that stand out from the palette's base by at least the contrast readable text needs.
MarkupColours ColoursFor(const QPalette& palette);
// The contrast ratio of two colours as readable-text guidelines measure it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

class MarkupHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  // engine classifies (it keeps its last page); text is coloured while enabled.
  MarkupHighlighter(zephtal::ui::TextControl* text, zephtal::Engine& engine);

  bool IsEnabled() const { return document() != nullptr; }
  void SetEnabled(bool enabled);

  // The class letter of each line, as the last classification gave them.
  const QByteArray& Classes() const { return classes_; }
  int LinesColoured() const { return linesColoured_; }  // since the start; for tests and tools

 protected:
  void highlightBlock(const QString& text) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Classify();
  void ColourChangedClasses();
  void ColourTags(const QString& text, const QByteArray& bytes);
  void ShadeBlocks();
  void TakeColours();

  zephtal::ui::TextControl* text_;
  zephtal::Engine& engine_;
  QByteArray classes_;
  bool classified_ = false;
  QVector<QPair<int, int>> shadedRuns_;  // first and last line of each shaded block
  QByteArray input_;                     // the text as classified, kept to reuse its room
  QTextCharFormat title_, marker_, markerShade_, rule_, block_, align_, picture_, link_, idle_;
  QColor blockShade_;
  int linesColoured_ = 0;
};
