// Line classification: reads TextBuf line by line and gives every line one class letter in
// LineClasses (letter k for line k, NUL after the last). The text itself is not changed.
// The letters carry every decision about the page's block structure; later passes read them.
#include <cstring>

#include "lines.h"
#include "passes.h"
#include "shapes.h"

namespace zephtal {

namespace {

// The number of an item that begins with one or two digits and the line's first "."; 0 for
// any other line (an item "0." can continue no list either).
int ItemNumber(const char* line, int n) {
  switch (ItemNumberLength(line, n)) {
    case 2:
      return line[0] - '0';
    case 3:
      return (line[0] - '0') * 10 + (line[1] - '0');
    default:
      return 0;
  }
}

}  // namespace

void Passes::ClassifyLines() { ClassifyText(TextBuf, textLen_); }

// The lines are classified where they stand in the text: copying each into LineBuf first would
// only cost time.
void Passes::ClassifyText(const char* text, int length) {
  int k = 0;
  for (int offset = 0; offset < length; ++k) {
    const int n = LineLength(text + offset, length - offset);
    if (k <= kPageLines) lineLengths_[k] = static_cast<uint16_t>(n);
    SetClass(k, ClassifyLine(k, text + offset, n));
    offset += n;
  }
  const int lines = k;
  lineCount_ = lines;
  // Line 0 is the title whatever it holds; an empty text has no lines and no title.
  if (lines > 0) SetClass(0, LineClass::Title);
  LineClasses[lines] = '\0';

  // From the bottom up, pair the "<" lines: a lone opener at the end becomes a bare line feed,
  // and everything between an opener and its closer is preformatted body. A "1." item with no
  // "2." under it is no list; the line under it is final when it is looked at.
  bool inside = false;
  for (int i = lines - 1; i >= 1; --i) {
    switch (ClassOf(i)) {
      case LineClass::PreClose:
        inside = true;
        break;
      case LineClass::PreOpen:
        if (inside)
          inside = false;
        else
          SetClass(i, LineClass::LineFeedOnly);
        break;
      case LineClass::NumberFirst:
        if (inside)
          SetClass(i, LineClass::PreBody);
        else if (ClassOf(i + 1) != LineClass::NumberNext)
          SetClass(i, LineClass::Plain);
        break;
      default:
        if (inside) SetClass(i, LineClass::PreBody);
    }
  }
}

// The class of line k, whose n bytes (its line feed included, when it has one) begin at line.
// Only those n bytes are looked at: the text goes on after them.
inline LineClass Passes::ClassifyLine(int k, const char* line, int n) const {
  if (n == 1) return LineClass::Blank;

  if (n == 2 && line[0] == '<' && line[1] == '\n') {
    // "<" lines alternate between opening and closing from line 1 on.
    for (int i = k - 1; i >= 1; --i) {
      if (ClassOf(i) == LineClass::PreOpen) return LineClass::PreClose;
      if (ClassOf(i) == LineClass::PreClose) break;
    }
    return LineClass::PreOpen;
  }

  if ((n == 2 && std::memcmp(line, "-\n", 2) == 0) || (n == 3 && std::memcmp(line, "\x81\x7C\n", 3) == 0))
    return LineClass::Rule;

  if (line[0] == ' ') {
    // The last byte (the line feed, or the last byte of a piece) is not looked at.
    int i = 1;
    while (i < n - 1 && line[i] == ' ') ++i;
    if (i >= n - 1) return LineClass::Blank;
    if (line[1] != ' ') return LineClass::Indented;
  }

  if (BulletLength(line, n) > 0) return LineClass::Bullet;

  if (const int v = ItemNumber(line, n); v != 0) {
    if (v == 1) return LineClass::NumberFirst;
    if (k >= 2) {
      // Count the items above this one back to the list's first item.
      int c = 1;
      for (int i = k - 1; i >= 1; --i) {
        if (ClassOf(i) == LineClass::NumberNext) {
          ++c;
          continue;
        }
        if (ClassOf(i) == LineClass::NumberFirst && ++c == v) return LineClass::NumberNext;
        break;
      }
    }
  }

  if (n >= 3 && line[n - 3] == '<') {
    if (line[n - 2] == 'R') return LineClass::AlignRight;
    if (line[n - 2] == 'C') return LineClass::AlignCenter;
  }
  return LineClass::Plain;
}

}  // namespace zephtal

namespace zephtal {

// The classes without the rest of a conversion. The text is stripped into OutBuf, which only a
// conversion reads, so that TextBuf keeps the last page.
void Passes::ClassifyOnly(const char* text) {
  std::memset(LineClasses, 0, static_cast<size_t>(lineCount_) + 1);
  const int length = static_cast<int>(strnlen(text, kMaxInputBytes));
  ClassifyText(OutBuf, StripCR(OutBuf, text, length));
}

}  // namespace zephtal
