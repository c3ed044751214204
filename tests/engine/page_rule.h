// The rule every page keeps, whatever the document: parsed as a browser parses it, the page holds
// only the elements and attributes that the engine writes, with no comment, doctype or raw "<R" or
// "<C", so the document's own text can show only as text, in a picture's SRC and in a link's HREF,
// and no link runs script.
// The engine tests and the fuzz target both check pages with it.
#pragma once

#include <gumbo.h>

#include <cstring>
#include <string>
#include <vector>

namespace page_rule {

namespace detail {

inline bool OneOf(const char* value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (std::strcmp(value, a) == 0) return true;
  return false;
}

// True when a browser would run the URL when the link is followed: its scheme, read as a browser
// reads it (leading controls and spaces dropped, tabs and line breaks ignored, any case), is one
// that runs or embeds script.
inline bool RunsScript(const char* url) {
  while (*url != '\0' && static_cast<unsigned char>(*url) <= 0x20) ++url;
  std::string scheme;
  for (; *url != '\0' && *url != ':'; ++url) {
    if (*url == '\t' || *url == '\n' || *url == '\r') continue;
    scheme += static_cast<char>(*url >= 'A' && *url <= 'Z' ? *url - 'A' + 'a' : *url);
  }
  return *url == ':' && OneOf(scheme.c_str(), {"javascript", "vbscript", "data"});
}

// What is wrong with the attribute of an element, or nothing.
inline std::string AttributeProblem(GumboTag tag, const GumboAttribute& a) {
  const bool fine = ((tag == GUMBO_TAG_P || tag == GUMBO_TAG_DIV) && std::strcmp(a.name, "align") == 0 &&
                     OneOf(a.value, {"RIGHT", "CENTER"})) ||
                    (tag == GUMBO_TAG_IMG && std::strcmp(a.name, "src") == 0) ||
                    (tag == GUMBO_TAG_A && std::strcmp(a.name, "href") == 0 && !RunsScript(a.value)) ||
                    (tag == GUMBO_TAG_A && std::strcmp(a.name, "accesskey") == 0 &&
                     std::strlen(a.value) == 1 && std::strchr("0123456789-#*", a.value[0]));
  if (fine) return "";
  return std::string("attribute ") + a.name + "=\"" + std::string(a.value).substr(0, 60) + "\" on <" +
         gumbo_normalized_tagname(tag) + "> at byte " + std::to_string(a.name_start.offset);
}

inline bool AllowedElement(const GumboElement& e) {
  switch (e.tag) {
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_A:
      return e.tag_namespace == GUMBO_NAMESPACE_HTML;
    default:
      return false;
  }
}

// What breaks the rule in the tree under root, or nothing. The walk keeps its own stack: how deep
// the page nests is up to the document.
inline std::string TreeProblem(const GumboNode* root) {
  std::vector<const GumboNode*> pending = {root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    const GumboVector* children = nullptr;
    switch (node->type) {
      case GUMBO_NODE_DOCUMENT:
        if (node->v.document.has_doctype) return "a doctype";
        children = &node->v.document.children;
        break;
      case GUMBO_NODE_ELEMENT: {
        const GumboElement& e = node->v.element;
        if (!AllowedElement(e))
          return "element <" + std::string(e.original_tag.data, e.original_tag.length) + "> at byte " +
                 std::to_string(e.start_pos.offset);
        for (unsigned i = 0; i < e.attributes.length; ++i) {
          const std::string problem =
              AttributeProblem(e.tag, *static_cast<GumboAttribute*>(e.attributes.data[i]));
          if (!problem.empty()) return problem;
        }
        children = &e.children;
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
        break;
      default:  // a comment (also what a processing instruction becomes), CDATA or a template
        return "a comment, CDATA or template at byte " + std::to_string(node->v.text.start_pos.offset);
    }
    if (children)
      for (unsigned i = 0; i < children->length; ++i)
        pending.push_back(static_cast<GumboNode*>(children->data[i]));
  }
  return "";
}

}  // namespace detail

// An empty string when the page of length bytes keeps the rule; otherwise what breaks it first.
inline std::string Broken(const char* page, size_t length) {
  for (const char* marker : {"<R", "<C"})
    if (memmem(page, length, marker, 2)) return std::string("a raw \"") + marker + "\"";

  // A browser reads the page as Shift-JIS. Every byte below 0x80 is then the character it is, and a
  // byte of 0x80 or more is never markup: at most it makes one character with the byte after it,
  // which is 0x40 or more and so none of HTML's delimiters ("<", ">", quotes, "=", "&", "/", spaces
  // and line ends are all below 0x40); a lead byte before any other byte stands alone. gumbo reads
  // UTF-8, so each byte of 0x80 or more is handed to it as "_": like a Japanese character, that is
  // no delimiter and cannot begin a tag's name. The parser then finds tags, attributes and text
  // exactly where a Shift-JIS browser does, and a document's byte that lands in a name shows there.
  std::string ascii(page, length);
  for (char& c : ascii)
    if (static_cast<unsigned char>(c) >= 0x80) c = '_';

  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // the rule is about the tree, not about how tidy the page is
  GumboOutput* output = gumbo_parse_with_options(&options, ascii.data(), ascii.size());
  const std::string problem = detail::TreeProblem(output->document);
  gumbo_destroy_output(&options, output);
  return problem;
}

}  // namespace page_rule
