// Test helper: writes Japanese test texts readably in UTF-8 and hands the engine Shift-JIS bytes.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

inline std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = &out[0];
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("not encodable in CP932: " + utf8);
  out.resize(out.size() - outLeft);
  return out;
}
