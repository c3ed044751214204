// Inline conversion: reads TextBuf line by line with the class letters, cuts each line into text
// and tag segments, escapes "<", ">" and runs of spaces, and hands tag candidates to the picture
// and link converters. One output line per line; the result replaces TextBuf. Lines past 10,241
// are dropped, and when the output would pass 204,800 bytes the line that does not fit and all
// after it are dropped; every cut raises the limit flag.
#include <cstring>

#include "append.h"
#include "convert.h"

namespace zephtal {

namespace {

// What FindTag makes of the segment it cuts.
constexpr int kTextSegment = 0;
constexpr int kImageCandidate = 1;  // "<", a name, ">"
constexpr int kLinkCandidate = 2;   // "<", a text, "<", a target, ">"

// The title, the 10,240 lines a page can hold, and one more, which the block pass drops.
constexpr int kLastLine = kLineLimit + 1;

bool ChangedByEscaping(char c, int keepSpaces) { return c == '<' || c == '>' || (c == ' ' && !keepSpaces); }

}  // namespace

void Engine::ConvertInline() {
  outLen_ = 0;
  OutBuf[0] = '\0';
  int offset = 0;
  for (int k = 0;; ++k) {
    const int n = ReadLine(offset);
    if (n == 0) break;
    offset += n;
    if (!ConvertInlineLine(k)) {
      textWasCut_ = true;
      break;
    }
    if (k == kLastLine) {
      if (TextBuf[offset] != '\0') textWasCut_ = true;
      break;
    }
  }
  std::memcpy(TextBuf, OutBuf, static_cast<size_t>(outLen_) + 1);
  textLen_ = outLen_;
}

// Appends the converted line k to OutBuf. When it does not fit, OutBuf keeps only the lines
// before it, so that the letters still match the lines, and the result is false.
bool Engine::ConvertInlineLine(int k) {
  const int lineStart = outLen_;
  const bool escapeOnly = ClassOf(k) == LineClass::Title || ClassOf(k) == LineClass::PreBody;
  for (int p = 0; p < lineLen_;) {
    LoadRestOfLine(p);
    const int kind = FindTag();
    p += workLen_;
    ConvertSegment(kind, escapeOnly);
    if (!Append(OutBuf, outLen_, kPassLimit, SegBuf, segLen_)) {
      outLen_ = lineStart;
      OutBuf[outLen_] = '\0';
      return false;
    }
  }
  return true;
}

// FindTag decides by the bytes up to the first ">" and, when a "<" stands before it, cuts there
// at the latest; otherwise the whole rest is one segment. So only that much of the rest is
// copied: copying the whole rest for every segment would make a line of many tags quadratic.
void Engine::LoadRestOfLine(int from) {
  const char* rest = LineBuf + from;
  const auto restLen = static_cast<size_t>(lineLen_ - from);
  const char* gt = static_cast<const char*>(std::memchr(rest, '>', restLen));
  size_t len = restLen;
  if (gt && std::memchr(rest, '<', static_cast<size_t>(gt - rest))) len = static_cast<size_t>(gt - rest) + 1;
  std::memcpy(WorkBuf, rest, len);
  WorkBuf[len] = '\0';
  workLen_ = static_cast<int>(len);
}

void Engine::ConvertSegment(int kind, bool escapeOnly) {
  if (escapeOnly || kind == kTextSegment) return EscapeSegment(escapeOnly ? 1 : 0);
  if (kind == kImageCandidate) return MakeImageTag();
  MakeLinkTag();
}

int Engine::FindTag() {
  // "<" and ">" are below 0x40 and so never the second byte of a character: plain byte
  // searches find exactly the single-byte ones.
  char* const start = WorkBuf;
  char* const gt = static_cast<char*>(std::memchr(start, '>', static_cast<size_t>(workLen_)));
  if (!gt) return kTextSegment;
  int count = 0;
  char* first = nullptr;
  char* beforeLast = nullptr;
  char* last = nullptr;
  for (char* p = start; (p = static_cast<char*>(std::memchr(p, '<', static_cast<size_t>(gt - p)))); ++p) {
    ++count;
    if (!first) first = p;
    beforeLast = last;
    last = p;
  }
  // A ">" before any "<" makes the rest of the line text.
  if (count == 0) return kTextSegment;
  // Only the last two "<" before a ">" can make a link.
  char* const chosen = count <= 2 ? first : beforeLast;
  if (chosen != start) {
    *chosen = '\0';
    workLen_ = static_cast<int>(chosen - start);
    return kTextSegment;
  }
  gt[1] = '\0';
  workLen_ = static_cast<int>(gt + 1 - start);
  return count == 1 ? kImageCandidate : kLinkCandidate;
}

void Engine::EscapeSegment(int keepSpaces) {
  const char* in = WorkBuf;
  const int n = workLen_;
  int written = 0;
  auto put = [&](const char* text, int len) {
    std::memcpy(SegBuf + written, text, static_cast<size_t>(len));
    written += len;
  };
  int i = 0;
  while (i < n && written <= kEscapeStop) {
    int run = i;
    while (run < n && !ChangedByEscaping(in[run], keepSpaces)) ++run;
    if (run > i) {
      // A run holds whole characters: no byte that escaping changes is a second byte.
      if (written + (run - i) <= kEscapeStop + 1) {
        put(in + i, run - i);
        i = run;
      } else {
        while (i < run && written <= kEscapeStop) {
          const int width = IsLeadByte(in + i) ? 2 : 1;
          put(in + i, width);
          i += width;
        }
      }
      continue;
    }
    const char c = in[i++];
    if (c == '<') {
      // "<R" and "<C" at the end of a segment are the alignment marker the block pass strips.
      const bool marker = (in[i] == 'R' || in[i] == 'C') && (i + 1 == n || in[i + 1] == '\n');
      if (marker)
        put("<", 1);
      else
        put("&lt;", 4);
    } else if (c == '>') {
      put("&gt;", 4);
    } else if (written > 0 && SegBuf[written - 1] == ' ') {
      put("&nbsp;", 6);  // a run of spaces alternates, so that a browser keeps them all
    } else {
      put(" ", 1);
    }
  }
  if (i < n) textWasCut_ = true;
  SegBuf[written] = '\0';
  segLen_ = written;
}

}  // namespace zephtal
