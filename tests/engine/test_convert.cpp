// The conversion spine: the lead-byte test, the line reader, CR removal, CR LF ends, the guarantee
// that one conversion sees nothing of the one before, the Engine that callers see, and the same
// page from ConvertText as from the passes run one at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "convert.h"
#include "passes.h"
#include "sjis.h"
#include "step_by_step.h"
#include "text_helpers.h"

using zephtal::Engine;
using zephtal::Passes;

namespace {

// Each call gives a separate object, so a test can hold a used and an unused one side by side.
std::unique_ptr<Passes> NewPasses() { return std::make_unique<Passes>(); }

// The bytes are a std::string so that a case can hold a zero byte, given with an explicit length.
struct LeadCase {
  const char* name;
  std::string bytes;
  int expected;
};

// The rows sit on the edges of the Shift-JIS ranges: leads 0x81 to 0x9F and 0xE0 to 0xFC, trails
// 0x40 to 0xFC without 0x7F. A valid lead with a bad trail gives 0, so the two bytes are then
// taken as separate characters.
TEST(IsLeadByte, DecidesPairsByBothBytes) {
  const LeadCase cases[] = {
      {"kanji 0x95 0x5C (backslash trail)", "\x95\x5C", 1},
      {"0x81 0x7F is two characters", "\x81\x7F", 0},
      {"0xFD is no lead byte", "\xFD\x40", 0},
      {"lowest pair 0xE0 0x40", "\xE0\x40", 1},
      {"highest pair 0xFC 0xFC", "\xFC\xFC", 1},
      {"0x81 0x40 ideographic space", "\x81\x40", 1},
      {"0x9F 0xFC", "\x9F\xFC", 1},
      {"0xA0 (between the ranges)", "\xA0\x40", 0},
      {"half-width katakana 0xA5", "\xA5\x40", 0},
      {"trail below 0x40", "\x82\x3F", 0},
      {"trail 0xFD", "\x82\xFD", 0},
      {"lead then LF", "\x82\n", 0},
      {"lead then CR", "\x82\r", 0},
      {"lead then terminator", std::string("\x82\0", 2), 0},
      {"ASCII", "ab", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(zephtal::IsLeadByte(c.bytes.c_str()), c.expected) << c.name;
}

TEST(StripCR, RemovesEveryCRAndEndsWithLF) {
  // An LF is added when the text lacks one at its end, even if nothing else is left: three CRs
  // become a single LF. A text that already ends in LF gains no second one.
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"}, {"abc", "abc\n"}, {"\r\r\r", "\n"},
      {"\x82\r\n", "\x82\n"},  // a lead byte before CR stands alone; the CR still goes
      {"a\rb", "ab\n"},         {"\n", "\n"},     {Sjis("見本\r\n"), Sjis("見本\n")},
  };
  for (const auto& c : cases) {
    // StripCR is given no buffer size, so the caller must leave room for the input, one added LF
    // and the terminating zero.
    char out[64];
    const int n = zephtal::StripCR(out, c.in.c_str(), static_cast<int>(c.in.size()));
    // The result is the length without the terminating zero, which is checked separately below.
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.out);
    EXPECT_EQ(out[n], '\0');
  }
}

TEST(ToCRLF, PutsCRBeforeEveryLF) {
  // Unlike StripCR, this step adds no line end of its own: "a\nb" keeps its open last line and
  // empty text stays empty.
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\nb", "a\r\nb"}, {"a\n", "a\r\n"}, {"\n\n", "\r\n\r\n"}, {"", ""}, {Sjis("表\n"), Sjis("表\r\n")},
  };
  for (const auto& c : cases) {
    // Output can be twice as long as the input, as "\n\n" becoming four bytes shows, so a caller
    // has to size the buffer for that.
    char out[64];
    const int n = zephtal::ToCRLF(out, c.in.c_str(), static_cast<int>(c.in.size()));
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.out);
  }
}

TEST(ReadLine, StopsAtLineFeedAtTheLimitAndAtTheEnd) {
  auto e = NewPasses();
  const auto line = [](int length) { return std::string(static_cast<size_t>(length), 'x'); };
  // The limit is 10,240 bytes with the LF counted in. It gives way by one byte for a pair: a kanji
  // whose first byte is the 10,240th is kept whole, the read returns 10,241 and the LF follows as
  // a read of 1.
  const struct {
    const char* name;
    std::string text;
    std::vector<int> reads;  // successive results until 0
  } cases[] = {
      {"10,239 bytes and LF: one line", line(10239) + "\n", {10240, 0}},
      {"10,240 bytes and LF: the LF comes alone", line(10240) + "\n", {10240, 1, 0}},
      {"10,241 bytes and LF", line(10241) + "\n", {10240, 2, 0}},
      {"kanji on the 10,240th byte: 10,241", line(10239) + "\x88\x9F" + "\n", {10241, 1, 0}},
      {"kanji just before the limit", line(10238) + "\x88\x9F" + "x\n", {10240, 2, 0}},
      {"last line without LF", "ab\ncd", {3, 2, 0}},
      {"empty text", "", {0}},
      {"lead byte at the very end", "a\x82", {2, 0}},
  };
  for (const auto& c : cases) {
    e->LoadText(c.text.c_str());
    int offset = 0;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      const int n = e->ReadLine(offset);
      EXPECT_EQ(n, c.reads[i]) << c.name << ", read " << i;
      // At the final read the offset equals the text's size, where substr gives an empty string,
      // so this also checks that LineBuf is emptied at the end.
      EXPECT_EQ(std::string(e->LineBuf), c.text.substr(static_cast<size_t>(offset), static_cast<size_t>(n)))
          << c.name;
      // The caller carries the position; adding the actual result means that one wrong length also
      // upsets the reads after it.
      offset += n;
    }
  }
}

TEST(ReadLine, KeepsTheLineFeedInLineBuf) {
  auto e = NewPasses();
  e->LoadText("ab\n");
  EXPECT_EQ(e->ReadLine(0), 3);
  EXPECT_STREQ(e->LineBuf, "ab\n");
  // Reading at the end must replace the earlier line, or a pass that looks at LineBuf would see
  // "ab" again.
  EXPECT_EQ(e->ReadLine(3), 0);
  EXPECT_STREQ(e->LineBuf, "");
}

TEST(ConvertText, TooLongInputIsCutAndFlagged) {
  auto e = std::make_unique<Engine>();
  const std::string text(zephtal::kMaxInputBytes + 10, 'a');
  e->ConvertText(text.c_str());
  EXPECT_TRUE(e->TextWasCut());
  // The same Engine is used again, so a flag left over from the long text would show here.
  e->ConvertText("T\r\n");
  EXPECT_FALSE(e->TextWasCut());
}

TEST(ConvertText, TheSettingsReachThePassesAndAWidthPastTheLargestIsLowered) {
  auto e = std::make_unique<Engine>();
  e->KeepLineBreaks = 0;
  e->TabWidth = 20;
  e->ConvertText("t\r\nx");
  EXPECT_EQ(std::string(e->Result(), static_cast<size_t>(e->ResultLength())),
            "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>x</BODY></HTML>");
  EXPECT_EQ(e->TabWidth, 20);  // no tab expanded yet
  // The tab starts at column 0 and fills 16 columns, not 20: eight pairs of a space and an
  // "&nbsp;".
  e->ConvertText("t\r\n\t");
  EXPECT_EQ(
      std::string(e->Result(), static_cast<size_t>(e->ResultLength())),
      "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY> &nbsp; &nbsp; &nbsp; &nbsp; &nbsp; &nbsp; &nbsp; &nbsp;"
      "</BODY></HTML>");
  // The lowered width is written back to the public setting, and this happens when a tab is
  // expanded, not when the conversion starts.
  EXPECT_EQ(e->TabWidth, 16);
}

TEST(ConvertText, ASecondConversionShowsNothingOfTheFirst) {
  auto fresh = NewPasses();
  auto reused = NewPasses();
  // The first text has nine lines of mixed kinds and the second has two, so most of the state of
  // the first is not simply overwritten.
  const std::string first =
      Sjis("題\r\n<\r\n 1\r\n・a\r\n1. x\r\n2. y\r\nz<R\r\n\r\n") + std::string(300, 'q');
  const std::string second = "t\r\nb";
  reused->ConvertText(first.c_str());
  reused->ConvertText(second.c_str());
  fresh->ConvertText(second.c_str());
  EXPECT_EQ(std::string(reused->Result(), static_cast<size_t>(reused->ResultLength())),
            std::string(fresh->Result(), static_cast<size_t>(fresh->ResultLength())));
  EXPECT_STREQ(reused->LineClasses, fresh->LineClasses);
  // The string comparison above stops at the first zero. Index 2 is where the second text's
  // letters end; index 7 held the letter of the first text's blank line, so it shows that the old
  // letters beyond the end are cleared too.
  EXPECT_EQ(reused->LineClasses[2], '\0');
  EXPECT_EQ(reused->LineClasses[7], '\0');
}

TEST(ConvertText, GivesThePageOfThePassesRunOneAtATime) {
  // 700 pictures take 4,900 bytes and are read as one line, but at 17 bytes each they would grow
  // to 11,900, past what a converted line may hold.
  const std::string pictures = Repeat("<a.gif>", 700);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"the worked document", Fixture("worked.txt")},
      {"a line that grows past one line", "T\r\n" + pictures + "\r\nx<R\r\n k\r\n\r\n<\r\na\r\n<"},
      {"a line of links that the line reader cuts", "T\r\n" + Repeat("<t<u.htm>", 1200) + "\r\n1. a\r\n2. b"},
      {"a text line of exactly 10,240 bytes", "T\r\n" + std::string(10240, 'x') + "\r\n" + Sjis("・d")},
      {"a double-byte character across the line reader's cut",
       "T\r\n" + std::string(10239, 'x') + Sjis("漢") + "y<C\r\nz<C"},
      {"escaping that stops before the line feed", "T\r\n" + std::string(10238, '>') + "\r\nz<R"},
      {"a long title", Repeat("<a.gif>\t", 1500) + "\r\nx"},
      {"tabs, markers and a preformatted block", Sjis("t\r\na\tb<R\r\n<\r\n\tx<C\r\n<\r\n<R<a<b.c>\t")},
      {"more lines than a page holds", Repeat("a\r\n", 10300)},
      {"a converted text past the passes' limit", "t\r\n" + Repeat(std::string(500, '<') + "\r\n", 120)},
      {"a text past the editor's limit", std::string(zephtal::kMaxInputBytes + 10, ' ')},
  };
  // Both objects serve all cases and settings in turn, so anything carried over from an earlier
  // text would also make the two pages differ.
  auto engine = std::make_unique<Engine>();
  auto passes = NewPasses();
  for (const auto& c : cases) {
    for (const int keepLineBreaks : {1, 0}) {
      for (const int tabWidth : {4, 16}) {
        // The settings are assigned again before each conversion because a conversion may change
        // TabWidth.
        engine->KeepLineBreaks = keepLineBreaks;
        engine->TabWidth = tabWidth;
        engine->ConvertText(c.text.c_str());
        const StepByStepPage stepped = ConvertStepByStep(*passes, c.text.c_str(), keepLineBreaks, tabWidth);
        EXPECT_TRUE(SameText(std::string(engine->Result(), static_cast<size_t>(engine->ResultLength())),
                             stepped.page))
            << c.name << ", line breaks " << keepLineBreaks << ", tab width " << tabWidth;
        // Equal pages are not enough: both ways must also agree on whether text was lost to a
        // limit.
        EXPECT_EQ(engine->TextWasCut(), stepped.cut) << c.name;
      }
    }
  }
}

}  // namespace
