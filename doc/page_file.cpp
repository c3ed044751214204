// The page's name and its charset element.
#include "page_file.h"

namespace zephtal {

namespace {

constexpr std::string_view kPageStart = "<HTML><HEAD>";

}  // namespace

std::string HtmlPageName(std::string_view documentName) {
  const size_t fileNameStart = documentName.rfind('/') + 1;  // npos + 1 is 0
  const size_t dot = documentName.rfind('.');
  // In "a.b/notes" the last dot, at 1, lies before the name's start at 4, so it is the folder's
  // and the result is "a.b/notes.htm".
  const bool hasExtension = dot != std::string_view::npos && dot >= fileNameStart;
  return std::string(hasExtension ? documentName.substr(0, dot) : documentName) + ".htm";
}

std::optional<std::string> WithCharsetMeta(std::string_view page) {
  // The match is exact, case included. A page shorter than the prefix compares unequal here, so
  // the later substr cannot start past its end and throw.
  if (page.substr(0, kPageStart.size()) != kPageStart) return std::nullopt;
  std::string withMeta;
  withMeta.reserve(page.size() + kCharsetMeta.size());
  withMeta.append(kPageStart).append(kCharsetMeta).append(page.substr(kPageStart.size()));
  return withMeta;
}

}  // namespace zephtal
