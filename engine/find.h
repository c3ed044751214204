// The byte search for the short texts of tags: names, targets, link texts, and the stretch of a
// line before the ">" of a tag.
#pragma once

#include <cstring>

namespace zephtal {

// The first c in the n bytes at p, or nullptr. The texts are mostly a few bytes long, and there a
// plain look costs less than the library call; a longer one goes to memchr after 8 bytes.
inline const char* FindByte(const char* p, int n, char c) {
  const int near = n < 8 ? n : 8;
  for (int i = 0; i < near; ++i)
    if (p[i] == c) return p + i;
  return n > near ? static_cast<const char*>(std::memchr(p + near, c, static_cast<size_t>(n - near)))
                  : nullptr;
}

}  // namespace zephtal
