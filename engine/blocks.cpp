// Block assembly: reads TextBuf line by line and wraps every line in the block markup that its
// class letter and its neighbours' letters call for; line 0 becomes the document head and a tail
// closes the page, which replaces the text. Each kept line yields one output line. Some 'B' letters
// become '0' on the way. The page stops after line 10,240, or before the first line that would take
// it past kPassLimit bytes; the tail is left off when it does not fit either.
#include <cstring>

#include "append.h"
#include "convert.h"

namespace zephtal {

namespace {

// The title and 10,240 further lines: line numbers 0 to 10,240.
constexpr int kLastPageLine = 10240;
// A line this long gets no markup at all, so that no marked-up line outgrows one line's output.
constexpr int kLongLine = 10211;
// The letter of no line: what LineClasses holds after the last line.
constexpr auto kNoClass = static_cast<LineClass>('\0');

constexpr char kHeadOpen[] = "<HTML><HEAD><TITLE>";
constexpr char kHeadClose[] = "</TITLE></HEAD><BODY>\n";
constexpr char kTail[] = "</BODY></HTML>\n";
constexpr int kTitleRoom = kLineLimit - (sizeof kHeadOpen - 1) - (sizeof kHeadClose - 1);

// The longest start of text, at most limit bytes, that ends between two characters.
int CharBoundaryAtMost(const char* text, int limit) {
  int at = 0;
  while (at < limit) {
    const int step = Engine::IsLeadByte(text + at) ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

}  // namespace

void Engine::AssembleBlocks() {
  OutBuf[0] = '\0';
  outLen_ = 0;
  int k = 0;
  for (int offset = 0, n; (n = ReadLine(offset)) != 0; offset += n, ++k) {
    if (LineBuf[lineLen_ - 1] == '\n') LineBuf[--lineLen_] = '\0';
    AssembleLine(k);
    if (k > kLastPageLine || !Append(OutBuf, outLen_, kPassLimit, SegBuf, segLen_)) {
      textWasCut_ = true;
      break;
    }
  }
  if (!AppendLiteral(OutBuf, outLen_, kPassLimit, kTail)) textWasCut_ = true;
  std::memcpy(TextBuf, OutBuf, static_cast<size_t>(outLen_) + 1);
  textLen_ = outLen_;
}

void Engine::AssembleLine(int k) {
  SegBuf[0] = '\0';
  segLen_ = 0;
  // lineLen_ no longer counts the line feed that AssembleBlocks has dropped.
  const int length = lineLen_;
  if (length >= kLongLine) return WriteSeg("", 0, length, "\n");
  if (k == 0) return AssembleTitle();

  const LineClass before = ClassOrNone(k - 1);
  const LineClass after = ClassOrNone(k + 1);
  switch (ClassOrNone(k)) {
    case LineClass::LineFeedOnly:
      return WriteSeg("", 0, 0, "\n");
    case LineClass::Blank:
      return WriteSeg("", 0, 0, "<BR>\n");
    case LineClass::Rule:
      return WriteSeg("", 0, 0, "<HR>\n");
    case LineClass::PreOpen:
      return WriteSeg("", 0, 0, "<PRE>\n");
    case LineClass::PreClose:
      return WriteSeg("", 0, 0, "</PRE>\n");
    case LineClass::PreBody:
      return WriteSeg("", 0, length, "\n");
    case LineClass::Plain:
      if (after == LineClass::Blank) return WriteSeg("", 0, length, CloseParagraph(k, "<P>\n"));
      return WriteSeg("", 0, length, after == kNoClass ? "\n" : "<BR>\n");
    case LineClass::AlignRight:
    case LineClass::AlignCenter:
      return AssembleAligned(k);
    case LineClass::Indented:
      return WriteSeg(before == LineClass::Indented ? "<DD>" : "<DL><DD>", 1, length,
                      after == LineClass::Indented ? "\n" : "</DL>\n");
    case LineClass::Bullet:
      // The bullet is "・" (two bytes) or the half-width "･" (one).
      return WriteSeg(before == LineClass::Bullet ? "<LI>" : "<UL><LI>", IsLeadByte(LineBuf) ? 2 : 1, length,
                      after == LineClass::Bullet ? "\n" : "</UL>\n");
    case LineClass::NumberFirst:
      return WriteSeg("<OL><LI>", NumberItemStart(), length,
                      after == LineClass::NumberNext ? "\n" : "</OL>\n");
    case LineClass::NumberNext:
      return WriteSeg("<LI>", NumberItemStart(), length, after == LineClass::NumberNext ? "\n" : "</OL>\n");
    default:
      // Only a line read after the last letter gets here; it leaves nothing on the page.
      textWasCut_ = true;
      return;
  }
}

LineClass Engine::ClassOrNone(int k) const { return k >= 0 && k <= kPassLimit ? ClassOf(k) : kNoClass; }

void Engine::AssembleTitle() {
  int length = lineLen_;
  if (length > kTitleRoom) {
    // Shortened so that the head stays one line of at most kLineLimit bytes.
    length = CharBoundaryAtMost(LineBuf, kTitleRoom);
    textWasCut_ = true;
  }
  WriteSeg(kHeadOpen, 0, length, kHeadClose);
}

void Engine::AssembleAligned(int k) {
  const LineClass run = ClassOrNone(k);
  const bool right = run == LineClass::AlignRight;
  const char* opening = "";
  if (ClassOrNone(k - 1) != run) {
    if (RunEndsBeforeBlank(k))
      opening = right ? "<P ALIGN=\"RIGHT\">" : "<P ALIGN=\"CENTER\">";
    else
      opening = right ? "<DIV ALIGN=\"RIGHT\">" : "<DIV ALIGN=\"CENTER\">";
  }
  const LineClass after = ClassOrNone(k + 1);
  const char* closing = after == run                ? "<BR>\n"
                        : after == LineClass::Blank ? CloseParagraph(k, "</P>\n")
                                                    : "</DIV>\n";
  // The "<R" or "<C" marker goes; a line too short to hold one keeps what it has.
  const int end = lineLen_ >= 2 ? lineLen_ - 2 : lineLen_;
  WriteSeg(opening, 0, end, closing);
}

bool Engine::RunEndsBeforeBlank(int first) const {
  const LineClass run = ClassOrNone(first);
  int last = first;
  while (ClassOrNone(last + 1) == run) ++last;
  return ClassOrNone(last + 1) == LineClass::Blank;
}

const char* Engine::CloseParagraph(int k, const char* closing) {
  // The closing already ends the paragraph, so the blank line after it gives a bare line feed.
  SetClass(k + 1, LineClass::LineFeedOnly);
  return closing;
}

int Engine::NumberItemStart() const {
  // "." is below 0x40, so the search never stops inside a double-byte character.
  const void* dot = std::memchr(LineBuf, '.', static_cast<size_t>(lineLen_));
  return dot ? static_cast<int>(static_cast<const char*>(dot) - LineBuf) + 1 : 0;
}

void Engine::WriteSeg(const char* opening, int from, int to, const char* closing) {
  // A line out of step with its letter may lack the prefix its letter would cut.
  if (from > to) from = to;
  Append(SegBuf, segLen_, kSegCapacity, opening, static_cast<int>(std::strlen(opening)));
  Append(SegBuf, segLen_, kSegCapacity, LineBuf + from, to - from);
  Append(SegBuf, segLen_, kSegCapacity, closing, static_cast<int>(std::strlen(closing)));
}

}  // namespace zephtal
