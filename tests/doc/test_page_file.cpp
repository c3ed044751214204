// The page's name as zephtal-convert gives it (the editor's suggestion is the same rule, tested
// with the result window), on file names in bytes; and the charset element's place in the head.
#include <gtest/gtest.h>

#include <string>

#include "page_file.h"

namespace {

using zephtal::HtmlPageName;
using zephtal::WithCharsetMeta;

TEST(HtmlPageName, ReplacesTheFileNamesExtension) {
  const struct {
    const char* name;
    const char* page;
  } cases[] = {
      {"memo.txt", "memo.htm"},
      {"news/memo.old.txt", "news/memo.old.htm"},
      {"v1.2/memo", "v1.2/memo.htm"},
      {"./memo", "./memo.htm"},
      {"../memo.txt", "../memo.htm"},
      {"page.htm", "page.htm"},
      // A Shift-JIS name whose trail byte is "\" or whose bytes hold no "." of their own.
      {"\x95\x5C.txt", "\x95\x5C.htm"},
      {"\x83\x81\x83\x82", "\x83\x81\x83\x82.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlPageName(c.name), c.page) << c.name;
}

TEST(WithCharsetMeta, PutsTheElementFirstInTheHead) {
  const std::string page = "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>\r\n";
  const auto withMeta = WithCharsetMeta(page);
  ASSERT_TRUE(withMeta.has_value());
  EXPECT_EQ(*withMeta,
            "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"
            "<TITLE>T</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>\r\n");
}

TEST(WithCharsetMeta, APageWithoutAHeadGetsNone) {
  for (const char* page : {"", "<HTML>", "<HTML><BODY>x</BODY></HTML>", "<html><head><title>"})
    EXPECT_FALSE(WithCharsetMeta(page).has_value()) << page;
}

}  // namespace
