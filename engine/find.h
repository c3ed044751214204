// Byte searches for the engine's short stretches of text: lines, whose end is most often within
// a few bytes, and the names, targets and link texts of tags.
#pragma once

#include <cstdint>
#include <cstring>

namespace zephtal {

// The words below are read with their lowest byte first.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the byte searches expect little-endian words");

// The 0x80 bit of each byte of word that equals byte, and maybe of some bytes after the first one
// that does: the lowest bit set always marks the first such byte.
inline uint64_t BytesEqualTo(uint64_t word, char byte) {
  const uint64_t v = word ^ (0x0101010101010101u * static_cast<unsigned char>(byte));
  return (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
}

// The first c in the n bytes at p, or nullptr. Up to sixteen bytes are looked at here, a word at a
// time when there are eight or more: a call of the library costs more than that.
inline const char* FindByte(const char* p, int n, char c) {
  if (n < 8) {
    for (int i = 0; i < n; ++i)
      if (p[i] == c) return p + i;
    return nullptr;
  }
  uint64_t word;
  std::memcpy(&word, p, 8);
  if (const uint64_t found = BytesEqualTo(word, c)) return p + __builtin_ctzll(found) / 8;
  if (n >= 16) {
    std::memcpy(&word, p + 8, 8);
    if (const uint64_t found = BytesEqualTo(word, c)) return p + 8 + __builtin_ctzll(found) / 8;
    return static_cast<const char*>(std::memchr(p + 16, c, static_cast<size_t>(n - 16)));
  }
  return static_cast<const char*>(std::memchr(p + 8, c, static_cast<size_t>(n - 8)));
}

}  // namespace zephtal
