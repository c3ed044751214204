// Picture and link elements made from the tag candidates of the inline pass. A candidate that
// does not qualify is escaped as text; one above its size limit vanishes and raises the limit
// flag. A double quote in a picture name or link target is written as "&quot;", so the text of
// a document can never add an attribute to the page.
#include <cstring>

#include "append.h"
#include "convert.h"

namespace zephtal {

namespace {

// Longer candidates leave nothing in the output.
constexpr int kLongestImageCandidate = 10225;
constexpr int kLongestLinkCandidate = 10200;

enum class LinkKind { Tel, Mail, Web };

char FoldToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithFolded(const char* text, int len, const char* suffix) {
  const int n = static_cast<int>(std::strlen(suffix));
  if (len < n) return false;
  for (int i = 0; i < n; ++i)
    if (FoldToUpper(text[len - n + i]) != suffix[i]) return false;
  return true;
}

bool HasPictureSuffix(const char* candidate, int len) {
  return EndsWithFolded(candidate, len, ".GIF>") || EndsWithFolded(candidate, len, ".JPG>") ||
         EndsWithFolded(candidate, len, ".JPEG>");
}

// Every position is tested, not only the starts of characters.
bool HoldsDoubleByte(const char* text, int len) {
  for (int i = 0; i < len; ++i)
    if (Engine::IsLeadByte(text + i)) return true;
  return false;
}

bool IsTelByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '#' || c == '*' || c == ':'; }

bool IsAccessKey(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '#' || c == '*'; }

// Appends src as the inside of a double-quoted attribute value: its own double quotes become
// "&quot;", everything else stays as typed.
bool AppendAttributeText(char* buf, int& len, int capacity, const char* src, int n) {
  const char* end = src + n;
  for (const char* p = src; p < end;) {
    const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
    const char* stop = quote ? quote : end;
    if (!Append(buf, len, capacity, p, static_cast<int>(stop - p))) return false;
    if (quote && !AppendLiteral(buf, len, capacity, "&quot;")) return false;
    p = quote ? quote + 1 : end;
  }
  return true;
}

}  // namespace

void Engine::MakeImageTag() {
  const int len = workLen_;
  segLen_ = 0;
  SegBuf[0] = '\0';
  if (len > kLongestImageCandidate) {
    textWasCut_ = true;
    return;
  }
  if (!HasPictureSuffix(WorkBuf, len) || HoldsDoubleByte(WorkBuf + 1, len - 1)) return EscapeSegment(0);
  const bool fits = AppendLiteral(SegBuf, segLen_, kSegmentLimit, "<IMG SRC=\"") &&
                    AppendAttributeText(SegBuf, segLen_, kSegmentLimit, WorkBuf + 1, len - 2) &&
                    AppendLiteral(SegBuf, segLen_, kSegmentLimit, "\">");
  // Only a name full of quotes can outgrow the segment; it stays text.
  if (!fits) EscapeSegment(0);
}

void Engine::MakeLinkTag() {
  const int len = workLen_;
  segLen_ = 0;
  SegBuf[0] = '\0';
  if (len > kLongestLinkCandidate) {
    textWasCut_ = true;
    return;
  }
  // The candidate holds exactly one more "<", and "<" is never the second byte of a character.
  const char* second = static_cast<const char*>(std::memchr(WorkBuf + 1, '<', static_cast<size_t>(len - 1)));
  const int s = static_cast<int>(second - WorkBuf);
  if (s == 1 || len - s < 3) return EscapeSegment(0);
  if (!BuildLinkOpening(WorkBuf + s + 1, len - s - 2)) return EscapeSegment(0);

  // The link text is converted as a candidate of its own: a picture name becomes a picture.
  const char targetStart = WorkBuf[s + 1];
  WorkBuf[s] = '>';
  WorkBuf[s + 1] = '\0';
  workLen_ = s + 1;
  MakeImageTag();
  // Escaped text comes back between "&lt;" and "&gt;". When escaping stopped early the
  // result is too long for the link anyway, and the candidate is escaped whole below.
  const bool escaped = SegBuf[0] == '&';
  const char* text = escaped ? SegBuf + 4 : SegBuf;
  const int textLen = escaped ? segLen_ - 8 : segLen_;
  if (!Append(linkWork_, linkLen_, kSegmentLimit, text, textLen) ||
      !AppendLiteral(linkWork_, linkLen_, kSegmentLimit, "</A>")) {
    WorkBuf[s] = '<';
    WorkBuf[s + 1] = targetStart;
    workLen_ = len;
    return EscapeSegment(0);
  }
  std::memcpy(SegBuf, linkWork_, static_cast<size_t>(linkLen_) + 1);
  segLen_ = linkLen_;
}

// Builds "<A HREF=...>" for the target in linkWork_; false when the target is no link or the
// tag would not fit in a segment.
bool Engine::BuildLinkOpening(const char* target, int targetLen) {
  LinkKind kind = LinkKind::Tel;
  for (int i = 0; i < targetLen; ++i) {
    if (IsLeadByte(target + i)) return false;
    if (target[i] == '@')
      kind = LinkKind::Mail;
    else if (!IsTelByte(target[i]) && kind == LinkKind::Tel)
      kind = LinkKind::Web;
  }
  if (kind == LinkKind::Web && !std::memchr(target, '.', static_cast<size_t>(targetLen))) return false;

  // "1:" before a target makes key 1 the link's access key, whatever the target is.
  const bool hasKey = targetLen >= 2 && IsAccessKey(target[0]) && target[1] == ':';
  const char* href = hasKey ? target + 2 : target;
  const int hrefLen = hasKey ? targetLen - 2 : targetLen;
  const char* scheme = kind == LinkKind::Tel ? "tel:" : kind == LinkKind::Mail ? "mailto:" : "";
  const char key[] = {'"', target[0], '"'};

  linkLen_ = 0;
  linkWork_[0] = '\0';
  char* const buf = linkWork_;
  const int cap = kSegmentLimit;
  return AppendLiteral(buf, linkLen_, cap, "<A HREF=\"") &&
         Append(buf, linkLen_, cap, scheme, static_cast<int>(std::strlen(scheme))) &&
         AppendAttributeText(buf, linkLen_, cap, href, hrefLen) && AppendLiteral(buf, linkLen_, cap, "\"") &&
         (!hasKey ||
          (AppendLiteral(buf, linkLen_, cap, " accesskey=") && Append(buf, linkLen_, cap, key, 3))) &&
         AppendLiteral(buf, linkLen_, cap, ">");
}

}  // namespace zephtal
