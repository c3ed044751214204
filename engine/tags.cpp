// Picture and link elements made from the tag candidates of the inline pass. A candidate that
// does not qualify is escaped as text; one above its size limit vanishes and raises the limit
// flag. A double quote in a picture name or link target is written as "&quot;", so the text of
// a document can never add an attribute to the page.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "append.h"
#include "find.h"
#include "passes.h"

namespace zephtal {

using namespace std::string_view_literals;

namespace {

// Longer candidates leave nothing in the output.
constexpr int kLongestImageCandidate = 10225;
constexpr int kLongestLinkCandidate = 10200;

enum class LinkKind { Tel, Mail, Web };

char FoldToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithFolded(const char* text, int len, std::string_view suffix) {
  const int n = static_cast<int>(suffix.size());
  if (len < n) return false;
  for (int i = 0; i < n; ++i)
    if (FoldToUpper(text[len - n + i]) != suffix[i]) return false;
  return true;
}

bool HasPictureSuffix(const char* name, int len) {
  return EndsWithFolded(name, len, ".GIF"sv) || EndsWithFolded(name, len, ".JPG"sv) ||
         EndsWithFolded(name, len, ".JPEG"sv);
}

// Every position is tested, not only the starts of characters. The byte after the text, a ">" or
// "<", is never the second byte of a character. A lead byte is above 0x80, and the
// names and targets of real pages are ASCII: eight bytes without their top bit set go at once.
bool HoldsDoubleByte(const char* text, int len) {
  int i = 0;
  for (uint64_t word; len - i >= 8; i += 8) {
    std::memcpy(&word, text + i, 8);
    if (word & 0x8080808080808080u) break;
  }
  for (; i < len; ++i)
    if (static_cast<unsigned char>(text[i]) > 0x80 && IsLeadByte(text + i)) return true;
  return false;
}

bool IsTelByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '#' || c == '*' || c == ':'; }

bool IsAccessKey(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '#' || c == '*'; }

// The character that the attribute text at p, before end, stands for as a browser reads it, and
// where the next one begins. Only what can spell a scheme is decoded: numeric references (with or
// without their ";") and the named ones for ":", tab and line feed; no other named reference
// stands for an ASCII letter, digit or one of those. Anything else is taken byte by byte.
char32_t NextAttributeCharacter(const char*& p, const char* end) {
  if (*p != '&') return static_cast<unsigned char>(*p++);
  const char* q = p + 1;
  if (q < end && *q == '#') {
    ++q;
    const bool hex = q < end && (*q == 'x' || *q == 'X');
    if (hex) ++q;
    const char* digits = q;
    char32_t value = 0;
    for (; q < end; ++q) {
      const char c = FoldToUpper(*q);
      const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (q == digits) return static_cast<unsigned char>(*p++);
    if (q < end && *q == ';') ++q;
    p = q;
    return value;
  }
  for (const auto& [name, value] : {std::pair{"colon;"sv, U':'}, {"Tab;"sv, U'\t'}, {"NewLine;"sv, U'\n'}}) {
    if (static_cast<size_t>(end - q) >= name.size() && std::string_view(q, name.size()) == name) {
      p = q + name.size();
      return value;
    }
  }
  return static_cast<unsigned char>(*p++);
}

// True when a browser would run or embed the target instead of going to it: its scheme, as a
// browser reads the URL (character references decoded, leading controls and spaces dropped, tabs
// and line breaks ignored, any case), is "javascript", "vbscript" or "data". A document's link
// must never run script when it is clicked.
bool IsScriptTarget(const char* href, int len) {
  const char* p = href;
  const char* const end = href + len;
  char scheme[11];
  int n = 0;
  bool leading = true;
  while (p < end) {
    const char32_t c = NextAttributeCharacter(p, end);
    if (leading && c <= 0x20) continue;
    leading = false;
    if (c == ':') {
      const std::string_view name(scheme, static_cast<size_t>(n));
      return name == "JAVASCRIPT"sv || name == "VBSCRIPT"sv || name == "DATA"sv;
    }
    if (c == '\t' || c == '\n' || c == '\r') continue;
    if (c > 0x7F || n == static_cast<int>(sizeof scheme)) return false;
    scheme[n++] = FoldToUpper(static_cast<char>(c));
  }
  return false;
}

// Appends src as the inside of a double-quoted attribute value: its own double quotes become
// "&quot;", everything else stays as typed.
bool AppendAttributeText(char* buf, int& len, int capacity, const char* src, int n) {
  const char* end = src + n;
  for (const char* p = src; p < end;) {
    const char* quote = FindByte(p, static_cast<int>(end - p), '"');
    const char* stop = quote ? quote : end;
    if (!Append(buf, len, capacity, p, static_cast<int>(stop - p))) return false;
    if (quote && !AppendLiteral(buf, len, capacity, "&quot;")) return false;
    p = quote ? quote + 1 : end;
  }
  return true;
}

}  // namespace

// Converts the image candidate of len bytes at candidate into out and returns the bytes written.
int Passes::MakeImageTag(const char* candidate, int len, char* out) {
  if (len > kLongestImageCandidate) {
    textWasCut_ = true;
    return 0;
  }
  const int written = PictureTag(candidate + 1, len - 2, out);
  return written >= 0 ? written : EscapeSegment(candidate, len, 0, out);
}

// Writes the picture element for the name of an image candidate (the candidate without its "<"
// and ">") to out and returns its length; -1 when the name is no picture's name or the element
// would not fit in a segment.
int Passes::PictureTag(const char* name, int nameLen, char* out) {
  if (!HasPictureSuffix(name, nameLen) || HoldsDoubleByte(name, nameLen)) return -1;
  int written = 0;
  const bool fits = AppendLiteral(out, written, kSegmentLimit, "<IMG SRC=\"") &&
                    AppendAttributeText(out, written, kSegmentLimit, name, nameLen) &&
                    AppendLiteral(out, written, kSegmentLimit, "\">");
  // Only a name full of quotes can outgrow the segment; it stays text.
  return fits ? written : -1;
}

// Converts the link candidate of len bytes at candidate into out and returns the bytes written.
int Passes::MakeLinkTag(const char* candidate, int len, char* out) {
  if (len > kLongestLinkCandidate) {
    textWasCut_ = true;
    return 0;
  }
  // The candidate holds exactly one more "<", and "<" is never the second byte of a character.
  const char* second = FindByte(candidate + 1, len - 1, '<');
  const int s = static_cast<int>(second - candidate);
  if (s == 1 || len - s < 3) return EscapeSegment(candidate, len, 0, out);
  int written = LinkOpening(candidate + s + 1, len - s - 2, out);
  if (written < 0) return EscapeSegment(candidate, len, 0, out);

  // The link text is what "<" text ">" gives as a candidate of its own, without the brackets
  // that escaping would put around text: a picture name gives a picture, other text is escaped.
  // When escaping stops early the link is too long anyway, and the candidate is escaped whole.
  const char* text = candidate + 1;
  const int textLen = s - 1;
  const char* converted = linkWork_;
  int convertedLen = PictureTag(text, textLen, linkWork_);
  if (convertedLen < 0 && !FindByte(text, textLen, ' ')) {
    // Without a space it holds no byte that escaping changes (it has no "<" or ">"), and it is
    // far below the escaper's stop: it stays as it is.
    converted = text;
    convertedLen = textLen;
  } else if (convertedLen < 0) {
    convertedLen = EscapeSegment(text, textLen, 0, linkWork_);
  }
  if (!Append(out, written, kSegmentLimit, converted, convertedLen) ||
      !AppendLiteral(out, written, kSegmentLimit, "</A>"))
    return EscapeSegment(candidate, len, 0, out);
  return written;
}

// Writes "<A HREF=...>" for the target to out and returns its length; -1 when the target is no
// link or the tag would not fit in a segment.
int Passes::LinkOpening(const char* target, int targetLen, char* out) {
  if (HoldsDoubleByte(target, targetLen)) return -1;
  // Any "@" makes a mail link; telephone bytes alone a telephone link; anything else a web link,
  // which needs a ".".
  const char* const end = target + targetLen;
  const LinkKind kind = FindByte(target, targetLen, '@')      ? LinkKind::Mail
                        : std::all_of(target, end, IsTelByte) ? LinkKind::Tel
                                                              : LinkKind::Web;
  if (kind == LinkKind::Web && !FindByte(target, targetLen, '.')) return -1;

  // "1:" before a target makes key 1 the link's access key, whatever the target is.
  const bool hasKey = targetLen >= 2 && IsAccessKey(target[0]) && target[1] == ':';
  const char* href = hasKey ? target + 2 : target;
  const int hrefLen = hasKey ? targetLen - 2 : targetLen;
  const char key[] = {'"', target[0], '"'};
  if (kind == LinkKind::Web && IsScriptTarget(href, hrefLen)) return -1;

  int len = 0;
  const int cap = kSegmentLimit;
  const bool fits =
      AppendLiteral(out, len, cap, "<A HREF=\"") &&
      (kind != LinkKind::Tel || AppendLiteral(out, len, cap, "tel:")) &&
      (kind != LinkKind::Mail || AppendLiteral(out, len, cap, "mailto:")) &&
      AppendAttributeText(out, len, cap, href, hrefLen) && AppendLiteral(out, len, cap, "\"") &&
      (!hasKey || (AppendLiteral(out, len, cap, " accesskey=") && Append(out, len, cap, key, 3))) &&
      AppendLiteral(out, len, cap, ">");
  return fits ? len : -1;
}

}  // namespace zephtal
