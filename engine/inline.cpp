// Inline conversion: reads TextBuf line by line with the class letters, cuts each line into text
// and tag segments, escapes "<", ">" and runs of spaces, and hands tag candidates to the picture
// and link converters. Every line the classifier read, a piece of an over-long text line too,
// gives one output line that ends in a line feed and that the block pass reads back as one line:
// its text stops at the last whole element or character within kLineLimit - 1 bytes, so that no
// later pass reads a line with another line's letter. The result replaces TextBuf. Lines after the
// page's lines and one more are dropped, and when the output would pass kPassLimit bytes the line
// that does not fit and all after it are dropped; every cut raises the limit flag.
// The pass reads each line and segment where it stands in the text and writes each converted
// segment straight after the output so far.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

#include "find.h"
#include "lines.h"
#include "passes.h"

namespace zephtal {

namespace {

// What FindTag makes of the segment it cuts.
constexpr int kTextSegment = 0;
constexpr int kImageCandidate = 1;  // "<", a name, ">"
constexpr int kLinkCandidate = 2;   // "<", a text, "<", a target, ">"

// The last line passed on: the title, the page's lines, and one more, which the block pass drops.
constexpr int kLastLine = kPageLines + 1;

// The bytes that escaping changes: "<" and ">" always, a space unless spaces are kept. Every
// other byte is copied as typed. The three are below 0x40 and so never the second byte of a
// double-byte character: a scan that only stops at them steps over whole characters.
constexpr unsigned char kAngle = 1;
constexpr unsigned char kSpace = 2;
struct EscapeTable {
  unsigned char of[256] = {};
  constexpr EscapeTable() {
    of[static_cast<unsigned char>('<')] = kAngle;
    of[static_cast<unsigned char>('>')] = kAngle;
    of[static_cast<unsigned char>(' ')] = kSpace;
  }
};
constexpr EscapeTable kEscapes;

// The 0x80 bit of each byte of word that is below 0x40: a byte is when neither of its two top bits
// is set, and the shift brings each byte's 0x40 bit to its 0x80 bit.
uint64_t BytesBelow0x40(uint64_t word) { return ~(word | word << 1) & 0x8080808080808080u; }

bool IsChanged(char c, unsigned char changed) { return kEscapes.of[static_cast<unsigned char>(c)] & changed; }

// Copies the bytes from p on to out, up to the first one that escaping changes or limit, and
// returns where it stopped. The scan takes eight bytes at a time. Those bytes are below 0x40, and
// every byte of Japanese text (both bytes of a double-byte character, and half-width kana) is
// 0x40 or more, so most words are passed at the first test; the others are searched for the
// bytes themselves, unless they hold only one byte below 0x40. A word is copied whole before it is looked at,
// so out may get a few bytes past the stop, never past limit. Always inlined into the escaper: it
// runs once for every run of text, most of them short, and a call would cost more than the scan.
[[gnu::always_inline]] inline const char* CopyUnchanged(const char* p, const char* limit, char* out,
                                                        unsigned char changed) {
#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
  // Sixteen bytes at a time are compared with each byte that escaping changes (with spaces kept,
  // "<" stands in for the space). The word scan below takes the rest.
  const __m128i less = _mm_set1_epi8('<');
  const __m128i greater = _mm_set1_epi8('>');
  const __m128i space = _mm_set1_epi8(changed & kSpace ? ' ' : '<');
  for (; limit - p >= 16; p += 16, out += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, greater)),
                     _mm_cmpeq_epi8(bytes, space));
    if (const int found = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  for (; limit - p >= 8; p += 8, out += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    std::memcpy(out, &word, 8);
    const uint64_t below = BytesBelow0x40(word);
    if (below == 0) continue;
    if ((below & (below - 1)) == 0) {
      // A single one, such as a line feed, is looked up.
      const char* const at = p + __builtin_ctzll(below) / 8;
      if (IsChanged(*at, changed)) return at;
      continue;
    }
    uint64_t found = BytesEqualTo(word, '<') | BytesEqualTo(word, '>');
    if (changed & kSpace) found |= BytesEqualTo(word, ' ');
    if (found != 0) return p + __builtin_ctzll(found) / 8;
  }
  for (; p < limit && !IsChanged(*p, changed); ++p, ++out) *out = *p;
  return p;
}

// Where the first byte that may make a line's converted form differ from it stands in the n
// bytes at line, or n: a "<" or ">", or a space that follows a space.
int FirstChangeAt(const char* line, int n) {
  int i = 0;
#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
  // Sixteen bytes at a time, the last sixteen overlapping the ones before; the byte after each
  // sixteen is read for the spaces, and the line's end is followed by a byte of the text or its
  // terminator.
  const __m128i less = _mm_set1_epi8('<');
  const __m128i greater = _mm_set1_epi8('>');
  const __m128i space = _mm_set1_epi8(' ');
  if (n < 16) {
    // A short line is looked at whole, without a branch for each byte: the sixteen bytes from its
    // start lie in the buffer, which goes on far past the text, and those past the line are left out.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 1));
    const __m128i spaces = _mm_and_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(next, space));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, greater)), spaces);
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(hits)) & FirstBits(n);
    return found ? __builtin_ctz(found) : n;
  }
  for (;; i += 16) {
    const int at = n - i >= 16 ? i : n - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at + 1));
    const __m128i spaces = _mm_and_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(next, space));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, greater)), spaces);
    if (const int found = _mm_movemask_epi8(hits)) return at + __builtin_ctz(static_cast<unsigned>(found));
    if (at + 16 >= n) return n;
  }
#endif
  for (; i < n; ++i) {
    const char c = line[i];
    if (c == '<' || c == '>' || (c == ' ' && i + 1 < n && line[i + 1] == ' ')) return i;
  }
  return n;
}

}  // namespace

// Most lines hold nothing that escaping changes, and convert to themselves; the one-go path then
// copies them straight from the text. Such a line ends in its line feed, is far below the
// escaper's stop, holds no ">" and no run of spaces, and no "<" but an alignment marker just
// before its line feed, which the escaper leaves raw. One segment then runs over the whole line,
// so its first space is plain and every other space follows a byte that is no space. Bytes after
// the line are read, up to seventeen from its start: the text goes on after it, or ends in its
// terminator in a buffer far larger than any text.
Passes::Unchanged Passes::UnchangedByEscaping(const char* line, int n) {
  if (n > kEscapeStop || line[n - 1] != '\n') return Unchanged::No;
  const int at = FirstChangeAt(line, n);
  if (at == n) return Unchanged::Plain;
  if (at == n - 3 && line[at] == '<' && (line[n - 2] == 'R' || line[n - 2] == 'C')) return Unchanged::EndsInMarker;
  return Unchanged::No;
}

void Passes::ConvertInline() { TakeResult(InlineText(TextBuf, textLen_, OutBuf)); }

// Converts the text of length bytes into out and returns the length of the result.
int Passes::InlineText(const char* text, int length, char* out) {
  int outLen = 0;
  for (int k = 0, offset = 0; offset < length; ++k) {
    const int n = LineLength(text + offset, length - offset);
    // Written in place past the end of the output, which has room for far more than a line.
    const int written = InlineLine(k, text + offset, n, out + outLen);
    if (written > kPassLimit - outLen) {
      // Out keeps only the lines before it, so that the letters still match the lines.
      textWasCut_ = true;
      break;
    }
    outLen += written;
    offset += n;
    if (k == kLastLine) {
      if (offset < length) textWasCut_ = true;
      break;
    }
  }
  out[outLen] = '\0';
  return outLen;
}

// Converts line k, n bytes at line, to out, which has room for kInlineLineRoom bytes, and returns
// the length of the result: at most kLineLimit bytes, ended by the line's only line feed.
int Passes::InlineLine(int k, const char* line, int n, char* out) {
  const bool escapeOnly = ClassOf(k) == LineClass::Title || ClassOf(k) == LineClass::PreBody;
  int outLen = 0;
  for (int p = 0; p < n;) {
    // Each segment is written whole after the text so far; what passes the line's room is cut.
    int length = n - p;
    const int written = ConvertNextSegment(line + p, length, escapeOnly, out + outLen);
    if (written > kLongestLineText - outLen) {
      outLen += KeepWhatFits(line + p, length, escapeOnly, out + outLen, written, kLongestLineText - outLen);
      break;
    }
    p += length;
    outLen += written;
  }
  if (outLen == 0 || out[outLen - 1] != '\n') EndLine(out, outLen);
  return outLen;
}

// The converted segment at out, written bytes from the length bytes at rest, passes the room left
// for its line's text: returns how much of it stays. The line's own line feed, which ends its
// last segment, does not count. An element stays whole or goes, and so does a marker, the only
// other segment whose converted form begins with "<"; text keeps the characters whose escaped
// forms fit.
int Passes::KeepWhatFits(const char* rest, int length, bool escapeOnly, char* out, int written, int room) {
  if (out[written - 1] == '\n' && written - 1 <= room) return written;
  textWasCut_ = true;
  if (out[0] == '<') return 0;
  const int textLength = rest[length - 1] == '\n' ? length - 1 : length;
  return EscapeWithin(rest, textLength, escapeOnly ? 1 : 0, out, room);
}

// Ends a converted line that has no line feed: a piece of an over-long text line, which the line
// reader cut without one, or a line whose text a limit cut before it. A raw "<" that ends it is
// the escaper's alignment marker whose letter a limit cut off; alone it could open a tag with
// whatever follows, so it goes too.
void Passes::EndLine(char* out, int& outLen) {
  if (outLen > 0 && out[outLen - 1] == '<') --outLen;
  out[outLen++] = '\n';
}

// Escapes the longest start of the segment of n bytes at in whose escaped form fits in room bytes
// and ends between two characters, as EscapeSegment would write it, and returns its length.
int Passes::EscapeWithin(const char* in, int n, int keepSpaces, char* out, int room) {
  int i = 0;
  int written = 0;
  // Each character that starts at least kLongestEscape bytes before the end of the room fits
  // whole; the last few are escaped one at a time.
  if (room > kLongestEscape) {
    const int stop = room - kLongestEscape < kEscapeStop ? room - kLongestEscape : kEscapeStop;
    written = EscapeUpTo<false>(in, n, keepSpaces, out, i, 0, stop);
  }
  while (i < n && written <= kEscapeStop) {
    int next = i;
    const int more = EscapeUpTo<false>(in, n, keepSpaces, out, next, written, written);
    if (more > room) break;
    i = next;
    written = more;
  }
  return written;
}

// Converts the segment that FindTag would cut off the n bytes at rest into out, sets n to its
// length and returns the bytes written. FindTag only cuts at the first "<" or ">" of the rest or
// after it, so the bytes before that are escaped at once, and a rest without either, the usual
// case, is escaped in a single scan.
inline int Passes::ConvertNextSegment(const char* rest, int& n, bool escapeOnly, char* out) {
  // The line feed after a tag, the end of many lines, is a segment of its own.
  if (n == 1 && rest[0] == '\n') {
    out[0] = '\n';
    return 1;
  }
  const int keepSpaces = escapeOnly ? 1 : 0;
  int done = 0;
  int written = rest[0] == '<' ? 0 : EscapeUpTo<true>(rest, n, keepSpaces, out, done, 0, kEscapeStop);
  if (done < n) {
    int kind = kTextSegment;
    n = FindTag(rest, n, kind);
    // A candidate begins with the "<" where escaping paused, so nothing of it is written yet.
    if (kind == kImageCandidate && !escapeOnly) return MakeImageTag(rest, n, out);
    if (kind == kLinkCandidate && !escapeOnly) return MakeLinkTag(rest, n, out);
    if (written <= kEscapeStop)
      written = EscapeUpTo<false>(rest, n, keepSpaces, out, done, written, kEscapeStop);
  }
  // The line's own line feed is written after a stop all the same.
  if (done < n && !(done == n - 1 && rest[done] == '\n')) textWasCut_ = true;
  return written;
}

// The length of the segment that begins the n bytes at rest, and its kind. The choice depends on
// the bytes up to the first ">" only. "<" and ">" are below 0x40 and so never the second byte of
// a character: plain byte searches find exactly the single-byte ones.
int Passes::FindTag(const char* rest, int n, int& kind) {
  kind = kTextSegment;
#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
  // Most tags are short: when the first ">" is among the sixteen bytes from rest, two compares
  // find it and every "<" before it.
  const unsigned greater = BytesEqualTo16(rest, '>');
  const int span = greater != 0 ? __builtin_ctz(greater) : 16;
  if (span < n && span < 16) {
    const unsigned less = BytesEqualTo16(rest, '<') & FirstBits(span);
    // A ">" before any "<" makes the rest of the line text.
    if (less == 0) return n;
    // Only the last two "<" before a ">" can make a link. The "<" are told apart by clearing the
    // lowest bit, not counted: without a popcount instruction in the baseline x86-64, counting
    // calls the library.
    const unsigned others = less & (less - 1);
    const bool atMostTwo = (others & (others - 1)) == 0;
    const unsigned beforeLast = less & ~(1u << (31 - __builtin_clz(less)));
    const int chosen = atMostTwo ? __builtin_ctz(less) : 31 - __builtin_clz(beforeLast);
    if (chosen != 0) return chosen;
    kind = others == 0 ? kImageCandidate : kLinkCandidate;
    return span + 1;
  }
#endif
  const char* const gt = FindByte(rest, n, '>');
  if (!gt) return n;
  int count = 0;
  const char* first = nullptr;
  const char* beforeLast = nullptr;
  const char* last = nullptr;
  const char* p = FindByte(rest, static_cast<int>(gt - rest), '<');
  for (; p; p = FindByte(p + 1, static_cast<int>(gt - p - 1), '<')) {
    ++count;
    if (!first) first = p;
    beforeLast = last;
    last = p;
  }
  // A ">" before any "<" makes the rest of the line text.
  if (count == 0) return n;
  // Only the last two "<" before a ">" can make a link.
  const char* const chosen = count <= 2 ? first : beforeLast;
  if (chosen != rest) return static_cast<int>(chosen - rest);
  kind = count == 1 ? kImageCandidate : kLinkCandidate;
  return static_cast<int>(gt + 1 - rest);
}

// Escapes the segment of n bytes at in into out and returns the bytes written. Escaping stops once
// more than kEscapeStop bytes are written. Whatever follows the segment counts as its end.
int Passes::EscapeSegment(const char* in, int n, int keepSpaces, char* out) {
  int done = 0;
  const int written = EscapeUpTo<false>(in, n, keepSpaces, out, done, 0, kEscapeStop);
  if (done < n) textWasCut_ = true;
  return written;
}

// Escapes the segment of n bytes at in from byte i on, where written bytes of its escaped form are
// already in out, and returns the bytes written in all; i is left after the last byte escaped.
// With untilAngle it pauses at the first "<" or ">", which it leaves to the caller. Like the
// escaper's stop at kEscapeStop, stop ends it before the first character that starts past it.
template <bool untilAngle>
int Passes::EscapeUpTo(const char* in, int n, int keepSpaces, char* out, int& i, int written, int stop) {
  const unsigned char changed = keepSpaces ? kAngle : kAngle | kSpace;
  while (i < n && written <= stop) {
    // A run of unchanged bytes holds whole characters, since no byte that escaping changes is a
    // second byte. It is copied as it is unless it goes on past the stop.
    const int room = stop + 1 - written;
    const int limit = n - i > room ? i + room : n;
    // Changed bytes often come in a row, as runs of spaces do: then there is no run to copy.
    const int run = IsChanged(in[i], changed)
                        ? i
                        : static_cast<int>(CopyUnchanged(in + i, in + limit, out + written, changed) - in);
    if (run == limit && limit < n && !IsChanged(in[limit], changed)) {
      // The stop falls inside the run, which is copied up to the first character that reaches
      // it. As for the line reader's pieces, the characters are walked from the nearest byte
      // before the stop that surely ends one.
      int length = room;
      while (length > 0 && !EndsACharacter(in[i + length - 1])) --length;
      while (length < room) length += i + length + 1 < n && IsLeadByte(in + i + length) ? 2 : 1;
      std::memcpy(out + written, in + i, static_cast<size_t>(length));
      written += length;
      i += length;
      break;
    }
    written += run - i;
    i = run;
    if (i == n || written > stop) break;
    if (untilAngle && (in[i] == '<' || in[i] == '>')) break;
    const char c = in[i++];
    if (c == '<') {
      // "<R" and "<C" at the end of a segment are the alignment marker the block pass strips.
      const bool marker = i < n && (in[i] == 'R' || in[i] == 'C') && (i + 1 == n || in[i + 1] == '\n');
      if (marker) {
        out[written++] = '<';
        ++markersWritten_;
      } else {
        std::memcpy(out + written, "&lt;", 4);
        written += 4;
      }
    } else if (c == '>') {
      std::memcpy(out + written, "&gt;", 4);
      written += 4;
    } else if (written > 0 && out[written - 1] == ' ') {
      // A run of spaces alternates, so that a browser keeps them all.
      std::memcpy(out + written, "&nbsp;", 6);
      written += 6;
    } else {
      out[written++] = ' ';
    }
  }
  return written;
}

}  // namespace zephtal

namespace zephtal {

// The segment is converted as the pass converts it, into OutBuf, which only a conversion reads:
// what it begins with tells what it became. The counts of a conversion stay as they were.
int Passes::NextSegment(const char* text, int length, SegmentKind& kind) {
  kind = SegmentKind::Text;
  if (length <= 0) return 0;
  // The scans read up to sixteen bytes past what they are given, which the engine's own buffers
  // allow and a caller's may not: the segment is looked for in a copy. A conversion cuts a line
  // into pieces of kLineLimit bytes, so no segment runs further.
  const int copied = length < kLineLimit ? length : kLineLimit;
  std::memcpy(LineBuf, text, static_cast<size_t>(copied));
  LineBuf[copied] = '\0';
  const bool wasCut = textWasCut_;
  const unsigned markers = markersWritten_;
  int n = copied;
  const int written = ConvertNextSegment(LineBuf, n, false, OutBuf);
  textWasCut_ = wasCut;
  markersWritten_ = markers;
  if (written >= 5 && std::memcmp(OutBuf, "<IMG ", 5) == 0) kind = SegmentKind::Picture;
  if (written >= 3 && std::memcmp(OutBuf, "<A ", 3) == 0) kind = SegmentKind::Link;
  return n;
}

}  // namespace zephtal
