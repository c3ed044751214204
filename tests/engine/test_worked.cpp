// Whole conversions through every pass: the worked document in both line-break modes, and the
// places where a typed "<R" or "<C" could reach the page raw.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "convert.h"
#include "sjis.h"
#include "text_helpers.h"

using zephtal::Engine;

namespace {

std::string Convert(const std::string& text, int keepLineBreaks) {
  // Each call has its own engine, so neither the mode nor a page carries over to the next case.
  auto e = std::make_unique<Engine>();
  e->KeepLineBreaks = keepLineBreaks;
  e->ConvertText(text.c_str());
  // The page is copied out by its length, because the engine that holds it is destroyed on return.
  return std::string(e->Result(), static_cast<size_t>(e->ResultLength()));
}

TEST(WorkedDocument, ConvertsExactlyInBothModes) {
  const std::string text = Fixture("worked.txt");
  // The sizes are checked before any conversion, so a fixture whose line ends were changed on the
  // way, CR LF to LF for example, stops the test here and is not taken for a fault of the engine.
  ASSERT_EQ(text.size(), 172u);
  const std::string kept = Fixture("worked.htm");
  ASSERT_EQ(kept.size(), 349u);
  EXPECT_EQ(Convert(text, 1), kept);
  EXPECT_EQ(Convert(text, 0), Fixture("worked-joined.htm"));
}

// A marker has two fates. At the end of an ordinary line it is taken out and becomes the alignment
// of the element around the text. In the title, in a bulleted item, in preformatted text or in the
// middle of a line it stays as text, and its "<" must come out as "&lt;".
TEST(WholeConversion, TypedMarkersNeverReachThePageRaw) {
  // The pages with their lines kept and joined, one source line for each line of the page.
  const struct {
    const char* name;
    // No text here ends with a line end, yet each kept page closes its last line with CR LF. A
    // joined page drops its line ends, even the one after "</HTML>", except those after
    // preformatted lines: "<PRE>" runs straight into "a&lt;R", whose own CR LF remains.
    std::string text, kept, joined;
  } cases[] = {
      {"a right-aligned run is still aligned", "t\r\nx<R\r\ny<R\r\n\r\nz",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "<P ALIGN=\"RIGHT\">x<BR>\r\n"
       "y</P>\r\n"
       "\r\n"
       "z\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P ALIGN=\"RIGHT\">x<BR>y</P>z</BODY></HTML>"},
      {"a centred last line", "t\r\nx<C",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "<DIV ALIGN=\"CENTER\">x</DIV>\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><DIV ALIGN=\"CENTER\">x</DIV></BODY></HTML>"},
      {"<R inside the title", Sjis("見出し<R\r\nx"),
       Sjis("<HTML><HEAD><TITLE>見出し&lt;R</TITLE></HEAD><BODY>\r\n"
            "x\r\n"
            "</BODY></HTML>\r\n"),
       Sjis("<HTML><HEAD><TITLE>見出し&lt;R</TITLE></HEAD><BODY>x</BODY></HTML>")},
      {"a marker before a tag that is escaped", "t\r\nx<R<t<u>",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "x&lt;R&lt;t&lt;u&gt;\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>x&lt;R&lt;t&lt;u&gt;</BODY></HTML>"},
      {"a marker before a link", "t\r\n<R<a<b.c>",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "&lt;R<A HREF=\"b.c\">a</A>\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>&lt;R<A HREF=\"b.c\">a</A></BODY></HTML>"},
      {"a bulleted item ending in <R", Sjis("t\r\n・a<R"),
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "<UL><LI>a&lt;R</UL>\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><UL><LI>a&lt;R</UL></BODY></HTML>"},
      {"preformatted lines ending in <R and <C", "t\r\n<\r\na<R\r\nb\t<C\r\n<",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "<PRE>\r\n"
       "a&lt;R\r\n"
       "b\t&lt;C\r\n"
       "</PRE>\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><PRE>a&lt;R\r\n"
       "b\t&lt;C\r\n"
       "</PRE></BODY></HTML>"},
      {"a marker cannot give the next preformatted line's attributes",
       "t\r\n<\r\na<R\r\nonmouseover=alert(1) x>\r\n<",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
       "<PRE>\r\n"
       "a&lt;R\r\n"
       "onmouseover=alert(1) x&gt;\r\n"
       "</PRE>\r\n"
       "</BODY></HTML>\r\n",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><PRE>a&lt;R\r\n"
       "onmouseover=alert(1) x&gt;\r\n"
       "</PRE></BODY></HTML>"},
  };
  // Whole pages are compared, so a marker that is escaped correctly but disturbs the markup around
  // it fails as well. Both modes are needed, since joining brings the end of one line next to the
  // start of another.
  for (const auto& c : cases) {
    EXPECT_EQ(Convert(c.text, 1), c.kept) << c.name;
    EXPECT_EQ(Convert(c.text, 0), c.joined) << c.name;
  }
}

}  // namespace
