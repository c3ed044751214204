// Test helpers for engine texts: repeated pieces, CR LF line ends, byte-exact fixtures, and a
// comparison that reports where two long texts part instead of printing them whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

inline std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A text written in a test with LF line ends, as it goes to the engine from the editor or comes back
// as a page: with CR LF.
inline std::string CrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A file of tests/fixtures, byte for byte.
inline std::string Fixture(const char* name) {
  std::ifstream in(std::string(ZEPHTAL_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline ::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto at =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin();
  return ::testing::AssertionFailure()
         << "lengths " << actual.size() << " and " << expected.size() << ", first difference at byte " << at
         << ": \"" << actual.substr(static_cast<size_t>(at), 40) << "\" instead of \""
         << expected.substr(static_cast<size_t>(at), 40) << "\"";
}
