// Tab expansion and line breaks: the last line pass over the finished page. It reads TextBuf
// line by line with the letters in LineClasses, expands tabs, writes every "<" that stands before
// "R" or "C" as "&lt;", and ends each line with a line feed or joins it to the next as
// KeepLineBreaks says; preformatted ('G') lines keep their tabs and always their line feed.
// The result may be many times kPassLimit: it goes straight into OutBuf, which is sized for the
// largest one, and then replaces TextBuf. Only a text no conversion can produce is cut.
#include <cstring>

#include "expand.h"
#include "lines.h"
#include "passes.h"

namespace zephtal {

void Passes::ExpandTabs() {
  TakeResult(ExpandText(TextBuf, textLen_, OutBuf));
}

// Expands the page of length bytes at text into out and returns the length of the result.
int Passes::ExpandText(const char* text, int length, char* out) {
  TabText tab(TabWidth);
  Output page(out, false);
  Specials specials(text, text + length);

  int k = 0;
  for (int offset = 0; offset < length; ++k) {
    const char* line = text + offset;
    const int n = LineLength(line, length - offset);
    offset += n;
    const int textLength = line[n - 1] == '\n' ? n - 1 : n;
    const char* const end = line + textLength;
    if (KeepLineBreaks == 1 && specials.NextTab(line) >= end && specials.NextMarker(line, end) >= end) {
      // The usual line: nothing in it changes, and with line breaks kept it ends in one whatever
      // its letter.
      const Output::Mark lineStart = page.Here();
      if (!page.Put(line, textLength) || !page.PutLineEnd()) {
        page.Restore(lineStart);
        textWasCut_ = true;
        break;
      }
      continue;
    }
    const bool preformatted = k <= kPassLimit && ClassOf(k) == LineClass::PreBody;
    const bool lineEnd = preformatted || KeepLineBreaks == 1;

    if (textLength > 0 && !page.EscapeMarkerBefore(line[0])) {
      textWasCut_ = true;
      break;
    }
    const Output::Mark lineStart = page.Here();
    if (!PutLineText(page, line, textLength, specials, preformatted ? nullptr : &tab) ||
        (lineEnd && !page.PutLineEnd())) {
      // Only a text that no conversion produces gets here: keep the lines that fitted.
      page.Restore(lineStart);
      textWasCut_ = true;
      break;
    }
  }
  LowerTabWidth(tab, TabWidth);
  out[page.Length()] = '\0';
  return page.Length();
}

}  // namespace zephtal
