// The tab and line-break pass alone: a page is put into TextBuf with letters of our own, and the
// pass's result is compared byte for byte. Covers the tab text, the escaping of "<" before "R" or
// "C", preformatted lines, joined and kept line ends, pieces of over-long lines and results many
// times larger than the passes' own limit.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "passes.h"
#include "sjis.h"
#include "text_helpers.h"

using zephtal::Passes;

namespace {

std::string Result(const Passes& e) { return std::string(e.TextBuf, static_cast<size_t>(e.ResultLength())); }

// Runs the pass on a page given with LF line ends and one letter per line.
std::string Expand(Passes& e, const std::string& page, const std::string& letters, int keepLineBreaks = 1,
                   int tabWidth = 4) {
  e.LoadText(page.c_str());
  std::memcpy(e.LineClasses, letters.c_str(), letters.size() + 1);
  e.KeepLineBreaks = keepLineBreaks;
  e.TabWidth = tabWidth;
  e.ExpandTabs();
  return Result(e);
}

std::string Expand(const std::string& page, const std::string& letters, int keepLineBreaks = 1,
                   int tabWidth = 4) {
  auto e = std::make_unique<Passes>();
  return Expand(*e, page, letters, keepLineBreaks, tabWidth);
}

const std::string kTab16 = Repeat(" &nbsp;", 8);

TEST(ExpandTabs, TabTextForEachWidth) {
  const struct {
    int width;
    std::string text;
    int widthAfter;
  } cases[] = {
      {1, " ", 1},
      {2, " &nbsp;", 2},
      {3, " &nbsp; ", 3},
      {4, " &nbsp; &nbsp;", 4},
      {5, " &nbsp; &nbsp; ", 5},
      {15, Repeat(" &nbsp;", 7) + " ", 15},
      {16, kTab16, 16},
      {20, kTab16, 16},  // lowered for good
      {0, "", 0},        // no columns: the tab goes
  };
  for (const auto& c : cases) {
    auto e = std::make_unique<Passes>();
    EXPECT_EQ(Expand(*e, "a\tb\n", "N", 1, c.width), "a" + c.text + "b\n") << "width " << c.width;
    EXPECT_EQ(e->TabWidth, c.widthAfter) << "width " << c.width;
  }
  EXPECT_EQ(kTab16.size(), 56u);
}

TEST(ExpandTabs, EveryTabGetsTheSameTextWhereverItStands) {
  const std::string tab = " &nbsp; &nbsp;";
  const struct {
    const char* name;
    std::string line, expected;
  } cases[] = {
      {"at the start", "\tx", tab + "x"},
      {"after seven letters", "abcdefg\tx", "abcdefg" + tab + "x"},
      {"two in a row", "a\t\tb", "a" + tab + tab + "b"},
      {"runs between other bytes", "\t\t\t \t\t x\t", tab + tab + tab + " " + tab + tab + " x" + tab},
      {"alone", "\t", tab},
      {"after a double-byte character", Sjis("表\tx"), Sjis("表") + tab + "x"},
      {"after a lone lead byte", "\x82\tx", "\x82" + tab + "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.line + "\n", "N"), c.expected + "\n") << c.name;
}

TEST(ExpandTabs, EscapesEveryLessThanBeforeROrC) {
  const struct {
    std::string line, expected;
  } cases[] = {
      {"x<R", "x&lt;R"},
      {"<C<", "&lt;C<"},
      {"<Rx", "&lt;Rx"},
      {"x<R&lt;t&lt;u&gt;", "x&lt;R&lt;t&lt;u&gt;"},  // a marker left before an escaped tag
      {"<R<A HREF=\"b.c\">a</A>", "&lt;R<A HREF=\"b.c\">a</A>"},
      {"<<R", "<&lt;R"},
      {"<RC<CR", "&lt;RC&lt;CR"},
      {"<HTML><HEAD><TITLE>t<R</TITLE></HEAD><BODY>", "<HTML><HEAD><TITLE>t&lt;R</TITLE></HEAD><BODY>"},
      {"<DIV ALIGN=\"RIGHT\">Signed</DIV>", "<DIV ALIGN=\"RIGHT\">Signed</DIV>"},
      {"x<r <c", "x<r <c"},  // upper case only
      {"x<", "x<"},          // the last byte of a line
      {"<", "<"},
      {"< R", "< R"},
      {Sjis("表<C"), Sjis("表") + "&lt;C"},
      {"\x83<R", "\x83&lt;R"},     // a lead byte before "<" stands alone
      {"<\x83\x52", "<\x83\x52"},  // "<" before a double-byte character whose second byte is "R"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(c.line + "\n", "N"), c.expected + "\n") << c.line;
    EXPECT_EQ(Expand(c.line + "\n", "N", 0), c.expected) << c.line;
  }
}

TEST(ExpandTabs, PreformattedLinesKeepTabsAndLineFeedButNotTheMarker) {
  const struct {
    std::string line, expected;
  } cases[] = {
      {"a\tb<R", "a\tb&lt;R"}, {"a\tb<C", "a\tb&lt;C"}, {"x<Ry", "x&lt;Ry"}, {"\t1 < 2", "\t1 < 2"}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand("t\n" + c.line + "\n", "TG", 1), "t\n" + c.expected + "\n") << c.line;
    EXPECT_EQ(Expand("t\n" + c.line + "\n", "TG", 0), "t" + c.expected + "\n") << c.line;
  }
}

TEST(ExpandTabs, KeepsOrJoinsLineEnds) {
  const std::string page =
      "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n"
      "a<P>\n"
      "\n"
      "<PRE>\n"
      "x  y\n"
      "</PRE>\n"
      "</BODY></HTML>\n";
  const std::string letters = "TN0SGE";
  const std::string joined =
      "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>a<P><PRE>x  y\n"
      "</PRE></BODY></HTML>";
  EXPECT_EQ(Expand(page, letters, 1), page);
  for (int mode : {0, 2, -1}) EXPECT_EQ(Expand(page, letters, mode), joined) << "mode " << mode;
  // A last line without a line feed gets one only when line ends are kept.
  EXPECT_EQ(Expand("a\nb", "TN", 1), "a\nb\n");
  EXPECT_EQ(Expand("a\nb", "TN", 0), "ab");
}

TEST(ExpandTabs, JoinedLinesNeverFormAMarker) {
  const struct {
    const char* name;
    std::string page, letters, kept, joined;
  } cases[] = {
      {"line ends in <, next begins with R", "a<\nRb\n", "NN", "a<\nRb\n", "a&lt;Rb"},
      {"across an empty line", "a<\n\nCb\n", "N0N", "a<\n\nCb\n", "a&lt;Cb"},
      {"into a preformatted line", "a<\nR\n", "NG", "a<\nR\n", "a&lt;R\n"},
      {"a tab in between", "a<\n\tR\n", "NN", "a<\n &nbsp; &nbsp;R\n", "a< &nbsp; &nbsp;R"},
      {"other letters", "a<\nrb\n", "NN", "a<\nrb\n", "a<rb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(c.page, c.letters, 1), c.kept) << c.name;
    EXPECT_EQ(Expand(c.page, c.letters, 0), c.joined) << c.name;
  }
}

// The pass must cut lines exactly where the line reader does: each piece of an over-long line is
// a line of its own and gets its own line feed. A double-byte character slides across the limit
// behind fillers that do and do not tell where characters begin.
TEST(ExpandTabs, PiecesOfLongLinesAreCutWhereTheLineReaderCutsThem) {
  auto e = std::make_unique<Passes>();
  const std::string kanji = Sjis("表");
  const std::string fillers[] = {"x", " ", kanji, "\xB1" /* half-width katakana */, "\x82"};
  for (const auto& filler : fillers) {
    for (int at = 10225; at <= 10250; ++at) {
      const std::string pad = Repeat(filler, at).substr(0, static_cast<size_t>(at));
      const std::string text =
          "t\n" + pad + kanji + Repeat(filler, 10300) + kanji + "z\n" + std::string(10240, 'w') + "\n";
      std::string kept, joined, letters;
      e->LoadText(text.c_str());
      for (int offset = 0, n; (n = e->ReadLine(offset)) != 0; offset += n) {
        std::string line = e->LineBuf;
        if (line.back() == '\n') line.pop_back();
        kept += line + "\n";
        joined += line;
        letters += 'N';
      }
      EXPECT_EQ(Expand(*e, text, letters, 1), kept) << "kanji at " << at;
      EXPECT_EQ(Expand(*e, text, letters, 0), joined) << "kanji at " << at;
    }
  }
}

TEST(ExpandTabs, AMarkerSplitBetweenPiecesIsEscapedWhenJoined) {
  const std::string text = std::string(10239, 'x') + "<R\n";  // "<" ends the first piece
  EXPECT_EQ(Expand(text, "NN", 1), std::string(10239, 'x') + "<\nR\n");
  EXPECT_EQ(Expand(text, "NN", 0), std::string(10239, 'x') + "&lt;R");
}

TEST(ExpandTabs, WorkedPageAsBlockAssemblyLeavesIt) {
  const std::string page = Sjis(
      "<HTML><HEAD><TITLE>見本ページ</TITLE></HEAD><BODY>\n"
      "This is a paragraph\tof two lines,<BR>\n"
      "where 1 &lt; 2 and &nbsp;two spaces.<P>\n"
      "\n"
      "<UL><LI>apple\n"
      "<LI>orange</UL>\n"
      "<OL><LI> One\n"
      "<LI> Two</OL>\n"
      "<DIV ALIGN=\"RIGHT\">Signed</DIV>\n"
      "<HR>\n"
      "<PRE>\n"
      "a  b\tc\n"
      "</PRE>\n"
      "<A HREF=\"tel:0123-45-6789\">Phone</A><BR>\n"
      "<IMG SRC=\"pic.gif\">\n"
      "</BODY></HTML>\n");
  const std::string letters = "TNN0DD12RMSGENN";
  const struct {
    int keepLineBreaks;
    const char* fixture;
  } modes[] = {{1, "worked.htm"}, {0, "worked-joined.htm"}};
  for (const auto& m : modes) {
    auto e = std::make_unique<Passes>();
    Expand(*e, page, letters, m.keepLineBreaks);
    const int n = zephtal::ToCRLF(e->OutBuf, e->TextBuf, e->ResultLength());
    EXPECT_EQ(std::string(e->OutBuf, static_cast<size_t>(n)), Fixture(m.fixture)) << m.fixture;
  }
  EXPECT_EQ(Fixture("worked.htm").size(), 349u);
}

TEST(ExpandTabs, AResultFarLargerThanThePassLimitIsWhole) {
  const std::string line = std::string(10000, '\t') + "\n";
  const std::string expected = Repeat(Repeat(kTab16, 10000) + "\n", 10);
  auto e = std::make_unique<Passes>();
  EXPECT_EQ(Expand(*e, Repeat(line, 10), "TNNNNNNNNN", 1, 16), expected);
  EXPECT_FALSE(e->TextWasCut());
}

TEST(ConvertText, TabsAtTheLargestWidthReachThePageWhole) {
  // 100,000 tabs in a text of 102,003 bytes: over 5.6 MB of page.
  const std::string text = "t\r\n" + Repeat(std::string(100, '\t') + "\r\n", 1000);
  auto e = std::make_unique<Passes>();
  e->TabWidth = 16;
  e->ConvertText(text.c_str());
  const std::string page = Result(*e);
  EXPECT_FALSE(e->TextWasCut());
  int tabs = 0;
  for (size_t at = page.find(kTab16); at != std::string::npos; at = page.find(kTab16, at + kTab16.size()))
    ++tabs;
  EXPECT_EQ(tabs, 100000);
  EXPECT_EQ(e->Result()[e->ResultLength()], '\0');
}

// No conversion gets near the result buffer's end; a text loaded straight into TextBuf can, and
// is cut after the last whole line that fits with the CR still to come before each line feed.
TEST(ExpandTabs, ATextBeyondAnyConversionIsCutAtALineEnd) {
  const std::string line = std::string(1000, '\t') + "\n";
  const std::string expandedLine = Repeat(kTab16, 1000) + "\n";
  auto e = std::make_unique<Passes>();
  const std::string result = Expand(*e, Repeat(line, 120), std::string(120, 'N'), 1, 16);
  EXPECT_TRUE(e->TextWasCut());
  const int lines = static_cast<int>(result.size() / expandedLine.size());
  EXPECT_EQ(result, Repeat(expandedLine, lines));
  EXPECT_LE(static_cast<int>(result.size()) + lines, zephtal::kResultCapacity);
  EXPECT_GT(static_cast<int>(result.size() + 2 * expandedLine.size()), zephtal::kResultCapacity);
  // The CR LF step that follows stays within the buffer.
  std::memcpy(e->OutBuf, e->TextBuf, result.size() + 1);
  EXPECT_LE(zephtal::ToCRLF(e->TextBuf, e->OutBuf, static_cast<int>(result.size())),
            zephtal::kResultCapacity);
}

}  // namespace
