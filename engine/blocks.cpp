// Block assembly: reads TextBuf line by line and wraps every line in the block markup that its
// class letter and its neighbours' letters call for; line 0 becomes the document head and a tail
// closes the page, which replaces the text. Each kept line yields one output line. Some 'B' letters
// become '0' on the way. The page stops after the title and kPageLines more lines, or before the
// first line that would take it past kPassLimit bytes; the tail is left off when it does not fit
// either.
#include <cstring>
#include <string_view>

#include "append.h"
#include "lines.h"
#include "passes.h"
#include "shapes.h"

namespace zephtal {

using namespace std::string_view_literals;

namespace {

// A line this long gets no markup at all, so that no marked-up line outgrows one line's output.
constexpr int kLongLine = 10211;
// The letter of no line: what LineClasses holds after the last line.
constexpr auto kNoClass = static_cast<LineClass>('\0');

constexpr std::string_view kHeadOpen = "<HTML><HEAD><TITLE>";
constexpr std::string_view kHeadClose = "</TITLE></HEAD><BODY>\n";
constexpr int kTitleRoom = kLineLimit - static_cast<int>(kHeadOpen.size() + kHeadClose.size());

// The longest start of text, at most limit bytes, that ends between two characters.
int CharBoundaryAtMost(const char* text, int limit) {
  int at = 0;
  while (at < limit) {
    const int step = IsLeadByte(text + at) ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

}  // namespace

void Passes::AssembleBlocks() { TakeResult(AssembleText(TextBuf, textLen_, OutBuf)); }

// Assembles the text of length bytes into out and returns the length of the page. Each line is
// read where it stands and written straight after the page so far, which has room for far more
// than one line: a line that passes the limit is simply not counted.
int Passes::AssembleText(const char* text, int length, char* out) {
  int outLen = 0;
  for (int k = 0, offset = 0; offset < length; ++k) {
    const char* line = text + offset;
    const int n = LineLength(line, length - offset);
    offset += n;
    const int textLength = line[n - 1] == '\n' ? n - 1 : n;
    const int written = WriteLine(MarkupOf(k, line, textLength), line, out + outLen);
    if (k > kPageLines || written > kPassLimit - outLen) {
      textWasCut_ = true;
      break;
    }
    outLen += written;
  }
  if (!Append(out, outLen, kPassLimit, kPageTail.data(), static_cast<int>(kPageTail.size()))) textWasCut_ = true;
  out[outLen] = '\0';
  return outLen;
}

// The markup of line k, whose length bytes (without its line feed) begin at line.
Passes::LineMarkup Passes::MarkupOf(int k, const char* line, int length) {
  if (length >= kLongLine) return {""sv, 0, length, "\n"sv};
  if (k == 0) return TitleMarkup(line, length);

  const LineClass before = ClassOrNone(k - 1);
  const LineClass after = ClassOrNone(k + 1);
  switch (ClassOrNone(k)) {
    case LineClass::LineFeedOnly:
      return {""sv, 0, 0, "\n"sv};
    case LineClass::Blank:
      return {""sv, 0, 0, "<BR>\n"sv};
    case LineClass::Rule:
      return {""sv, 0, 0, "<HR>\n"sv};
    case LineClass::PreOpen:
      return {""sv, 0, 0, "<PRE>\n"sv};
    case LineClass::PreClose:
      return {""sv, 0, 0, "</PRE>\n"sv};
    case LineClass::PreBody:
      return {""sv, 0, length, "\n"sv};
    case LineClass::Plain:
      if (after == LineClass::Blank) return {""sv, 0, length, CloseParagraph(k, "<P>\n"sv)};
      return {""sv, 0, length, after == kNoClass ? "\n"sv : "<BR>\n"sv};
    case LineClass::AlignRight:
    case LineClass::AlignCenter:
      return AlignedMarkup(k, line, length);
    // The leading space, the bullet and the number go only where they stand: a line that a limit
    // cut keeps its letter, and what begins it then is text or an element, never to be cut into.
    case LineClass::Indented:
      return {before == LineClass::Indented ? "<DD>"sv : "<DL><DD>"sv, length >= 1 && line[0] == ' ' ? 1 : 0,
              length, after == LineClass::Indented ? "\n"sv : "</DL>\n"sv};
    case LineClass::Bullet:
      return {before == LineClass::Bullet ? "<LI>"sv : "<UL><LI>"sv, BulletLength(line, length), length,
              after == LineClass::Bullet ? "\n"sv : "</UL>\n"sv};
    case LineClass::NumberFirst:
      return {"<OL><LI>"sv, ItemNumberLength(line, length), length,
              after == LineClass::NumberNext ? "\n"sv : "</OL>\n"sv};
    case LineClass::NumberNext:
      return {"<LI>"sv, ItemNumberLength(line, length), length,
              after == LineClass::NumberNext ? "\n"sv : "</OL>\n"sv};
    default:
      // Only a line read after the last letter gets here; it leaves nothing on the page.
      textWasCut_ = true;
      return {""sv, 0, 0, ""sv};
  }
}

Passes::LineMarkup Passes::TitleMarkup(const char* line, int length) {
  if (length > kTitleRoom) {
    // Shortened so that the head stays one line of at most kLineLimit bytes.
    length = CharBoundaryAtMost(line, kTitleRoom);
    textWasCut_ = true;
  }
  return {kHeadOpen, 0, length, kHeadClose};
}

Passes::LineMarkup Passes::AlignedMarkup(int k, const char* line, int length) {
  const LineClass run = ClassOrNone(k);
  const bool right = run == LineClass::AlignRight;
  std::string_view opening;
  if (ClassOrNone(k - 1) != run) {
    if (RunEndsBeforeBlank(k))
      opening = right ? "<P ALIGN=\"RIGHT\">"sv : "<P ALIGN=\"CENTER\">"sv;
    else
      opening = right ? "<DIV ALIGN=\"RIGHT\">"sv : "<DIV ALIGN=\"CENTER\">"sv;
  }
  const LineClass after = ClassOrNone(k + 1);
  const std::string_view closing = after == run                ? "<BR>\n"sv
                                   : after == LineClass::Blank ? CloseParagraph(k, "</P>\n"sv)
                                                               : "</DIV>\n"sv;
  // The "<R" or "<C" marker goes where it stands; a line whose marker a limit cut off keeps its
  // text whole.
  const int end = EndsInMarker(line, length, static_cast<char>(run)) ? length - 2 : length;
  return {opening, 0, end, closing};
}

bool Passes::RunEndsBeforeBlank(int first) const {
  const LineClass run = ClassOrNone(first);
  int last = first;
  while (ClassOrNone(last + 1) == run) ++last;
  return ClassOrNone(last + 1) == LineClass::Blank;
}

std::string_view Passes::CloseParagraph(int k, std::string_view closing) {
  // The closing already ends the paragraph, so the blank line after it gives a bare line feed.
  SetClass(k + 1, LineClass::LineFeedOnly);
  return closing;
}

// Writes the line's markup around its bytes from markup.from to markup.to to out and returns the
// bytes written: never more than a line's output, see kLongLine and kTitleRoom. Inline: it runs
// once per line, and a call costs about as much as its work.
inline int Passes::WriteLine(const LineMarkup& markup, const char* line, char* out) {
  int written = 0;
  auto put = [&](const char* bytes, size_t n) {
    CopyBytes(out + written, bytes, static_cast<int>(n));
    written += static_cast<int>(n);
  };
  if (!markup.opening.empty()) put(markup.opening.data(), markup.opening.size());
  put(line + markup.from, static_cast<size_t>(markup.to - markup.from));
  put(markup.closing.data(), markup.closing.size());
  return written;
}

}  // namespace zephtal
