// The shapes at a line's ends that give it its letter and that block assembly takes off again: the
// bullet, the item number and the alignment marker. The classifier asks them of a line as typed,
// block assembly of the line as converted, and cuts only what it finds there.
#pragma once

namespace zephtal {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes of a bullet that begins the length bytes at line: 2 for "・", 1 for the half-width
// "･", 0 for none.
inline int BulletLength(const char* line, int length) {
  if (length >= 2 && line[0] == '\x81' && line[1] == '\x45') return 2;
  return length >= 1 && line[0] == '\xA5' ? 1 : 0;
}

// The bytes of an item number, one or two digits and a ".", that begins the length bytes at line;
// 0 for none.
inline int ItemNumberLength(const char* line, int length) {
  if (length < 2 || !IsDigit(line[0])) return 0;
  if (line[1] == '.') return 2;
  return length >= 3 && IsDigit(line[1]) && line[2] == '.' ? 3 : 0;
}

// Whether the length bytes at line end in the marker "<" and letter ('R' or 'C').
inline bool EndsInMarker(const char* line, int length, char letter) {
  return length >= 2 && line[length - 2] == '<' && line[length - 1] == letter;
}

}  // namespace zephtal
