// Lines as the editor reads a file, in bytes, for the editor and zephtal-convert alike: CR LF, a
// lone CR and LF each end a line, and the last line's end is not part of the text. CR and LF are
// never part of a Shift-JIS or UTF-8 character, so this holds before decoding. No Qt.
#pragma once

#include <string>
#include <string_view>

namespace zephtal {

// bytes with every line end made lineEnd, and the last line's end dropped.
std::string EditorLines(std::string_view bytes, std::string_view lineEnd);

// The 1-based line (lines end at LF) of the first NUL byte in text, or 0 when it holds none.
int LineOfFirstNul(std::string_view text);

}  // namespace zephtal
