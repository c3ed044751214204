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
  auto e = std::make_unique<Engine>();
  e->KeepLineBreaks = keepLineBreaks;
  e->ConvertText(text.c_str());
  return std::string(e->Result(), static_cast<size_t>(e->ResultLength()));
}

TEST(WorkedDocument, ConvertsExactlyInBothModes) {
  const std::string text = Fixture("worked.txt");
  ASSERT_EQ(text.size(), 172u);
  const std::string kept = Fixture("worked.htm");
  ASSERT_EQ(kept.size(), 349u);
  EXPECT_EQ(Convert(text, 1), kept);
  EXPECT_EQ(Convert(text, 0), Fixture("worked-joined.htm"));
}

constexpr char kHead[] = "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>";
constexpr char kTail[] = "</BODY></HTML>";

TEST(WholeConversion, TypedMarkersNeverReachThePageRaw) {
  const struct {
    const char* name;
    std::string text, kept, joined;
  } cases[] = {
      {"a right-aligned run is still aligned", "t\r\nx<R\r\ny<R\r\n\r\nz",
       std::string(kHead) + "\r\n<P ALIGN=\"RIGHT\">x<BR>\r\ny</P>\r\n\r\nz\r\n" + kTail + "\r\n",
       std::string(kHead) + "<P ALIGN=\"RIGHT\">x<BR>y</P>z" + kTail},
      {"a centred last line", "t\r\nx<C",
       std::string(kHead) + "\r\n<DIV ALIGN=\"CENTER\">x</DIV>\r\n" + kTail + "\r\n",
       std::string(kHead) + "<DIV ALIGN=\"CENTER\">x</DIV>" + kTail},
      {"<R inside the title", Sjis("見出し<R\r\nx"),
       Sjis("<HTML><HEAD><TITLE>見出し&lt;R</TITLE></HEAD><BODY>\r\nx\r\n") + kTail + "\r\n",
       Sjis("<HTML><HEAD><TITLE>見出し&lt;R</TITLE></HEAD><BODY>x") + kTail},
      {"a marker before a tag that is escaped", "t\r\nx<R<t<u>",
       std::string(kHead) + "\r\nx&lt;R&lt;t&lt;u&gt;\r\n" + kTail + "\r\n",
       std::string(kHead) + "x&lt;R&lt;t&lt;u&gt;" + kTail},
      {"a marker before a link", "t\r\n<R<a<b.c>",
       std::string(kHead) + "\r\n&lt;R<A HREF=\"b.c\">a</A>\r\n" + kTail + "\r\n",
       std::string(kHead) + "&lt;R<A HREF=\"b.c\">a</A>" + kTail},
      {"a bulleted item ending in <R", Sjis("t\r\n・a<R"),
       std::string(kHead) + "\r\n<UL><LI>a&lt;R</UL>\r\n" + kTail + "\r\n",
       std::string(kHead) + "<UL><LI>a&lt;R</UL>" + kTail},
      {"preformatted lines ending in <R and <C", "t\r\n<\r\na<R\r\nb\t<C\r\n<",
       std::string(kHead) + "\r\n<PRE>\r\na&lt;R\r\nb\t&lt;C\r\n</PRE>\r\n" + kTail + "\r\n",
       std::string(kHead) + "<PRE>a&lt;R\r\nb\t&lt;C\r\n</PRE>" + kTail},
      {"a marker cannot give the next preformatted line's attributes",
       "t\r\n<\r\na<R\r\nonmouseover=alert(1) x>\r\n<",
       std::string(kHead) + "\r\n<PRE>\r\na&lt;R\r\nonmouseover=alert(1) x&gt;\r\n</PRE>\r\n" + kTail +
           "\r\n",
       std::string(kHead) + "<PRE>a&lt;R\r\nonmouseover=alert(1) x&gt;\r\n</PRE>" + kTail},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Convert(c.text, 1), c.kept) << c.name;
    EXPECT_EQ(Convert(c.text, 0), c.joined) << c.name;
  }
}

}  // namespace
