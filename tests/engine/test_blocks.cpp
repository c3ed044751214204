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
#include "text_helpers.h"

using zephtal::Passes;

namespace {

using Lines = std::vector<std::string>;

// Runs texts through the engine and compares the resulting page byte for byte with one written out
// by hand. Most tests convert a whole document, with CR LF line ends in and out; the later ones
// load a text with LF line ends and run block assembly after classification or with letters given
// by hand, so their pages keep LF. The limit tests build their input and the expected page from
// the same counts, so a changed limit or a changed piece of markup means working those counts out
// again.
std::string Join(const Lines& lines, const std::string& end) {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

// The markup takes 40 bytes around the title, which goes in unchanged. The limits on title length
// below follow from this: 40 + 10,199 + 1 for the line end is 10,240.
std::string Head(const std::string& title) { return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>"; }
// With its one-byte line end the tail takes 15 bytes, the room that has to be left below 204,800
// for it to be added.
const std::string kTail = "</BODY></HTML>";

// The page of a whole conversion of the given lines, the way the editor hands them over.
std::string Convert(Passes& e, const Lines& lines) {
  e.ConvertText(Join(lines, "\r\n").c_str());
  return std::string(e.Result(), static_cast<size_t>(e.ResultLength()));
}

// n must not be negative: the cast would turn it into a huge size. Lengths worked out by
// subtraction, as in the byte stop test, have to stay above zero.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// Documents and their pages, written with LF line ends in UTF-8. They go to the engine and come
// back in Shift-JIS with CR LF line ends, as the editor hands a text over and shows its page.
struct PageCase {
  const char* name;
  const char* document;
  const char* page;
};

// One engine object converts the cases in turn, so a page that depended on what the previous
// document left behind would fail here. Sjis throws when a case holds a character that code page
// 932 lacks.
void ExpectPages(const std::vector<PageCase>& cases) {
  auto e = std::make_unique<Passes>();
  for (const auto& c : cases) {
    e->ConvertText(CrLf(Sjis(c.document)).c_str());
    EXPECT_EQ(std::string(e->Result(), static_cast<size_t>(e->ResultLength())), CrLf(Sjis(c.page))) << c.name;
    EXPECT_FALSE(e->TextWasCut()) << c.name;
  }
}

// What follows a line decides how it ends. A plain line gets <BR> before another line, <P> before
// a blank, and nothing at the end of the text. A run of aligned lines is a P element when a blank
// follows it and a DIV otherwise. In both cases that first blank becomes a bare line end, and only
// a second one gives <BR>. A blank after a rule or a list gives <BR> at once, having no paragraph
// to end.
TEST(AssembleBlocks, WrapsEachLineInTheMarkupOfItsLetter) {
  ExpectPages({
      {"only the title",
       R"(T
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
</BODY></HTML>
)"},
      {"blank line after the title breaks",
       R"(T

)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<BR>
</BODY></HTML>
)"},
      {"plain lines: the last ends bare",
       R"(T
a
b
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
a<BR>
b
</BODY></HTML>
)"},
      {"first blank after a paragraph ends it, the second breaks",
       R"(T
a


b
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
a<P>

<BR>
b
</BODY></HTML>
)"},
      {"paragraph then blank at the end",
       R"(T
a

)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
a<P>

</BODY></HTML>
)"},
      {"blank after a rule or a list breaks",
       R"(T
-

・a

x
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<HR>
<BR>
<UL><LI>a</UL>
<BR>
x
</BODY></HTML>
)"},
      {"full-width rule",
       R"(T
－
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<HR>
</BODY></HTML>
)"},
      {"right run before a blank: paragraph form",
       R"(T
x<R
y<R

z
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<P ALIGN="RIGHT">x<BR>
y</P>

z
</BODY></HTML>
)"},
      {"centred line before a blank: paragraph form",
       R"(T
x<C


z
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<P ALIGN="CENTER">x</P>

<BR>
z
</BODY></HTML>
)"},
      {"centred line before a plain line: division form",
       R"(T
x<C
z
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DIV ALIGN="CENTER">x</DIV>
z
</BODY></HTML>
)"},
      {"centred run ending the text: division form",
       R"(T
x<C
y<C
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DIV ALIGN="CENTER">x<BR>
y</DIV>
</BODY></HTML>
)"},
      {"right run before a rule: division form",
       R"(T
x<R
y<R
-
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DIV ALIGN="RIGHT">x<BR>
y</DIV>
<HR>
</BODY></HTML>
)"},
      {"right next to centred: two runs in division form",
       R"(T
x<R
y<C
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DIV ALIGN="RIGHT">x</DIV>
<DIV ALIGN="CENTER">y</DIV>
</BODY></HTML>
)"},
      {"each run takes its form from its own end",
       R"(T
x<C
y<R

w<C
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DIV ALIGN="CENTER">x</DIV>
<P ALIGN="RIGHT">y</P>

<DIV ALIGN="CENTER">w</DIV>
</BODY></HTML>
)"},
      {"a marker alone leaves an empty run",
       R"(T
<R
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DIV ALIGN="RIGHT"></DIV>
</BODY></HTML>
)"},
      {"bullets, full- and half-width",
       R"(T
・a
･b
c
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<UL><LI>a
<LI>b</UL>
c
</BODY></HTML>
)"},
      {"indented items",
       R"(T
 a
 b
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DL><DD>a
<DD>b</DL>
</BODY></HTML>
)"},
      {"numbered items keep what follows the first dot",
       R"(T
1. x
2.y.z
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<OL><LI> x
<LI>y.z</OL>
</BODY></HTML>
)"},
      {"two numbered lists back to back",
       R"(T
1. a
2. b
1. c
2. d
3. e
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<OL><LI> a
<LI> b</OL>
<OL><LI> c
<LI> d
<LI> e</OL>
</BODY></HTML>
)"},
      {"each kind of list closes where another begins",
       R"(T
 a
・b
1. c
2. d
 e
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<DL><DD>a</DL>
<UL><LI>b</UL>
<OL><LI> c
<LI> d</OL>
<DL><DD>e</DL>
</BODY></HTML>
)"},
      {"preformatted block: body lines copied with a bare line end",
       R"(T
<
a b

-
1. c
<
x
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<PRE>
a b

-
1. c
</PRE>
x
</BODY></HTML>
)"},
      {"a lone opener at the end gives a bare line end",
       R"(T
a
<
)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
a<BR>

</BODY></HTML>
)"},
      {"double-byte text is copied whole",
       R"(T
・りんご
見本<C
表示

)",
       R"(<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>
<UL><LI>りんご</UL>
<DIV ALIGN="CENTER">見本</DIV>
表示<P>

</BODY></HTML>
)"},
  });
}

// The first line is never read as markup: a lone hyphen, a rule anywhere else, is a title here.
TEST(AssembleBlocks, TitleGoesIntoTheHead) {
  ExpectPages({
      {"a title alone",
       R"(Memo
)",
       R"(<HTML><HEAD><TITLE>Memo</TITLE></HEAD><BODY>
</BODY></HTML>
)"},
      {"a Japanese title",
       R"(見本ページ
a
)",
       R"(<HTML><HEAD><TITLE>見本ページ</TITLE></HEAD><BODY>
a
</BODY></HTML>
)"},
      {"line 0 is the title whatever it holds",
       R"(-
a
)",
       R"(<HTML><HEAD><TITLE>-</TITLE></HEAD><BODY>
a
</BODY></HTML>
)"},
  });
}

TEST(AssembleBlocks, BlankAfterAParagraphBecomesALineFeed) {
  auto e = std::make_unique<Passes>();
  // The nine lines match the nine letters in order. The blanks right after "a" and after the
  // right-aligned line turn from B into 0, while the second blank of each pair and the one after
  // the rule stay B. The string comparison also requires a NUL right after the ninth letter.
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

// A case states its page without the tail, so the tail flag alone says whether the closing line
// must be there. Text can be lost with the tail still present, which is why cut is a separate
// flag.
void ExpectLimitCases(const std::vector<LimitCase>& cases) {
  auto e = std::make_unique<Passes>();
  for (const auto& c : cases) {
    const std::string page = Convert(*e, c.lines);
    const std::string expected = Join(c.expected, "\r\n") + (c.tail ? kTail + "\r\n" : "");
    EXPECT_EQ(page.size(), expected.size()) << c.name;
    // EXPECT_TRUE keeps a failure from printing two pages of up to about 200 KB; only the last 60
    // bytes are shown. Without std::min a shorter page would make the start position wrap round
    // and substr throw.
    EXPECT_TRUE(page == expected) << c.name << ": page ends with ..."
                                  << page.substr(page.size() - std::min<size_t>(page.size(), 60));
    EXPECT_EQ(e->TextWasCut(), c.cut) << c.name;
  }
}

// A line of up to 10,210 bytes, its own marker or leading space included, gets markup; one byte
// more and it is copied as it stands. It still counts as a list item for its neighbours, so the
// next item gets <DD> and </DL> but no <DL>. An over-long title likewise loses the head without
// counting as cut, whereas a title of 10,200 to 10,210 bytes is shortened and does count.
TEST(AssembleBlocks, LongLinesAreCopiedWithoutMarkup) {
  // Two bytes in Shift-JIS. After 10,198 letters it would end at byte 10,200, one past the room
  // for a title, so the whole character goes and 10,198 bytes remain.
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
  // The count includes the title, so numbered(10241) ends with the line n10240.
  const auto numbered = [](int count) {
    Lines lines = {"T"};
    for (int i = 1; i < count; ++i) lines.push_back("n" + std::to_string(i));
    return lines;
  };
  // When lines were dropped, the last one kept still ends in <BR>, because another line follows it
  // in the input; only a line that really ends the text goes without.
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

// The stop counts line ends as one byte, before CR is added, so the finished page with CR LF is
// longer than the limit. The 7,400 short lines stay below the line cap, and the filler is far
// below the length at which markup is dropped, so no other limit interferes.
TEST(AssembleBlocks, StopsAt204800BytesAndAddsTheTailOnlyWhenItFits) {
  // Alternating right and centred lines make many short runs, so the page grows fast.
  const int pairs = 3700;
  const std::string right = "<DIV ALIGN=\"RIGHT\">r</DIV>", centred = "<DIV ALIGN=\"CENTER\">c</DIV>";
  // The head line takes 42 bytes and each pair 26 + 1 + 27 + 1 = 55, which makes 42 + 3,700 * 55 =
  // 203,542 bytes before the filler.
  const int before = static_cast<int>(Head("T").size() + 1 + pairs * (right.size() + 1 + centred.size() + 1));
  // Text of the plain line after the runs: with "last" it ends the text and its line end is
  // one byte, otherwise "<BR>" and a line end follow it and the line "z" comes after.
  const auto lines = [&](int text, bool last) {
    Lines in = {"T"};
    // Changing the alignment on each line makes every run one line long, so each line carries its
    // own opening and closing tag.
    for (int i = 0; i < pairs; ++i) in.insert(in.end(), {"r<R", "c<C"});
    in.push_back(Repeat('f', text));
    if (!last) in.push_back("z");
    return in;
  };
  // An empty filler stands for a filler line that the engine dropped, not for a blank line.
  const auto page = [&](const std::string& filler) {
    Lines out = {Head("T")};
    for (int i = 0; i < pairs; ++i) out.insert(out.end(), {right, centred});
    if (!filler.empty()) out.push_back(filler);
    return out;
  };
  // 204,785 - 203,542 - 1 = 1,242 letters. With the filler's line end the page reaches 204,785
  // bytes, and the 15 bytes of the tail bring it to exactly 204,800.
  const int tailFits = 204785 - before - 1;
  // The 5 bytes are <BR> and the line end: 203,542 + 1,253 + 5 = 204,800. One letter more and the
  // whole line is dropped, which leaves room for the tail again.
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
  // Clearing the whole array leaves a zero after the last given letter, where assembly stops, and
  // removes letters of an earlier case. The letters must be fewer than the array holds, since
  // nothing here checks it.
  std::memset(e.LineClasses, 0, sizeof e.LineClasses);
  std::memcpy(e.LineClasses, letters.data(), letters.size());
  e.AssembleBlocks();
  return std::string(e.Result(), static_cast<size_t>(e.ResultLength()));
}

// The inline pass and the CR LF step are not run, so the text must come with LF line ends and the
// page keeps them.
std::string Assemble(const std::string& text) {
  auto e = std::make_unique<Passes>();
  e->LoadText(text.c_str());
  e->ClassifyLines();
  e->AssembleBlocks();
  return std::string(e->Result(), static_cast<size_t>(e->ResultLength()));
}

// A text line is read in pieces of 10,240 bytes, or 10,241 when a double-byte character would
// otherwise be split. So 12,000 letters become a piece of 10,240, copied without markup, and a
// plain line of 1,760 that gets its <BR>. A line of exactly 10,240 bytes leaves its line end as a
// blank line of its own. In the last case 10,209 letters and the marker make 10,211 bytes, so the
// marker stays as text and the next line closes a run that was never opened.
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

// The letters disagree with the lines on purpose: assembly may strip a marker, space, bullet or
// number only after finding it in the line, never on the letter's word. So "1.5" under a numbered
// letter loses "1.", while the dot in x="a.gif"> does not follow a number and the line stays
// whole.
TEST(AssembleBlocks, LinesOutOfStepWithTheirLettersStayWithinThemselves) {
  const struct {
    const char* name;
    std::string text, letters, page;
    bool cut;
  } cases[] = {
      {"right-aligned line shorter than its marker", "T\nx\n", "TR",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<DIV ALIGN=\"RIGHT\">x</DIV>\n</BODY></HTML>\n", false},
      {"empty centred line", "T\n\n", "TC",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<DIV ALIGN=\"CENTER\"></DIV>\n</BODY></HTML>\n", false},
      {"empty indented line", "T\n\n", "TK",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<DL><DD></DL>\n</BODY></HTML>\n", false},
      {"empty bulleted line", "T\n\n", "TD",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<UL><LI></UL>\n</BODY></HTML>\n", false},
      // Only a marker, leading space, bullet or number that stands there is cut.
      {"right-aligned line ending in no marker", "T\nab\n", "TR",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<DIV ALIGN=\"RIGHT\">ab</DIV>\n</BODY></HTML>\n", false},
      {"centred line ending in the other marker", "T\nab<R\n", "TC",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<DIV ALIGN=\"CENTER\">ab<R</DIV>\n</BODY></HTML>\n",
       false},
      {"indented line without its space", "T\n\">x\n", "TK",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<DL><DD>\">x</DL>\n</BODY></HTML>\n", false},
      {"bulleted line of a lone lead byte", "T\n\x82\n", "TD",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<UL><LI>\x82</UL>\n</BODY></HTML>\n", false},
      {"bulleted line of another double-byte character", "T\n\x82\xA0x\n", "TD",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<UL><LI>\x82\xA0x</UL>\n</BODY></HTML>\n", false},
      {"numbered lines without a dot", "T\nab\ncd\n", "T12",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<OL><LI>ab\n<LI>cd</OL>\n</BODY></HTML>\n", false},
      {"numbered lines with a dot further on", "T\nx=\"a.gif\">\n1.5\n", "T12",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\n<OL><LI>x=\"a.gif\">\n<LI>5</OL>\n</BODY></HTML>\n",
       false},
      {"lines read after the last letter vanish", "T\na\nb\nc\n", "TN",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\na\n</BODY></HTML>\n", true},
  };
  auto e = std::make_unique<Passes>();
  for (const auto& c : cases) {
    EXPECT_EQ(AssembleWithLetters(*e, c.text, c.letters), c.page) << c.name;
    // Only the row with fewer letters than lines counts as cut; a letter that does not fit its
    // line loses no text.
    EXPECT_EQ(e->TextWasCut(), c.cut) << c.name;
  }
}

}  // namespace
