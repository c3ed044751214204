// The page's file on the side that needs no Qt: its name beside the document it was made from, and
// the page with its encoding named in its head, for a browser that opens the file from disk and
// would otherwise guess.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephtal {

// Names the page's encoding to a browser; put first in the head.
constexpr std::string_view kCharsetMeta =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">";

// The document's name with the extension of its file-name part (what follows the last "/")
// replaced by ".htm"; a file-name part without "." just gains it. Bytes: "/" and "." are never
// part of a Shift-JIS or UTF-8 double-byte character.
std::string HtmlPageName(std::string_view documentName);

// The page with kCharsetMeta right after its leading "<HTML><HEAD>". A page that does not start
// so has no head to put it in: nothing comes back, and the caller says so.
std::optional<std::string> WithCharsetMeta(std::string_view page);

}  // namespace zephtal
