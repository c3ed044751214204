// The page in one go, ConvertText's way after the classifier: each line that the classifier read
// goes through the inline pass, its block markup and the tab and line-end pass at once, and is
// written once into the result, with CR LF line ends. Every pass turns one line into one line, so
// the letters of the neighbouring lines are known when a line is written; the block pass changes a
// letter only of the line after the one it assembles. The page is byte for byte the one the passes
// give when they run one after the other: each limit counts what its own pass would have written
// (the inline and block passes' kPassLimit, the block pass's line cap) and cuts at the same line.
#include <string_view>

#include "expand.h"
#include "lines.h"
#include "passes.h"

namespace zephtal {

namespace {

// Whether the bytes at p are an alignment marker, "<R" or "<C".
bool IsMarkerAt(const char* p) { return p[0] == '<' && IsMarkerLetter(p[1]); }

}  // namespace

int Passes::WritePage(const char* text, int length, char* out) {
  TabText tab(TabWidth);
  Output page(out, true);
  const char* const textEnd = text + length;
  // Tabs pass through the inline and block passes as typed: only lines with one in the text need
  // the tab pass's work.
  const char* nextTab = FindOrEnd(text, textEnd, '\t');
  int inlined = 0;    // what the inline pass would have written so far
  int assembled = 0;  // and the block pass
  bool full = false;  // the result buffer, which only a text no conversion produces fills
  int k = 0;
  for (int offset = 0; offset < length; ++k) {
    if (k > kPageLines) {
      textWasCut_ = true;
      break;
    }
    const char* const line = text + offset;
    const int n = lineLengths_[k];
    offset += n;
    // The line as converted, and whether it may hold an alignment marker.
    const char* converted = line;
    int convertedLength = n;
    unsigned markers = 0;
    const Unchanged unchanged = UnchangedByEscaping(line, n);
    if (unchanged == Unchanged::No) {
      const unsigned markersBefore = markersWritten_;
      convertedLength = InlineLine(k, line, n, lineWork_);
      converted = lineWork_;
      markers = markersWritten_ - markersBefore;
    } else if (unchanged == Unchanged::EndsInMarker) {
      markers = 1;
    }
    if (convertedLength > kPassLimit - inlined) {
      textWasCut_ = true;
      break;
    }
    inlined += convertedLength;
    const LineMarkup markup = MarkupOf(k, converted, convertedLength - 1);
    if (markup.Length() > kPassLimit - assembled) {
      textWasCut_ = true;
      break;
    }
    assembled += markup.Length();

    // The tab pass. The markup holds no tab and no "<" that an "R" or "C" follows, and forms none
    // with the line's text: only the text between them may change. Its "<" before "R" or "C" are
    // the escaper's markers; the block pass took off the one that ends an aligned line.
    const bool preformatted = ClassOf(k) == LineClass::PreBody;
    const bool lineEnd = preformatted || KeepLineBreaks == 1;
    const char* const from = converted + markup.from;
    const int textLength = markup.to - markup.from;
    if (markers == 1 && markup.to == convertedLength - 3 && IsMarkerAt(converted + markup.to)) markers = 0;
    const bool tabs = nextTab < line + n;
    if (tabs) nextTab = FindOrEnd(line + n, textEnd, '\t');
    const std::string_view closing = markup.closing.substr(0, markup.closing.size() - 1);

    // The usual line: its text as it is between its markup and a line end, with one check of the
    // room for all of it.
    if (KeepLineBreaks == 1 && markers == 0 && !tabs && page.PutLine(markup.opening, from, textLength, closing))
      continue;
    if (KeepLineBreaks != 1 && markup.Length() > 1) {
      const char first = !markup.opening.empty() ? markup.opening[0] : textLength > 0 ? *from : closing[0];
      if (!page.EscapeMarkerBefore(first)) {
        full = textWasCut_ = true;
        break;
      }
    }
    const Output::Mark lineStart = page.Here();
    bool written = page.Put(markup.opening);
    if (markers > 0 || (tabs && !preformatted)) {
      Specials specials(from, from + textLength);
      written = written && PutLineText(page, from, textLength, specials, preformatted ? nullptr : &tab);
    } else {
      written = written && page.Put(from, textLength);
    }
    if (!(written && page.Put(closing) && (!lineEnd || page.PutLineEnd()))) {
      page.Restore(lineStart);
      full = textWasCut_ = true;
      break;
    }
  }

  // The tail is the line after the last one kept, and takes that line's letter in the tab pass.
  const Output::Mark tailStart = page.Here();
  const bool tailFits = !full && static_cast<int>(kPageTail.size()) <= kPassLimit - assembled;
  const bool tailEnd = KeepLineBreaks == 1 || ClassOf(k) == LineClass::PreBody;
  if (!tailFits || !page.Put(kPageTail.substr(0, kPageTail.size() - 1)) || (tailEnd && !page.PutLineEnd())) {
    page.Restore(tailStart);
    textWasCut_ = true;
  }
  LowerTabWidth(tab, TabWidth);
  out[page.Length()] = '\0';
  return page.Length();
}

}  // namespace zephtal
