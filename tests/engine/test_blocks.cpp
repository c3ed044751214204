// Block assembly: the page that whole conversions produce (head, paragraphs, runs, lists,
// preformatted blocks, tail), its limits (long lines, the line cap, the byte stop and the tail),
// and lines whose letters do not fit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "passes.h"
#include "sjis.h"

using zephtal::Passes;

namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines, const std::string& end) {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

std::string Head(const std::string& title) { return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>"; }
const std::string kTail = "</BODY></HTML>";

// The page of a whole conversion of the given lines, the way the editor hands them over.
std::string Convert(Passes& e, const Lines& lines) {
  e.ConvertText(Join(lines, "\r\n").c_str());
  return std::string(e.Result(), static_cast<size_t>(e.ResultLength()));
}

// The page expected for a title and body lines, each output line ended by CR LF.
std::string Page(const std::string& title, const Lines& body) {
  return Join({Head(title)}, "\r\n") + Join(body, "\r\n") + kTail + "\r\n";
}

Lines SjisLines(const Lines& utf8) {
  Lines out;
  for (const auto& line : utf8) out.push_back(Sjis(line));
  return out;
}

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

struct PageCase {
  const char* name;
  Lines body;      // input lines after the title "T", UTF-8
  Lines expected;  // output lines between head and tail, UTF-8
};

TEST(AssembleBlocks, WrapsEachLineInTheMarkupOfItsLetter) {
  const PageCase cases[] = {
      {"only the title", {}, {}},
      {"blank line after the title breaks", {""}, {"<BR>"}},
      {"plain lines: the last ends bare", {"a", "b"}, {"a<BR>", "b"}},
      {"first blank after a paragraph ends it, the second breaks",
       {"a", "", "", "b"},
       {"a<P>", "", "<BR>", "b"}},
      {"paragraph then blank at the end", {"a", ""}, {"a<P>", ""}},
      {"blank after a rule or a list breaks",
       {"-", "", "・a", "", "x"},
       {"<HR>", "<BR>", "<UL><LI>a</UL>", "<BR>", "x"}},
      {"full-width rule", {"－"}, {"<HR>"}},
      {"right run before a blank: paragraph form",
       {"x<R", "y<R", "", "z"},
       {"<P ALIGN=\"RIGHT\">x<BR>", "y</P>", "", "z"}},
      {"centred line before a blank: paragraph form",
       {"x<C", "", "", "z"},
       {"<P ALIGN=\"CENTER\">x</P>", "", "<BR>", "z"}},
      {"centred line before a plain line: division form",
       {"x<C", "z"},
       {"<DIV ALIGN=\"CENTER\">x</DIV>", "z"}},
      {"centred run ending the text: division form",
       {"x<C", "y<C"},
       {"<DIV ALIGN=\"CENTER\">x<BR>", "y</DIV>"}},
      {"right run before a rule: division form",
       {"x<R", "y<R", "-"},
       {"<DIV ALIGN=\"RIGHT\">x<BR>", "y</DIV>", "<HR>"}},
      {"right next to centred: two runs in division form",
       {"x<R", "y<C"},
       {"<DIV ALIGN=\"RIGHT\">x</DIV>", "<DIV ALIGN=\"CENTER\">y</DIV>"}},
      {"each run takes its form from its own end",
       {"x<C", "y<R", "", "w<C"},
       {"<DIV ALIGN=\"CENTER\">x</DIV>", "<P ALIGN=\"RIGHT\">y</P>", "", "<DIV ALIGN=\"CENTER\">w</DIV>"}},
      {"a marker alone leaves an empty run", {"<R"}, {"<DIV ALIGN=\"RIGHT\"></DIV>"}},
      {"bullets, full- and half-width", {"・a", "･b", "c"}, {"<UL><LI>a", "<LI>b</UL>", "c"}},
      {"indented items", {" a", " b"}, {"<DL><DD>a", "<DD>b</DL>"}},
      {"numbered items keep what follows the first dot", {"1. x", "2.y.z"}, {"<OL><LI> x", "<LI>y.z</OL>"}},
      {"two numbered lists back to back",
       {"1. a", "2. b", "1. c", "2. d", "3. e"},
       {"<OL><LI> a", "<LI> b</OL>", "<OL><LI> c", "<LI> d", "<LI> e</OL>"}},
      {"each kind of list closes where another begins",
       {" a", "・b", "1. c", "2. d", " e"},
       {"<DL><DD>a</DL>", "<UL><LI>b</UL>", "<OL><LI> c", "<LI> d</OL>", "<DL><DD>e</DL>"}},
      {"preformatted block: body lines copied with a bare line end",
       {"<", "a b", "", "-", "1. c", "<", "x"},
       {"<PRE>", "a b", "", "-", "1. c", "</PRE>", "x"}},
      {"a lone opener at the end gives a bare line end", {"a", "<"}, {"a<BR>", ""}},
      {"double-byte text is copied whole",
       {"・りんご", "見本<C", "表示", ""},
       {"<UL><LI>りんご</UL>", "<DIV ALIGN=\"CENTER\">見本</DIV>", "表示<P>", ""}},
  };
  auto e = std::make_unique<Passes>();
  for (const auto& c : cases) {
    Lines input = {"T"};
    for (const auto& line : SjisLines(c.body)) input.push_back(line);
    EXPECT_EQ(Convert(*e, input), Page("T", SjisLines(c.expected))) << c.name;
    EXPECT_FALSE(e->TextWasCut()) << c.name;
  }
}

TEST(AssembleBlocks, TitleGoesIntoTheHead) {
  auto e = std::make_unique<Passes>();
  EXPECT_EQ(Convert(*e, {"Memo"}), Head("Memo") + "\r\n" + kTail + "\r\n");
  EXPECT_EQ(Convert(*e, SjisLines({"見本ページ", "a"})), Page(Sjis("見本ページ"), {"a"}));
  // Line 0 is the title whatever it holds.
  EXPECT_EQ(Convert(*e, {"-", "a"}), Page("-", {"a"}));
}

TEST(AssembleBlocks, BlankAfterAParagraphBecomesALineFeed) {
  auto e = std::make_unique<Passes>();
  Convert(*e, {"T", "a", "", "", "x<R", "", "", "-", ""});
  // The later passes see the changed letters.
  EXPECT_STREQ(e->LineClasses, "TN0BR0BMB");
}

struct LimitCase {
  const char* name;
  Lines lines;     // the whole input, title first
  Lines expected;  // the whole page without its tail
  bool tail;
  bool cut;
};

void ExpectLimitCases(const std::vector<LimitCase>& cases) {
  auto e = std::make_unique<Passes>();
  for (const auto& c : cases) {
    const std::string page = Convert(*e, c.lines);
    const std::string expected = Join(c.expected, "\r\n") + (c.tail ? kTail + "\r\n" : "");
    EXPECT_EQ(page.size(), expected.size()) << c.name;
    EXPECT_TRUE(page == expected) << c.name << ": page ends with ..."
                                  << page.substr(page.size() - std::min<size_t>(page.size(), 60));
    EXPECT_EQ(e->TextWasCut(), c.cut) << c.name;
  }
}

TEST(AssembleBlocks, LongLinesAreCopiedWithoutMarkup) {
  const std::string kanji = Sjis("亜");
  ExpectLimitCases({
      {"10,210 bytes get their markup",
       {"T", " " + Repeat('x', 10209)},
       {Head("T"), "<DL><DD>" + Repeat('x', 10209) + "</DL>"},
       true,
       false},
      {"10,211 bytes are copied as they are",
       {"T", " " + Repeat('x', 10210), " b"},
       {Head("T"), " " + Repeat('x', 10210), "<DD>b</DL>"},
       true,
       false},
      {"a title of 10,211 bytes leaves the page without a head",
       {Repeat('t', 10211), "a"},
       {Repeat('t', 10211), "a"},
       true,
       false},
      {"a title of 10,199 bytes fills the head line exactly",
       {Repeat('t', 10199), "a"},
       {Head(Repeat('t', 10199)), "a"},
       true,
       false},
      {"a title of 10,200 bytes is shortened to fit the head line",
       {Repeat('t', 10200), "a"},
       {Head(Repeat('t', 10199)), "a"},
       true,
       true},
      {"a title of 10,210 bytes likewise",
       {Repeat('t', 10210), "a"},
       {Head(Repeat('t', 10199)), "a"},
       true,
       true},
      {"a shortened title keeps its double-byte characters whole",
       {Repeat('t', 10198) + kanji + "t", "a"},
       {Head(Repeat('t', 10198)), "a"},
       true,
       true},
  });
}

TEST(AssembleBlocks, KeepsTheTitleAndAtMost10240FurtherLines) {
  const auto numbered = [](int count) {
    Lines lines = {"T"};
    for (int i = 1; i < count; ++i) lines.push_back("n" + std::to_string(i));
    return lines;
  };
  const auto page = [](int last, bool lastIsLastLine) {
    Lines lines = {Head("T")};
    for (int i = 1; i < last; ++i) lines.push_back("n" + std::to_string(i) + "<BR>");
    lines.push_back("n" + std::to_string(last) + (lastIsLastLine ? "" : "<BR>"));
    return lines;
  };
  ExpectLimitCases({
      {"10,241 lines are kept whole", numbered(10241), page(10240, true), true, false},
      {"line 10,241 is dropped", numbered(10242), page(10240, false), true, true},
      {"and so is every line after it", numbered(10300), page(10240, false), true, true},
  });
}

TEST(AssembleBlocks, StopsAt204800BytesAndAddsTheTailOnlyWhenItFits) {
  // Alternating right and centred lines make many short runs, so the page grows fast.
  const int pairs = 3700;
  const std::string right = "<DIV ALIGN=\"RIGHT\">r</DIV>", centred = "<DIV ALIGN=\"CENTER\">c</DIV>";
  const int before = static_cast<int>(Head("T").size() + 1 + pairs * (right.size() + 1 + centred.size() + 1));
  // Text of the plain line after the runs: with "last" it ends the text and its line end is
  // one byte, otherwise "<BR>" and a line end follow it and the line "z" comes after.
  const auto lines = [&](int text, bool last) {
    Lines in = {"T"};
    for (int i = 0; i < pairs; ++i) in.insert(in.end(), {"r<R", "c<C"});
    in.push_back(Repeat('f', text));
    if (!last) in.push_back("z");
    return in;
  };
  const auto page = [&](const std::string& filler) {
    Lines out = {Head("T")};
    for (int i = 0; i < pairs; ++i) out.insert(out.end(), {right, centred});
    if (!filler.empty()) out.push_back(filler);
    return out;
  };
  const int tailFits = 204785 - before - 1;
  const int exactlyFull = 204800 - before - 5;
  ExpectLimitCases({
      {"the page reaches 204,785 bytes: the tail fits", lines(tailFits, true), page(Repeat('f', tailFits)),
       true, false},
      {"the page reaches 204,786 bytes: the tail is left off", lines(tailFits + 1, true),
       page(Repeat('f', tailFits + 1)), false, true},
      {"a line that reaches 204,800 bytes is kept, the next one is not", lines(exactlyFull, false),
       page(Repeat('f', exactlyFull) + "<BR>"), false, true},
      {"a line that would pass 204,800 bytes goes with every line after it", lines(exactlyFull + 1, false),
       page(""), true, true},
  });
}

// Runs the pass alone on a text (LF line ends) whose letters are given instead of classified.
std::string AssembleWithLetters(Passes& e, const std::string& text, const std::string& letters) {
  e.LoadText(text.c_str());
  std::memset(e.LineClasses, 0, sizeof e.LineClasses);
  std::memcpy(e.LineClasses, letters.data(), letters.size());
  e.AssembleBlocks();
  return std::string(e.Result(), static_cast<size_t>(e.ResultLength()));
}

std::string Assemble(const std::string& text) {
  auto e = std::make_unique<Passes>();
  e->LoadText(text.c_str());
  e->ClassifyLines();
  e->AssembleBlocks();
  return std::string(e->Result(), static_cast<size_t>(e->ResultLength()));
}

TEST(AssembleBlocks, EachPieceOfAnOverLongLineIsALineOfItsOwn) {
  const std::string head = Head("T") + "\n", tail = kTail + "\n";
  const std::string kanji = Sjis("亜");
  const struct {
    const char* name;
    std::string text, page;
  } cases[] = {
      {"a 10,240-byte piece and the rest", "T\n" + Repeat('x', 12000) + "\ny\n",
       head + Repeat('x', 10240) + "\n" + Repeat('x', 1760) + "<BR>\ny\n" + tail},
      {"a 10,241-byte piece ending in a double-byte character", "T\n" + Repeat('x', 10239) + kanji + "yy\n",
       head + Repeat('x', 10239) + kanji + "\nyy\n" + tail},
      {"a text line of exactly 10,240 bytes: its line end comes alone", "T\n" + Repeat('x', 10240) + "\n",
       head + Repeat('x', 10240) + "\n<BR>\n" + tail},
      // The markup around a long line is not repaired: the run keeps no opening.
      {"a short aligned line after a long one opens no run", "T\n" + Repeat('x', 10209) + "<R\ny<R\n",
       head + Repeat('x', 10209) + "<R\ny</DIV>\n" + tail},
  };
  for (const auto& c : cases) EXPECT_EQ(Assemble(c.text), c.page) << c.name;
}

TEST(AssembleBlocks, LinesOutOfStepWithTheirLettersStayWithinThemselves) {
  const std::string head = Head("T") + "\n", tail = kTail + "\n";
  const struct {
    const char* name;
    std::string text, letters, page;
    bool cut;
  } cases[] = {
      {"right-aligned line shorter than its marker", "T\nx\n", "TR", "<DIV ALIGN=\"RIGHT\">x</DIV>\n", false},
      {"empty centred line", "T\n\n", "TC", "<DIV ALIGN=\"CENTER\"></DIV>\n", false},
      {"empty indented line", "T\n\n", "TK", "<DL><DD></DL>\n", false},
      {"empty bulleted line", "T\n\n", "TD", "<UL><LI></UL>\n", false},
      // Only a marker, leading space, bullet or number that stands there is cut.
      {"right-aligned line ending in no marker", "T\nab\n", "TR", "<DIV ALIGN=\"RIGHT\">ab</DIV>\n", false},
      {"centred line ending in the other marker", "T\nab<R\n", "TC", "<DIV ALIGN=\"CENTER\">ab<R</DIV>\n", false},
      {"indented line without its space", "T\n\">x\n", "TK", "<DL><DD>\">x</DL>\n", false},
      {"bulleted line of a lone lead byte", "T\n\x82\n", "TD", "<UL><LI>\x82</UL>\n", false},
      {"bulleted line of another double-byte character", "T\n\x82\xA0x\n", "TD", "<UL><LI>\x82\xA0x</UL>\n", false},
      {"numbered lines without a dot", "T\nab\ncd\n", "T12", "<OL><LI>ab\n<LI>cd</OL>\n", false},
      {"numbered lines with a dot further on", "T\nx=\"a.gif\">\n1.5\n", "T12",
       "<OL><LI>x=\"a.gif\">\n<LI>5</OL>\n", false},
      {"lines read after the last letter vanish", "T\na\nb\nc\n", "TN", "a\n", true},
  };
  auto e = std::make_unique<Passes>();
  for (const auto& c : cases) {
    EXPECT_EQ(AssembleWithLetters(*e, c.text, c.letters), head + c.page + tail) << c.name;
    EXPECT_EQ(e->TextWasCut(), c.cut) << c.name;
  }
}

}  // namespace
