// Byte searches for the engine's short stretches of text: lines, whose end is most often within
// a few bytes, and the names, targets and link texts of tags.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace zephtal {

// The words below are read with their lowest byte first.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the byte searches expect little-endian words");

// The 0x80 bit of each byte of word that equals byte, and maybe of some bytes after the first one
// that does: the lowest bit set always marks the first such byte.
inline uint64_t BytesEqualTo(uint64_t word, char byte) {
  const uint64_t v = word ^ (0x0101010101010101u * static_cast<unsigned char>(byte));
  return (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
}

#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
// Masks of the sixteen bytes from p, bit i for byte i: the bytes whose top bit is set, or the
// bytes equal to c. Every text the engine searches lies in one of its buffers, which go on far past
// the longest text: sixteen bytes can be read from anywhere in a text, and each caller keeps the
// bits of its own bytes.
inline unsigned TopBits16(const char* p) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}
inline unsigned BytesEqualTo16(const char* p, char c) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
// The bits of the first n of sixteen bytes, n from 0 to 16.
inline unsigned FirstBits(int n) { return (1u << n) - 1; }
#endif

// The first c in the n bytes at p, or nullptr. Up to sixteen bytes are looked at here, with one
// compare where the compiler targets SSE2, else a word at a time when there are eight or more: a
// call of the library costs more than that.
inline const char* FindByte(const char* p, int n, char c) {
#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
  const unsigned found = BytesEqualTo16(p, c) & FirstBits(n < 16 ? n : 16);
  if (found != 0) return p + __builtin_ctz(found);
  return n > 16 ? static_cast<const char*>(std::memchr(p + 16, c, static_cast<size_t>(n - 16))) : nullptr;
#else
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
#endif
}

}  // namespace zephtal
