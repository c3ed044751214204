// Line ends as the editor reads them, which zephtal-convert shares, and the line of a NUL byte.
#include <gtest/gtest.h>

#include <string>

#include "editor_lines.h"

namespace {

struct LinesCase {
  const char* name;
  std::string file;
  std::string lines;  // joined with "|" to make the line ends visible
};

TEST(EditorLines, EveryLineEndReadsAsOne) {
  const LinesCase cases[] = {
      {"CR LF", "a\r\nb\r\n", "a|b"},
      {"LF", "a\nb\n", "a|b"},
      {"lone CR", "a\rb\rc", "a|b|c"},
      {"mixed", "a\r\nb\rc\nd", "a|b|c|d"},
      {"CR CR LF is a blank line", "a\r\r\nb", "a||b"},
      {"LF CR is two line ends", "a\n\rb", "a||b"},
      {"only the last line end is dropped", "a\r\n\r\n\r\n", "a||"},
      {"a lone line end is the empty text", "\r\n", ""},
      {"empty", "", ""},
      {"Shift-JIS trail bytes are never line ends", "\x95\x5C\r\n\x83\x41", "\x95\x5C|\x83\x41"},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(zephtal::EditorLines(c.file, "|"), c.lines) << c.name;
  }
  EXPECT_EQ(zephtal::EditorLines("a\rb\n", "\r\n"), "a\r\nb");
}

TEST(EditorLines, TheLineOfTheFirstNul) {
  EXPECT_EQ(zephtal::LineOfFirstNul("no NUL\r\nhere"), 0);
  EXPECT_EQ(zephtal::LineOfFirstNul(std::string("\0a", 2)), 1);
  EXPECT_EQ(zephtal::LineOfFirstNul(std::string("a\r\nb\r\nc\0d\0", 10)), 3);
}

}  // namespace
