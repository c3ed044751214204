// Where a line of TextBuf ends, as the line reader cuts it, found without copying the line.
#pragma once

#include <cstring>

#include "find.h"
#include "passes.h"

namespace zephtal {

// A byte outside both the lead and the trail ranges is a character by itself, so a character
// always begins right after it.
inline bool EndsACharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x40 || byte == 0x7F || byte > 0xFC;
}

// Where the line reader cuts a text line that has no LF within the limit: after kLineLimit bytes,
// or one more when a double-byte character begins at the last of them. Walking the characters
// from the nearest sure character start before the limit gives the same answer as walking them
// from the start of the line.
inline int PieceLength(const char* text) {
  int length = kLineLimit;
  while (length > 0 && !EndsACharacter(text[length - 1])) --length;
  while (length < kLineLimit) length += IsLeadByte(text + length) ? 2 : 1;
  return length;
}

// The number of bytes the line reader consumes at text; rest is the number of bytes from text to
// the terminator. An LF is never the second byte of a double-byte character, so only a line cut
// at the limit needs its characters looked at.
inline int LineLength(const char* text, int rest) {
  const int window = rest < kLineLimit ? rest : kLineLimit;
  const char* lf = FindByte(text, window, '\n');
  if (lf) return static_cast<int>(lf - text) + 1;
  return rest <= kLineLimit ? rest : PieceLength(text);
}

}  // namespace zephtal
