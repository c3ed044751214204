// Line ends as the editor reads them.
#include "editor_lines.h"

#include <algorithm>

namespace zephtal {

std::string EditorLines(std::string_view bytes, std::string_view lineEnd) {
  std::string lines;
  lines.reserve(bytes.size() + bytes.size() / 8);
  size_t pendingEnd = 0;  // line ends read but not yet written: the last one never is
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++pendingEnd;
      continue;
    }
    for (; pendingEnd > 0; --pendingEnd) lines += lineEnd;
    lines += c;
  }
  for (; pendingEnd > 1; --pendingEnd) lines += lineEnd;
  return lines;
}

int LineOfFirstNul(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n')) + 1;
}

}  // namespace zephtal
