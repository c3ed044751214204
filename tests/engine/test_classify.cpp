// Line classification: one letter per line, with the pairing of "<" lines, numbered-list
// counting, alignment markers, blank and indented lines and bullets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "passes.h"
#include "sjis.h"

using zephtal::Passes;

namespace {

// Lines are given without line ends (UTF-8, converted to Shift-JIS); returns the letters.
std::string Classify(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets an LF as well, so an empty string in a case is a blank line of its own and
  // still earns a letter.
  for (const auto& line : lines) text += Sjis(line) + "\n";
  auto e = std::make_unique<Passes>();
  e->LoadText(text.c_str());
  e->ClassifyLines();
  // The letters are copied into the returned string, up to their terminating zero, before e is
  // destroyed; a bare pointer to them would outlive its owner.
  return e->LineClasses;
}

// The letters stand in the order of the lines, so the title's T comes first and position i answers
// for lines[i].
struct Case {
  const char* name;
  std::vector<std::string> lines;
  const char* letters;
};

TEST(ClassifyLines, GivesEachLineItsLetter) {
  // A letter can depend on later lines. In the ten-line case the "<" at index 2 becomes S because
  // the one at index 5 closes it as E, while the third, at index 8, has no partner and gets 0.
  // Likewise "1. a" is 1 only if a 2 follows directly: before "3. c" or a blank line it falls back
  // to N.
  const Case cases[] = {
      {"title is T whatever it holds", {"<", "x"}, "TN"},
      {"first < from line 1 opens", {"t", "<", "a", "<"}, "TSGE"},
      {"< lines at 2, 5, 8 of ten", {"t", "a", "<", "b", "c", "<", "d", "e", "<", "f"}, "TNSGGENN0N"},
      {"< with a space or << is no marker", {"t", "< ", "<<"}, "TNN"},
      {"everything inside a block is G", {"t", "<", "", "-", "1. a", "2. b", " k", "x<R", "<"}, "TSGGGGGGE"},
      {"blank: LF, one space, spaces", {"t", "", " ", "    "}, "TBBB"},
      {"a line of tabs is not blank", {"t", "\t\t"}, "TN"},
      {"full-width space is not blank", {"t", "　"}, "TN"},
      {"one leading space is K, even with <R", {"t", " a", " a<R"}, "TKK"},
      {"two leading spaces then text", {"t", "  a", "  a<R", "  a<C"}, "TNRC"},
      {"bullet before alignment", {"t", "・a<C", "･b", " ・c"}, "TDDK"},
      {"numbered 1 2 2", {"t", "1. a", "2. b", "3. c"}, "T122"},
      {"1 then 3", {"t", "1. a", "3. c"}, "TNN"},
      {"1, blank, 2", {"t", "1. a", "", "2. b"}, "TNBN"},
      {"2. on line 1 is not 2, even after a 1. title", {"1. t", "2. a"}, "TN"},
      {"1. after a 2 starts a new list", {"t", "1. a", "2. b", "1. c", "2. d"}, "T1212"},
      {"10. after nine items",
       {"t", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."},
       "T1222222222"},
      {"leading zeros count", {"t", "01. a", "02. b"}, "T12"},
      {"three digits, bare dot, letters before the dot", {"t", "1. a", "100. b", ".x", "a1. c"}, "TNNNN"},
      {"0. and 00. are never items", {"t", "0.", "00."}, "TNN"},
      {"a decimal number is a lone first item", {"t", "1.5 kg"}, "TN"},
      {"1.5 followed by 2. is a list", {"t", "1.5 kg", "2. b"}, "T12"},
      {"alignment markers", {"t", "a<R", "a<C", "<R", "a<r", "a<R ", "<C"}, "TRCRNNC"},
      {"rules", {"t", "-", "－", "--", "- ", "ー"}, "TMMNNN"},
      {"a lone first item at the end", {"t", "1. a"}, "TN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Classify(c.lines), c.letters) << c.name;
}

TEST(ClassifyLines, EmptyTextLeavesNoLetters) {
  auto e = std::make_unique<Passes>();
  e->LoadText("");
  e->ClassifyLines();
  // With no line to classify, the first byte must already be the terminating zero.
  EXPECT_STREQ(e->LineClasses, "");
}

TEST(ClassifyLines, PiecesOfALongLineAreLinesOfTheirOwn) {
  // 10,240 bytes and an LF: the piece, then the LF alone as a blank line.
  const std::string text = "t\n" + std::string(10240, 'x') + "\n" + " a\n";
  auto e = std::make_unique<Passes>();
  e->LoadText(text.c_str());
  e->ClassifyLines();
  // Three written lines give four letters: T, N for the 10,240 bytes, B for the LF left over and K
  // for " a". Letters therefore follow what the line reader returns, not the count of lines in the
  // source text.
  EXPECT_STREQ(e->LineClasses, "TNBK");
}

TEST(ClassifyLines, ListOf99ItemsAndNoMore) {
  std::vector<std::string> lines = {"t"};
  // The title holds index 0, so item i sits at index i.
  for (int i = 1; i <= 99; ++i) lines.push_back(std::to_string(i) + ". item");
  lines.push_back("100. item");
  const std::string letters = Classify(lines);
  // Item 1 gives the 1, items 2 to 99 give 98 times 2, and "100." has three digits and drops to N.
  EXPECT_EQ(letters, "T1" + std::string(98, '2') + "N");
}

}  // namespace
