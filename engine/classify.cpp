// Line classification: reads TextBuf line by line and gives every line one class letter in
// LineClasses (letter k for line k, NUL after the last). The text itself is not changed.
// The letters carry every decision about the page's block structure; later passes read them.
#include <cstring>

#include "convert.h"

namespace zephtal {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Engine::ClassifyLines() {
  int k = 0;
  for (int offset = 0, n; (n = ReadLine(offset)) != 0; offset += n) ClassifyLine(k++);
  const int lines = k;
  lineCount_ = lines;
  // Line 0 is the title whatever it holds; an empty text has no lines and no title.
  if (lines > 0) SetClass(0, LineClass::Title);
  LineClasses[lines] = '\0';

  // Pair the "<" lines from the bottom up: a lone opener at the end becomes a bare line feed,
  // and everything between an opener and its closer is preformatted body.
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
      default:
        if (inside) SetClass(i, LineClass::PreBody);
    }
  }

  // A "1." item with no "2." under it is no list.
  for (int i = 0; i < lines; ++i)
    if (ClassOf(i) == LineClass::NumberFirst && ClassOf(i + 1) != LineClass::NumberNext)
      SetClass(i, LineClass::Plain);
}

void Engine::ClassifyLine(int k) {
  const char* line = LineBuf;
  const int n = lineLen_;
  auto set = [&](LineClass c) { SetClass(k, c); };

  if (n == 1) return set(LineClass::Blank);

  if (n == 2 && line[0] == '<' && line[1] == '\n') {
    // "<" lines alternate between opening and closing from line 1 on.
    for (int i = k - 1; i >= 1; --i) {
      if (ClassOf(i) == LineClass::PreOpen) return set(LineClass::PreClose);
      if (ClassOf(i) == LineClass::PreClose) break;
    }
    return set(LineClass::PreOpen);
  }

  if ((n == 2 && std::memcmp(line, "-\n", 2) == 0) || (n == 3 && std::memcmp(line, "\x81\x7C\n", 3) == 0))
    return set(LineClass::Rule);

  if (line[0] == ' ') {
    // The last byte (the line feed, or the last byte of a piece) is not looked at.
    int i = 1;
    while (i < n - 1 && line[i] == ' ') ++i;
    if (i >= n - 1) return set(LineClass::Blank);
    if (line[1] != ' ') return set(LineClass::Indented);
  }

  if ((static_cast<unsigned char>(line[0]) == 0x81 && static_cast<unsigned char>(line[1]) == 0x45) ||
      static_cast<unsigned char>(line[0]) == 0xA5)
    return set(LineClass::Bullet);

  // "." is below 0x40, so a plain byte search never finds it inside a double-byte character.
  const char* dot = static_cast<const char*>(std::memchr(line, '.', static_cast<size_t>(n)));
  const int p = dot ? static_cast<int>(dot - line) : -1;
  if ((p == 1 && IsDigit(line[0])) || (p == 2 && IsDigit(line[0]) && IsDigit(line[1]))) {
    const int v = p == 1 ? line[0] - '0' : (line[0] - '0') * 10 + (line[1] - '0');
    if (v == 1) return set(LineClass::NumberFirst);
    if (k >= 2) {
      // Count the items above this one back to the list's first item.
      int c = 1;
      for (int i = k - 1; i >= 1; --i) {
        if (ClassOf(i) == LineClass::NumberNext) {
          ++c;
          continue;
        }
        if (ClassOf(i) == LineClass::NumberFirst && ++c == v) return set(LineClass::NumberNext);
        break;
      }
    }
  }

  if (n >= 3 && line[n - 3] == '<') {
    if (line[n - 2] == 'R') return set(LineClass::AlignRight);
    if (line[n - 2] == 'C') return set(LineClass::AlignCenter);
  }
  set(LineClass::Plain);
}

}  // namespace zephtal
