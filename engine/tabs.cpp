// Tab expansion and line breaks: the last line pass over the finished page. It reads TextBuf
// line by line with the letters in LineClasses, expands tabs, writes every "<" that stands before
// "R" or "C" as "&lt;", and ends each line with a line feed or joins it to the next as
// KeepLineBreaks says; preformatted ('G') lines keep their tabs and always their line feed.
// The result may be many times kPassLimit: it goes straight into OutBuf, which is sized for the
// largest one, and then replaces TextBuf. Only a text no conversion can produce is cut.
#include <cstring>

#include "append.h"
#include "lines.h"
#include "passes.h"

namespace zephtal {

namespace {

constexpr int kMaxTabColumns = 16;
// Room for 64 tabs at the largest width: a run of tabs is written from here a block at a time,
// so that a long run costs writes only.
constexpr int kTabBlock = 64 * kMaxTabText;

// The text that stands for every tab, wherever it stands: a space first, then "&nbsp;" and a
// space in turn, so that no two plain spaces meet and the browser keeps every column.
struct TabText {
  char text[kTabBlock];  // the tab text, repeated
  int length = 0;        // of one tab's text
  int perBlock = 0;      // tabs in text
  bool used = false;

  explicit TabText(int width) {
    for (int column = 0; column < width && column < kMaxTabColumns; ++column) {
      const bool space = column % 2 == 0;
      const int n = space ? 1 : 6;
      std::memcpy(text + length, space ? " " : "&nbsp;", static_cast<size_t>(n));
      length += n;
    }
    if (length == 0) return;  // a width below 1: tabs vanish
    perBlock = kTabBlock / length;
    for (int done = 1; done < perBlock;) {
      const int more = done < perBlock - done ? done : perBlock - done;
      std::memcpy(text + done * length, text, static_cast<size_t>(more * length));
      done += more;
    }
  }
};

bool IsMarkerLetter(char c) { return c == 'R' || c == 'C'; }

const char* Find(const char* from, const char* end, char byte) {
  const void* hit = std::memchr(from, byte, static_cast<size_t>(end - from));
  return hit ? static_cast<const char*>(hit) : end;
}

// The pass's output. It always keeps room for the CR that will stand before each line feed, either
// written with it (when the pass ends the lines with CR LF itself) or owed to the CR LF step that
// follows, so that the final text fits the result buffer as well.
class Output {
 public:
  Output(char* buffer, bool crlf) : buffer_(buffer), crlf_(crlf) {}

  int Length() const { return length_; }

  struct Mark {
    int length, limit;
  };
  Mark Here() const { return {length_, limit_}; }
  void Restore(Mark mark) {
    length_ = mark.length;
    limit_ = mark.limit;
  }

  bool Put(const char* bytes, int n) {
    if (n > limit_ - length_) return false;
    CopyBytes(buffer_ + length_, bytes, n);
    length_ += n;
    return true;
  }

  bool PutTabs(const TabText& tab, int times) {
    if (tab.length == 0) return true;
    if (times > (limit_ - length_) / tab.length) return false;
    for (int left = times; left > 0; left -= tab.perBlock) {
      const int n = (left < tab.perBlock ? left : tab.perBlock) * tab.length;
      std::memcpy(buffer_ + length_, tab.text, static_cast<size_t>(n));
      length_ += n;
    }
    return true;
  }

  bool PutLineEnd() {
    if (2 > limit_ - length_) return false;
    if (crlf_)
      buffer_[length_++] = '\r';
    else
      --limit_;  // the CR to come
    buffer_[length_++] = '\n';
    return true;
  }

  // Joined lines can bring a "<" at the end of one line next to an "R" or "C" that begins the next.
  bool EscapeMarkerBefore(char next) {
    if (!IsMarkerLetter(next) || length_ == 0 || buffer_[length_ - 1] != '<') return true;
    --length_;
    if (Put("&lt;", 4)) return true;
    ++length_;
    return false;
  }

 private:
  char* buffer_;
  bool crlf_;
  int length_ = 0;
  int limit_ = kResultCapacity;
};

// The next tab and the next "<" in the whole text. Each search runs on past the line it was made
// for, and its answer serves every line up to the byte found: lines without either are copied as
// they are.
class Specials {
 public:
  Specials(const char* text, const char* textEnd) : textEnd_(textEnd), tab_(Find(text, textEnd, '\t')) {}

  // The first tab from "from" on, or the end of the text.
  const char* NextTab(const char* from) {
    if (tab_ < from) tab_ = Find(from, textEnd_, '\t');
    return tab_;
  }

  // The first "<" from "from" on, before end, that an "R" or "C" follows; else some byte from end
  // on. Only one that stands before the end of its line is a marker that escaping changes.
  const char* NextMarker(const char* from, const char* end) {
    if (!marker_ || marker_ < from) marker_ = Find(from, textEnd_, '<');
    while (marker_ < end && !(marker_ + 1 < textEnd_ && IsMarkerLetter(marker_[1])))
      marker_ = Find(marker_ + 1, textEnd_, '<');
    return marker_;
  }

 private:
  const char* textEnd_;
  const char* tab_;
  const char* marker_ = nullptr;  // none looked for yet
};

const char* Earlier(const char* a, const char* b) { return a < b ? a : b; }

// Writes a line's text, without its line feed. Only tabs (when tab is given) and a "<" before "R"
// or "C" change; everything between them is copied as one run.
bool PutLineText(Output& out, const char* line, int length, Specials& specials, TabText* tab) {
  const char* const end = line + length;
  for (const char* run = line;;) {
    const char* const nextTab = tab ? Earlier(specials.NextTab(run), end) : end;
    const char* const marker = Earlier(specials.NextMarker(run, end), end);
    const char* const stop = Earlier(nextTab, marker);
    if (!out.Put(run, static_cast<int>(stop - run))) return false;
    if (stop == end) return true;
    if (stop == marker) {
      // The letter after a "<" that ends the line begins the next one.
      if (!(stop + 1 == end ? out.Put("<", 1) : out.Put("&lt;", 4))) return false;
      run = stop + 1;
    } else {
      const char* after = stop + 1;
      while (after < end && *after == '\t') ++after;
      if (!out.PutTabs(*tab, static_cast<int>(after - stop))) return false;
      tab->used = true;
      run = after;
    }
  }
}

}  // namespace

void Passes::ExpandTabs() {
  knownLines_ = 0;  // TextBuf may have changed since the block pass wrote it
  TakeResult(ExpandText(TextBuf, textLen_, OutBuf, false));
}

// Expands the page of length bytes at text into out and returns the length of the result. With
// crlf the lines end in CR LF, as the CR LF step would leave them: each line feed the pass writes
// is its own, since a line's text holds none.
int Passes::ExpandText(const char* text, int length, char* out, bool crlf) {
  TabText tab(TabWidth);
  Output page(out, crlf);
  Specials specials(text, text + length);
  const int known = knownLines_;
  knownLines_ = 0;

  int k = 0;
  for (int offset = 0; offset < length; ++k) {
    const char* line = text + offset;
    const int n = NextLineLength(k, known, line, length - offset);
    offset += n;
    const int textLength = k < known || line[n - 1] == '\n' ? n - 1 : n;  // a line handed on ends in one
    const char* const end = line + textLength;
    if (KeepLineBreaks == 1 && specials.NextTab(line) >= end &&
        (!MayHoldMarker(k, known) || specials.NextMarker(line, end) >= end)) {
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
  // A width above the largest is lowered for good once a tab has been expanded with it.
  if (tab.used && TabWidth > kMaxTabColumns) TabWidth = kMaxTabColumns;
  out[page.Length()] = '\0';
  return page.Length();
}

}  // namespace zephtal
