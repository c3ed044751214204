// No document can put its own text into the page's markup. Each row is a document that once did:
// a line whose converted form passes the 10,240 bytes that the block pass reads as one line (or
// an input line already that long, or one whose escaping stopped before its line feed) was read
// in pieces, every later line was judged by the letter of another, and a letter's cut or markup
// landed inside an element. Every page must keep the rule of page_rule.h in both line-break modes
// and at every tab width.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "convert.h"
#include "page_rule.h"
#include "sjis.h"
#include "text_helpers.h"

using zephtal::Engine;

namespace {

// A line of 700 pictures grows from 4,900 to 11,900 bytes, which the block pass once read as two
// pieces: the first ended six bytes into a picture, "<IMG S", or, with eight bytes before the
// pictures, just before a picture's closing "\">".
const std::string kPictures = Repeat("<a.gif>", 700);
const std::string kPicturesCutBeforeQuote = std::string(8, 'x') + kPictures;
// Text that becomes attributes as soon as a quote before it is left open.
const std::string kAttack = "\" onerror=alert(1) x=\n.\n";

std::string Page(const Engine& e) { return std::string(e.Result(), static_cast<size_t>(e.ResultLength())); }

TEST(PageRule, NoDocumentPutsItsTextIntoTheMarkup) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"R: an aligned line's letter cut a picture's \">\"", "T\n" + kPictures + "\nx<R\n" + kAttack},
      {"C: likewise", "T\n" + kPictures + "\nx<C\n" + kAttack},
      {"K: an indented line's letter cut a picture's closing quote",
       "T\n" + kPicturesCutBeforeQuote + "\n k\n" + kAttack},
      {"D: a bulleted line's letter likewise",
       "T\n" + kPicturesCutBeforeQuote + "\n" + Sjis("・d") + "\n" + kAttack},
      {"1 and 2: a numbered line's letter cut up to a picture's \".\"",
       "T\n" + kPictures + "\n1. a\n2. b\n" + kAttack},
      {"B: a blank line's letter dropped a picture's end",
       "T\n" + kPicturesCutBeforeQuote + "\n\n" + kAttack},
      {"M: a rule's letter likewise", "T\n" + kPicturesCutBeforeQuote + "\n-\n" + kAttack},
      {"S and E: the letters of a preformatted block likewise",
       "T\n" + kPicturesCutBeforeQuote + "\n<\n" + kAttack + "<\n"},
      {"0: a lone opener's letter likewise", "T\n" + kPicturesCutBeforeQuote + "\n<\n" + kAttack},
      {"no cut: a run's opening markup inside a picture",
       "T\n" + kPicturesCutBeforeQuote + "<C\ny<R\n\n" + kAttack},
      {"the escaper's stop dropped a line feed and the letters slid",
       "T\n" + std::string(10238, 'x') + "\na<R\n<a.gif>\n" + kAttack},
      {"an input line of more than 10,240 bytes of links",
       "T\n" + Repeat("<t<u.htm>", 1145).substr(0, 10300) + "\nx<R\n" + kAttack},
      {"a title of pictures and quotes longer than a line",
       Repeat("<a.gif>\"", 1500) + "\nx<R\n k\n" + kAttack},
      {"links whose targets a browser would run",
       "T\n<a<javascript:alert(1).x>\n<b<2: JaVaScRiPt:alert(1).x>\n<c<java\tscript:a.b>\n"
       "<d<vbscript:msgbox(1).x>\n<e<data:text/html,<script>.x>\n"
       "<f<&#106;avascript&colon;alert(1).x>\n<g<&#x20;javascript&#58alert(1).x>\n"},
  };
  auto e = std::make_unique<Engine>();
  for (const auto& c : cases) {
    for (const int keepLineBreaks : {1, 0}) {
      for (const int tabWidth : {0, 4, 16, 20}) {
        e->KeepLineBreaks = keepLineBreaks;
        e->TabWidth = tabWidth;
        e->ConvertText(c.text.c_str());
        const std::string page = Page(*e);
        EXPECT_EQ(page_rule::Broken(page.data(), page.size()), "")
            << c.name << ", line breaks " << keepLineBreaks << ", tab width " << tabWidth;
      }
    }
  }
}

TEST(PageRule, ALineEndsAtItsLastWholePictureAndTheCutIsTold) {
  // After the title, 602 pictures fill 10,234 bytes of a line: with five more bytes the line is
  // 10,239 bytes and its line feed and stays whole; with six the last picture goes.
  const std::string picture = "<IMG SRC=\"a.gif\">";
  const struct {
    const char* name;
    std::string line, kept;
    bool cut;
  } cases[] = {
      {"fits", std::string(5, 'x') + Repeat("<a.gif>", 602), std::string(5, 'x') + Repeat(picture, 602),
       false},
      {"one byte more", std::string(6, 'x') + Repeat("<a.gif>", 602),
       std::string(6, 'x') + Repeat(picture, 601), true},
      {"the reproducer's line", kPictures, Repeat(picture, 602), true},
  };
  auto e = std::make_unique<Engine>();
  for (const auto& c : cases) {
    e->ConvertText(("T\r\n" + c.line + "\r\nx<R").c_str());
    const std::string expected = "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\r\n" + c.kept +
                                 "\r\n<DIV ALIGN=\"RIGHT\">x</DIV>\r\n</BODY></HTML>\r\n";
    EXPECT_TRUE(SameText(Page(*e), expected)) << c.name;
    EXPECT_EQ(e->TextWasCut(), c.cut) << c.name;
  }
}

}  // namespace
