// Bounded appends for the engine's fixed buffers. Each buffer's length is tracked beside it,
// so an append never rescans the buffer to find its end.
#pragma once

#include <cstring>

namespace zephtal {

// Appends n bytes of src to buf, which holds len bytes and has room for capacity bytes and a
// terminator. Returns false, and leaves buf as it was, when they would not fit.
inline bool Append(char* buf, int& len, int capacity, const char* src, int n) {
  if (n > capacity - len) return false;
  std::memcpy(buf + len, src, static_cast<size_t>(n));
  len += n;
  buf[len] = '\0';
  return true;
}

template <int N>
inline bool AppendLiteral(char* buf, int& len, int capacity, const char (&text)[N]) {
  return Append(buf, len, capacity, text, N - 1);
}

}  // namespace zephtal
