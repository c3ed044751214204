// Bounded appends for the engine's fixed buffers. Each buffer's length is tracked beside it,
// so an append never rescans the buffer to find its end.
#pragma once

#include <cstdint>
#include <cstring>

namespace zephtal {

// memcpy for the few bytes of markup, names and short lines, which it copies itself with two
// overlapping moves: a call of the library would cost more than the bytes.
inline void CopyBytes(char* to, const char* from, int n) {
  if (n > 16) {
    std::memcpy(to, from, static_cast<size_t>(n));
  } else if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Appends n bytes of src to buf, which holds len bytes and has room for capacity bytes. Returns
// false, and leaves buf as it was, when they would not fit. No terminator: every buffer's length
// is tracked beside it.
inline bool Append(char* buf, int& len, int capacity, const char* src, int n) {
  if (n > capacity - len) return false;
  CopyBytes(buf + len, src, n);
  len += n;
  return true;
}

template <int N>
inline bool AppendLiteral(char* buf, int& len, int capacity, const char (&text)[N]) {
  return Append(buf, len, capacity, text, N - 1);
}

}  // namespace zephtal
