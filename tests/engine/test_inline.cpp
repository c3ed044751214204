// The inline pass on its own: segment cutting, escaping, picture and link elements, quotes in
// attribute values, and the limits that cut a segment, a candidate, a line or the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "passes.h"
#include "sjis.h"
#include "text_helpers.h"

using zephtal::Passes;

namespace {

class InlinePass : public ::testing::Test {
 protected:
  // Runs the inline pass over a whole text (Shift-JIS bytes, lines ended by LF).
  std::string Convert(const std::string& text) {
    e->LoadText(text.c_str());
    e->ClassifyLines();
    e->ConvertInline();
    return std::string(e->TextBuf, static_cast<size_t>(e->ResultLength()));
  }

  // Converts one line as a line of the given class and returns it without its line feed.
  // A body line follows a title line; the title is line 0 itself.
  std::string ConvertLine(char letter, const std::string& line) {
    const std::string title = letter == 'T' ? "" : "t\n";
    e->LoadText((title + line + "\n").c_str());
    e->ClassifyLines();
    e->LineClasses[letter == 'T' ? 0 : 1] = letter;
    e->ConvertInline();
    const std::string out(e->TextBuf, static_cast<size_t>(e->ResultLength()));
    EXPECT_EQ(out.substr(0, title.size()), title);
    EXPECT_EQ(out.back(), '\n');
    return out.substr(title.size(), out.size() - title.size() - 1);
  }

  std::unique_ptr<Passes> e = std::make_unique<Passes>();
};

struct LineCase {
  char letter;
  const char* in;   // UTF-8, without the line feed
  const char* out;  // UTF-8, without the line feed
};

TEST_F(InlinePass, ConvertsWholeLines) {
  const LineCase cases[] = {
      // Escaping and spaces.
      {'N', "a  b   c    d", "a &nbsp;b &nbsp; c &nbsp; &nbsp;d"},
      {'N', "  lead", " &nbsp;lead"},
      {'G', "a  b   c", "a  b   c"},
      {'T', "<My  page>", "&lt;My  page&gt;"},
      {'N', "1 < 2 > 0", "1 &lt; 2 &gt; 0"},
      {'R', "right<R", "right<R"},
      {'C', "mid<C", "mid<C"},
      {'N', "x<Ry", "x&lt;Ry"},
      {'N', "x<r", "x&lt;r"},
      {'N', "AT&T", "AT&T"},
      {'N', "", ""},
      {'N', "say \"hi\"", "say \"hi\""},
      {'N', "全角　空白  ２つ", "全角　空白 &nbsp;２つ"},
      // How a line is cut into segments.
      {'N', "abc", "abc"},
      {'N', "x<a>y", "x&lt;a&gt;y"},
      {'N', "see <Top<index.htm> now", "see <A HREF=\"index.htm\">Top</A> now"},
      {'N', "a<b<c<d.e>", "a&lt;b<A HREF=\"d.e\">c</A>"},
      {'N', "<<a<b.c>", "&lt;<A HREF=\"b.c\">a</A>"},
      {'N', "y>z<b.gif>", "y&gt;z&lt;b.gif&gt;"},
      {'N', "x<a>y>z<b.gif>", "x&lt;a&gt;y&gt;z&lt;b.gif&gt;"},
      {'N', "<R<a<b.c>", "<R<A HREF=\"b.c\">a</A>"},
      {'N', "x  <a.gif>  y", "x &nbsp;<IMG SRC=\"a.gif\"> &nbsp;y"},
      {'N', "<a.gif><b.jpg>", "<IMG SRC=\"a.gif\"><IMG SRC=\"b.jpg\">"},
      // Title and preformatted lines are escaped only; other classes convert alike.
      {'T', "<pic.gif>", "&lt;pic.gif&gt;"},
      {'G', "<pic.gif>", "&lt;pic.gif&gt;"},
      {'G', "<a  b<x.y>", "&lt;a  b&lt;x.y&gt;"},
      {'T', "<R<a<b.c>", "<R&lt;a&lt;b.c&gt;"},
      {'N', "<pic.gif>", "<IMG SRC=\"pic.gif\">"},
      {'D', "・<pic.gif>", "・<IMG SRC=\"pic.gif\">"},
      {'K', " <a<b.c>", " <A HREF=\"b.c\">a</A>"},
      // Pictures.
      {'N', "<PIC.JPEG>", "<IMG SRC=\"PIC.JPEG\">"},
      {'N', "<Pic.Gif>", "<IMG SRC=\"Pic.Gif\">"},
      {'N', "<my pic.gif>", "<IMG SRC=\"my pic.gif\">"},
      {'N', "<.gif>", "<IMG SRC=\".gif\">"},
      {'N', "<pic.png>", "&lt;pic.png&gt;"},
      {'N', "<x.gif.txt>", "&lt;x.gif.txt&gt;"},
      {'N', "<gif>", "&lt;gif&gt;"},
      {'N', "<写真.gif>", "&lt;写真.gif&gt;"},
      {'N', "<ｼｬｼﾝ.jpg>", "<IMG SRC=\"ｼｬｼﾝ.jpg\">"},
      // Links.
      {'N', "<Top<index.htm>", "<A HREF=\"index.htm\">Top</A>"},
      {'N', "<Top<1:index.htm>", "<A HREF=\"index.htm\" accesskey=\"1\">Top</A>"},
      {'N', "<Call<03-1234-5678>", "<A HREF=\"tel:03-1234-5678\">Call</A>"},
      {'N', "<Call<1:0312345678>", "<A HREF=\"tel:0312345678\" accesskey=\"1\">Call</A>"},
      {'N', "<a<*:12>", "<A HREF=\"tel:12\" accesskey=\"*\">a</A>"},
      {'N', "<Mail<#:1@2>", "<A HREF=\"mailto:1@2\" accesskey=\"#\">Mail</A>"},
      {'N', "<a<-:x.y>", "<A HREF=\"x.y\" accesskey=\"-\">a</A>"},
      {'N', "<a<a:b.c>", "<A HREF=\"a:b.c\">a</A>"},
      {'N', "<pic.gif<index.htm>", "<A HREF=\"index.htm\"><IMG SRC=\"pic.gif\"></A>"},
      {'N', "<トップ<index.htm>", "<A HREF=\"index.htm\">トップ</A>"},
      {'N', "<a  b<x.y>", "<A HREF=\"x.y\">a &nbsp;b</A>"},
      {'N', "<<x.y>", "&lt;&lt;x.y&gt;"},
      {'N', "<a<>", "&lt;a&lt;&gt;"},
      {'N', "<Top<index>", "&lt;Top&lt;index&gt;"},
      {'N', "<a<1:abc>", "&lt;a&lt;1:abc&gt;"},
      {'N', "<tel<12a>", "&lt;tel&lt;12a&gt;"},
      {'N', "<Top<トップ.htm>", "&lt;Top&lt;トップ.htm&gt;"},
      {'N', "<Top<ｲﾝﾃﾞｯｸｽ.htm>", "<A HREF=\"ｲﾝﾃﾞｯｸｽ.htm\">Top</A>"},
      {'N', "<m<1.2@3>", "<A HREF=\"mailto:1.2@3\">m</A>"},
      {'N', "<a<1:>", "<A HREF=\"tel:\" accesskey=\"1\">a</A>"},
      {'N', "<a<1>", "<A HREF=\"tel:1\">a</A>"},
      {'N', "<写真.gif<x.y>", "<A HREF=\"x.y\">写真.gif</A>"},
      {'N', "<a<my page.htm>", "<A HREF=\"my page.htm\">a</A>"},
      {'N', "<a<X.htm?a=1&b=2>", "<A HREF=\"X.htm?a=1&b=2\">a</A>"},
      {'N', "<R<x.y>", "<A HREF=\"x.y\">R</A>"},
      // A double quote can never end an attribute value early.
      {'N', "<a<x.y\" onclick=\"z>", "<A HREF=\"x.y&quot; onclick=&quot;z\">a</A>"},
      {'N', "<m<\"@x>", "<A HREF=\"mailto:&quot;@x\">m</A>"},
      {'N', "<a\" onerror=\"b.gif>", "<IMG SRC=\"a&quot; onerror=&quot;b.gif\">"},
      {'N', "<a\".gif<x.y>", "<A HREF=\"x.y\"><IMG SRC=\"a&quot;.gif\"></A>"},
      {'N', "<say \"hi\"<x.y>", "<A HREF=\"x.y\">say \"hi\"</A>"},
      // A target a browser would run instead of opening stays text.
      {'N', "<a<javascript:alert(1).x>", "&lt;a&lt;javascript:alert(1).x&gt;"},
      {'N', "<a<1: JavaScript:a.b>", "&lt;a&lt;1: JavaScript:a.b&gt;"},
      {'N', "<a<java\tscript:a.b>", "&lt;a&lt;java\tscript:a.b&gt;"},
      {'N', "<a<VBScript:a.b>", "&lt;a&lt;VBScript:a.b&gt;"},
      {'N', "<a<data:text/html,a.b>", "&lt;a&lt;data:text/html,a.b&gt;"},
      {'N', "<a<javascript&#58;a.b>", "&lt;a&lt;javascript&#58;a.b&gt;"},
      {'N', "<a<&#106;avascript:a.b>", "&lt;a&lt;&#106;avascript:a.b&gt;"},
      {'N', "<a<&#X6A;avascript&colon;a.b>", "&lt;a&lt;&#X6A;avascript&colon;a.b&gt;"},
      {'N', "<a<&#32;java&Tab;script&#0000058a.b>", "&lt;a&lt;&#32;java&Tab;script&#0000058a.b&gt;"},
      {'N', "<a<a&b.htm>", "<A HREF=\"a&b.htm\">a</A>"},
      {'N', "<a<x&#58;y.htm>", "<A HREF=\"x&#58;y.htm\">a</A>"},
      {'N', "<a<javascript.htm>", "<A HREF=\"javascript.htm\">a</A>"},
      {'N', "<a<http://x.y/javascript:a>", "<A HREF=\"http://x.y/javascript:a\">a</A>"},
      {'N', "<m<javascript:a@b>", "<A HREF=\"mailto:javascript:a@b\">m</A>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertLine(c.letter, Sjis(c.in)), Sjis(c.out)) << c.letter << " " << c.in;
    EXPECT_FALSE(e->TextWasCut()) << c.in;
  }
}

TEST_F(InlinePass, LoneLeadBytesAndSecondBytesAreNoMarkup) {
  // 0x95 0x5C is one character whose second byte is a backslash; 0x82 before "<" or ">" stands
  // alone, so it neither hides the "<" nor counts as a double-byte character of a target.
  EXPECT_EQ(ConvertLine('N', "\x95\x5C<a.gif>"), "\x95\x5C<IMG SRC=\"a.gif\">");
  EXPECT_EQ(ConvertLine('N', "\x82<a.gif>\x82"), "\x82<IMG SRC=\"a.gif\">\x82");
  EXPECT_EQ(ConvertLine('N', "<a<b.c\x82>"), "<A HREF=\"b.c\x82\">a</A>");
}

TEST_F(InlinePass, KeepsOneOutputLinePerLine) {
  const std::string text = Sjis("題 <a.gif>\n<\n <x<y.z>\n<\n1. <a<b.c>\n\n<q.jpg>  end<R\n");
  EXPECT_EQ(Convert(text),
            Sjis("題 &lt;a.gif&gt;\n&lt;\n &lt;x&lt;y.z&gt;\n&lt;\n1. <A HREF=\"b.c\">a</A>\n\n"
                 "<IMG SRC=\"q.jpg\"> &nbsp;end<R\n"));
}

TEST_F(InlinePass, EndsEachPieceOfAnOverlongLineAsALineOfItsOwn) {
  // The line reader cuts at 10,240 bytes, and each piece has its own letter: the pieces come out as
  // lines of their own, so that the block pass reads them with their letters. A candidate across
  // the cut is not recognised. Each piece here loses text to a limit.
  const std::string x(10000, 'x');
  const std::string picture = "<IMG SRC=\"a.gif\">";
  const struct {
    const char* name;
    std::string line, out;
  } cases[] = {
      {"plain text: the escaper stops each piece at its limit", std::string(12000, 'x'),
       std::string(10235, 'x') + "\n" + std::string(1760, 'x')},
      {"a piece of 10,240 bytes and its line feed alone", std::string(10240, 'y'),
       std::string(10235, 'y') + "\n"},
      {"a picture that would pass the line goes whole", x + "<a.gif>" + std::string(226, 'y') + "<b.gif>",
       x + picture + std::string(222, 'y') + "\n"},
      {"candidate across the cut", x + "<a.gif>" + std::string(230, 'y') + "<b.gif>",
       x + picture + std::string(222, 'y') + "\ngif&gt;"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameText(Convert("t\n" + c.line + "\nz\n"), "t\n" + c.out + "\nz\n")) << c.name;
    EXPECT_TRUE(e->TextWasCut()) << c.name;
  }
}

TEST_F(InlinePass, EndsALineThatWouldPassOneLineAtItsLastWholeElementOrCharacter) {
  // Converted, a line keeps at most 10,239 bytes before its line feed, so that the next pass reads
  // it as one line.
  const std::string picture = "<IMG SRC=\"a.gif\">";  // 17 bytes, from 7
  const std::string kanji = Sjis("漢");
  const struct {
    const char* name;
    std::string line;
    std::string kept;
    bool cut;
  } cases[] = {
      {"pictures up to 10,239 bytes", std::string(5, 'x') + Repeat("<a.gif>", 602),
       std::string(5, 'x') + Repeat(picture, 602), false},
      {"the picture that would reach 10,240 bytes goes", std::string(6, 'x') + Repeat("<a.gif>", 602),
       std::string(6, 'x') + Repeat(picture, 601), true},
      {"and every picture after it", Repeat("<a.gif>", 700), Repeat(picture, 602), true},
      {"escaped text ends before the first escape that passes the line",
       Repeat("<a.gif>", 601) + std::string(18, 'x') + ">>",
       Repeat(picture, 601) + std::string(18, 'x') + "&gt;", true},
      {"a double-byte character stays whole", Repeat("<a.gif>", 602) + "xxxx" + kanji,
       Repeat(picture, 602) + "xxxx", true},
      {"a marker goes with its letter", Repeat("<a.gif>", 602) + "xxxx<R", Repeat(picture, 602) + "xxxx",
       true},
      {"a link stays whole or goes", std::string(10230, 'x') + "<t<u.htm>", std::string(10230, 'x'), true},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameText(Convert("t\n" + c.line + "\nz\n"), "t\n" + c.kept + "\nz\n")) << c.name;
    EXPECT_EQ(e->TextWasCut(), c.cut) << c.name;
  }
}

TEST_F(InlinePass, EscapingStopsPastItsLimitAndTheLineKeepsItsEnd) {
  const struct {
    const char* name;
    std::string line;
    std::string kept;
  } cases[] = {
      {"3,000 \">\" give 2,559 \"&gt;\"", std::string(3000, '>'), Repeat("&gt;", 2559)},
      {"an \"&nbsp;\" at the limit would pass the line", std::string(10233, 'x') + "   ",
       std::string(10233, 'x') + " "},
      {"plain bytes stop at 10,235", std::string(10238, 'x'), std::string(10235, 'x')},
      {"\"&lt;\" started at 10,234 is whole", std::string(10234, 'x') + "<<",
       std::string(10234, 'x') + "&lt;"},
      {"a marker whose letter the stop cuts off goes too", std::string(10234, 'x') + "<R",
       std::string(10234, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameText(Convert("t\n" + c.line + "\nz\n"), "t\n" + c.kept + "\nz\n")) << c.name;
    EXPECT_TRUE(e->TextWasCut()) << c.name;
  }
  // The stop is for text: a line feed after 10,235 bytes is the line's own and stays.
  EXPECT_TRUE(SameText(Convert("t\n" + std::string(10235, 'x') + "\nz\n"),
                       "t\n" + std::string(10235, 'x') + "\nz\n"));
  EXPECT_FALSE(e->TextWasCut());
}

TEST_F(InlinePass, EscapingStopsOnACharacterBoundary) {
  // Slide a double-byte character across the escaper's limit: it is written whole when it
  // begins at 10,234 bytes or before, and not at all after.
  const std::string kanji = Sjis("漢");
  for (int at = 10228; at <= 10237; ++at) {
    const std::string line = std::string(static_cast<size_t>(at), 'x') + kanji + std::string(10237 - at, 'y');
    const size_t keep = at <= 10234 ? std::max(at + 2, 10235) : 10235;
    EXPECT_TRUE(SameText(Convert("t\n" + line + "\nz\n"), "t\n" + line.substr(0, keep) + "\nz\n"))
        << "at " << at;
  }
  // The same for the end of a run of plain bytes followed by a byte that escaping changes.
  for (int length = 10232; length <= 10238; ++length) {
    const std::string plain(static_cast<size_t>(length), 'x');
    const std::string kept = length <= 10234 ? plain + "&gt;" : plain.substr(0, 10235);
    EXPECT_TRUE(SameText(Convert("t\n" + plain + ">\nz\n"), "t\n" + kept + "\nz\n")) << "length " << length;
  }
}

TEST_F(InlinePass, CandidatesAboveTheirSizeLimitVanish) {
  const auto picture = [](int length) {
    return "<" + std::string(static_cast<size_t>(length - 6), 'p') + ".gif>";
  };
  const auto link = [](int length) {
    return "<a<" + std::string(static_cast<size_t>(length - 8), 'w') + ".htm>";
  };
  const struct {
    const char* name;
    std::string candidate;
    std::string converted;  // empty: the candidate vanishes
  } cases[] = {
      {"picture of 10,225 bytes, full name", picture(10225),
       "<IMG SRC=\"" + std::string(10219, 'p') + ".gif\">"},
      {"picture of 10,226 bytes", picture(10226), ""},
      {"link of 10,200 bytes", link(10200), "<A HREF=\"" + std::string(10192, 'w') + ".htm\">a</A>"},
      {"link of 10,201 bytes", link(10201), ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameText(ConvertLine('N', "x " + c.candidate + " y"), "x " + c.converted + " y")) << c.name;
    EXPECT_EQ(e->TextWasCut(), c.converted.empty()) << c.name;
  }
}

TEST_F(InlinePass, WhatCannotFitASegmentStaysText) {
  // The link text "a" and 200 spaces escapes to 701 bytes. With a target of 9,523 bytes the link
  // is 10,239 bytes long and fills the line; one byte more and the link would pass the line, so
  // it goes; one more still and it would not fit a segment: it is written as text, cut to the line.
  const std::string text = "a" + std::string(200, ' ');
  const std::string escapedText = "a" + Repeat(" &nbsp;", 100);
  const auto target = [](int length) { return std::string(static_cast<size_t>(length - 4), 'w') + ".htm"; };
  EXPECT_TRUE(SameText(ConvertLine('N', "<" + text + "<" + target(9523) + ">"),
                       "<A HREF=\"" + target(9523) + "\">" + escapedText + "</A>"));
  EXPECT_FALSE(e->TextWasCut());
  EXPECT_EQ(ConvertLine('N', "<" + text + "<" + target(9524) + ">"), "");
  EXPECT_TRUE(e->TextWasCut());
  const std::string asText = "&lt;" + escapedText + "&lt;" + target(9525) + "&gt;";
  EXPECT_TRUE(SameText(ConvertLine('N', "<" + text + "<" + target(9525) + ">"), asText.substr(0, 10239)));

  // Quotes grow six-fold in an attribute value: such a target or name stays text.
  const std::string quotes(1800, '"');
  EXPECT_TRUE(SameText(ConvertLine('N', "<a<" + quotes + ".b>"), "&lt;a&lt;" + quotes + ".b&gt;"));
  EXPECT_TRUE(SameText(ConvertLine('N', "<" + quotes + ".gif>"), "&lt;" + quotes + ".gif&gt;"));
  EXPECT_TRUE(
      SameText(ConvertLine('N', "<" + quotes + ".gif<x.y>"), "<A HREF=\"x.y\">" + quotes + ".gif</A>"));
}

TEST_F(InlinePass, KeepsTheLinesThatFitWhenTheOutputWouldPassItsLimit) {
  // Each line of 500 segments "<>" grows to 4,001 bytes: after the title, 51 lines fit in
  // 204,800 bytes, and the segments of the 52nd that would still fit are dropped with it.
  const std::string line = Repeat("<>", 500) + "\n";
  const std::string converted = Repeat("&lt;&gt;", 500) + "\n";
  const std::string out = Convert("t\n" + Repeat(line, 60));
  EXPECT_TRUE(SameText(out, "t\n" + Repeat(converted, 51)));
  EXPECT_EQ(out.find('<'), std::string::npos);
  EXPECT_TRUE(e->TextWasCut());
}

TEST_F(InlinePass, OutputOfExactlyTheLimitIsKeptWhole) {
  // 20 lines of 2,500 ">" grow to 200,020 bytes; the title fills the rest up to 204,800.
  const std::string body = Repeat(std::string(2500, '>') + "\n", 20);
  const std::string convertedBody = Repeat(Repeat("&gt;", 2500) + "\n", 20);
  const std::string title(204800 - convertedBody.size() - 1, 't');
  EXPECT_TRUE(SameText(Convert(title + "\n" + body), title + "\n" + convertedBody));
  EXPECT_FALSE(e->TextWasCut());

  const std::string lastLine = Repeat("&gt;", 2500) + "\n";
  EXPECT_TRUE(SameText(Convert(title + "t\n" + body),
                       title + "t\n" + convertedBody.substr(0, convertedBody.size() - lastLine.size())));
  EXPECT_TRUE(e->TextWasCut());
}

TEST_F(InlinePass, PassesOnAtMost10242Lines) {
  EXPECT_TRUE(SameText(Convert(Repeat("x\n", 10242)), Repeat("x\n", 10242)));
  EXPECT_FALSE(e->TextWasCut());
  EXPECT_TRUE(SameText(Convert(Repeat("x\n", 10243)), Repeat("x\n", 10242)));
  EXPECT_TRUE(e->TextWasCut());
}

}  // namespace
