// The text's structure without a conversion (Engine::ClassifyOnly, NextSegment): the same classes
// and segments a conversion finds, no allocation, and the last page left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "allocations.h"
#include "convert.h"
#include "passes.h"
#include "sjis.h"
#include "text_helpers.h"

using zephtal::Engine;
using zephtal::Passes;
using zephtal::SegmentKind;

namespace {

// Every index below LineCount is asked for once, so a wrong line count shows as a string of the
// wrong length, not only as a wrong letter.
std::string Letters(const Engine& engine) {
  std::string letters;
  for (int k = 0; k < engine.LineCount(); ++k) letters += static_cast<char>(engine.ClassOfLine(k));
  return letters;
}

// The letters the classification pass of a conversion gives the text.
std::string ConversionLetters(const std::string& text) {
  // A text past kMaxInputBytes is cut here first, so ClassifyOnly matches only if it stops at the
  // same limit.
  const int length = std::min<int>(static_cast<int>(text.size()), zephtal::kMaxInputBytes);
  // The buffer is zero-filled and two bytes longer than the text: LoadText is given no length, and
  // a text without any CR still needs a zero byte after it.
  std::string stripped(static_cast<size_t>(length) + 2, '\0');
  zephtal::StripCR(stripped.data(), text.c_str(), length);
  auto passes = std::make_unique<Passes>();
  passes->LoadText(stripped.c_str());
  passes->ClassifyLines();
  return passes->LineClasses;
}

TEST(ClassifyOnly, GivesTheLettersOfAConversion) {
  // Twenty bytes in Shift_JIS, so 1200 of them make a line of 24,000 bytes, more than twice what
  // the line reader takes at once. Each piece gets a letter of its own, and the numbered lines
  // after it must still get theirs.
  const std::string piece = Sjis("・長い行の一部です。");
  const struct {
    const char* name;
    std::string text;
    // One letter per line, the title's T first. In "T12N" the first "1." line is followed by a
    // "2." line and gets 1, while the last one has no such follower and gets N. In "T0N" the "<"
    // finds no closing "<", so it gets 0 and the line after it is ordinary.
    const char* letters;  // nullptr: too long to write out
  } cases[] = {
      {"lists, a block and alignment, CR LF",
       Sjis("t\r\n・a\r\n1. b\r\n2. c\r\n<\r\n x\r\n<\r\n右<R\r\n-\r\n"), "TD12SGERM"},
      {"a line whose class the next line changes", "t\n1. a\n2. b\n1. c\n", "T12N"},
      {"a lone opener at the end", "t\n<\nx\n", "T0N"},
      {"no line end at the end", "t\n a", "TK"},
      {"an empty text is one line", "", "T"},
      {"a line read in pieces", "t\n" + Repeat(piece, 1200) + "\n1. a\n2. b\n", nullptr},
      {"past the conversion's limit", Repeat("x<R\n", 30000), nullptr},
      {"the worked document", Fixture("worked.txt"), nullptr},
  };
  // One engine serves all the cases, so letters or a count left over from a longer text would show
  // in a shorter one, such as the empty text.
  auto engine = std::make_unique<Engine>();
  for (const auto& c : cases) {
    engine->ClassifyOnly(c.text.c_str());
    const std::string expected = ConversionLetters(c.text);
    EXPECT_EQ(Letters(*engine), expected) << c.name;
    // The comparison above would pass if both ways made the same mistake; the written-out letters
    // pin down the reference itself.
    if (c.letters) {
      EXPECT_EQ(expected, c.letters) << c.name;
    }
  }
}

TEST(ClassifyOnly, LeavesTheLastPageAndTheNextConversionAlone) {
  auto engine = std::make_unique<Engine>();
  const std::string longText = Repeat("a\r\n", 40000);  // past the limit: the page says it was cut
  engine->ConvertText(longText.c_str());
  // A copy, since the calls below work on the same engine and the page must be compared with what
  // it was before them.
  const std::string page(engine->Result(), static_cast<size_t>(engine->ResultLength()));
  // The flag has to be set at this point, or the later check could not tell whether ClassifyOnly
  // or NextSegment had cleared it.
  ASSERT_TRUE(engine->TextWasCut());

  // Classifying many lines leaves letters a shorter conversion would read past its own.
  engine->ClassifyOnly(Repeat("<\n", 30000).c_str());
  zephtal::SegmentKind kind;
  engine->NextSegment("<a.gif>", 7, kind);
  EXPECT_TRUE(SameText(std::string(engine->Result(), static_cast<size_t>(engine->ResultLength())), page));
  EXPECT_TRUE(engine->TextWasCut());

  const char* shortText = "t\r\nx\r\n";
  engine->ConvertText(shortText);
  // A new engine has no letters from earlier texts, so its page shows what the short text gives on
  // its own.
  auto fresh = std::make_unique<Engine>();
  fresh->ConvertText(shortText);
  EXPECT_EQ(std::string(engine->Result()), std::string(fresh->Result()));
  EXPECT_FALSE(engine->TextWasCut());
}

// Each line cut into its segments, with what each becomes.
TEST(NextSegment, CutsAndJudgesAsTheInlinePass) {
  const struct {
    std::string line;
    // The segments joined together give back the line, with no byte lost or read twice.
    // "<<a<b.htm>" gives up its first "<" as text and keeps the link, but "<<a.gif>" stays text as
    // a whole.
    std::vector<std::string> segments;
    std::vector<SegmentKind> kinds;
  } cases[] = {
      {"see <pic.gif> here",
       {"see ", "<pic.gif>", " here"},
       {SegmentKind::Text, SegmentKind::Picture, SegmentKind::Text}},
      {"<Top<1:index.htm>", {"<Top<1:index.htm>"}, {SegmentKind::Link}},
      {"<call<03-1234>", {"<call<03-1234>"}, {SegmentKind::Link}},
      {"<<a<b.htm>", {"<", "<a<b.htm>"}, {SegmentKind::Text, SegmentKind::Link}},
      {"<<a.gif>", {"<<a.gif>"}, {SegmentKind::Text}},
      {"<note>", {"<note>"}, {SegmentKind::Text}},
      {"<a<b>", {"<a<b>"}, {SegmentKind::Text}},
      {Sjis("<写真.gif>"), {Sjis("<写真.gif>")}, {SegmentKind::Text}},
      {"1 > 0 <R", {"1 > 0 <R"}, {SegmentKind::Text}},
      {"<a.JPEG><b.jpg>", {"<a.JPEG>", "<b.jpg>"}, {SegmentKind::Picture, SegmentKind::Picture}},
  };
  auto engine = std::make_unique<Engine>();
  for (const auto& c : cases) {
    std::vector<std::string> segments;
    std::vector<SegmentKind> kinds;
    // Each call gets the rest of the line and returns the length of its first segment. For "see
    // <pic.gif> here" the lengths are 4, 9 and 5, so the offset goes 0, 4, 13, 18 and the loop
    // ends.
    for (size_t at = 0; at < c.line.size();) {
      SegmentKind kind;
      const int n = engine->NextSegment(c.line.data() + at, static_cast<int>(c.line.size() - at), kind);
      // A length of zero would leave the offset where it is and the loop would never end, so this
      // has to stop the test at once.
      ASSERT_GT(n, 0) << c.line;
      segments.push_back(c.line.substr(at, static_cast<size_t>(n)));
      kinds.push_back(kind);
      at += static_cast<size_t>(n);
    }
    EXPECT_EQ(segments, c.segments) << c.line;
    EXPECT_EQ(kinds, c.kinds) << c.line;

    // The conversion makes one element of each picture and link segment, and no other.
    engine->ConvertText(("t\n" + c.line + "\n").c_str());
    const std::string page = engine->Result();
    auto count = [&page](const std::string& what) {
      int n = 0;
      for (size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
      return n;
    };
    const auto pictures = std::count(kinds.begin(), kinds.end(), SegmentKind::Picture);
    const auto links = std::count(kinds.begin(), kinds.end(), SegmentKind::Link);
    EXPECT_EQ(count("<IMG "), pictures) << c.line;
    EXPECT_EQ(count("<A "), links) << c.line;
  }
}

TEST(Structure, AllocatesNothing) {
  auto engine = std::make_unique<Engine>();
  // Both strings are built before counting starts, because building them allocates. The repeated
  // line is 39 bytes in Shift_JIS, 78,000 for all 2000.
  const std::string text =
      Fixture("worked.txt") + Repeat(Sjis("・項目 <a.gif> と <案内<http://e.jp/>\r\n"), 2000);
  const std::string line = Sjis("前 <a.gif> 中 <案内<http://e.jp/> 後");
  int made = 0;
  {
    AllocationCount allocations;
    engine->ClassifyOnly(text.c_str());
    SegmentKind kind;
    for (int at = 0; at < static_cast<int>(line.size());)
      at += engine->NextSegment(line.data() + at, static_cast<int>(line.size()) - at, kind);
    // The count is read while the counter still lives and is checked only after the block, so that
    // nothing the check itself allocates is counted.
    made = allocations.Made();
  }
  EXPECT_EQ(made, 0);
  // Shows that the text was really classified: a call that returned early would allocate nothing
  // too.
  EXPECT_GT(engine->LineCount(), 2000);
}

}  // namespace
