// Tab expansion and line breaks: the last line pass over the finished page. It reads TextBuf
// line by line with the letters in LineClasses, expands tabs, writes every "<" that stands before
// "R" or "C" as "&lt;", and ends each line with a line feed or joins it to the next as
// KeepLineBreaks says; preformatted ('G') lines keep their tabs and always their line feed.
// The result may be many times kPassLimit: it goes straight into OutBuf, which is sized for the
// largest one, and then replaces TextBuf. Only a text no conversion can produce is cut.
#include <cstring>

#include "convert.h"
#include "lines.h"

namespace zephtal {

namespace {

constexpr int kMaxTabColumns = 16;

// The text that stands for every tab, wherever it stands: a space first, then "&nbsp;" and a
// space in turn, so that no two plain spaces meet and the browser keeps every column.
struct TabText {
  char text[kMaxTabText + 1];
  int length = 0;
  bool used = false;

  explicit TabText(int width) {
    for (int column = 0; column < width && column < kMaxTabColumns; ++column) {
      const bool space = column % 2 == 0;
      const int n = space ? 1 : 6;
      std::memcpy(text + length, space ? " " : "&nbsp;", static_cast<size_t>(n));
      length += n;
    }
    text[length] = '\0';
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
    int length, owed;
  };
  Mark Here() const { return {length_, owed_}; }
  void Restore(Mark mark) {
    length_ = mark.length;
    owed_ = mark.owed;
  }

  bool Put(const char* bytes, int n) {
    if (n > kResultCapacity - owed_ - length_) return false;
    std::memcpy(buffer_ + length_, bytes, static_cast<size_t>(n));
    length_ += n;
    return true;
  }

  // times copies of bytes, the copies made by doubling what is already written.
  bool PutRepeated(const char* bytes, int n, int times) {
    const int total = n * times;  // at most kMaxTabText times a line's length
    if (total > kResultCapacity - owed_ - length_) return false;
    char* start = buffer_ + length_;
    if (total > 0) std::memcpy(start, bytes, static_cast<size_t>(n));
    for (int done = n; done < total;) {
      const int chunk = done < total - done ? done : total - done;
      std::memcpy(start + done, start, static_cast<size_t>(chunk));
      done += chunk;
    }
    length_ += total;
    return true;
  }

  bool PutLineEnd() {
    if (length_ + owed_ + 2 > kResultCapacity) return false;
    if (crlf_)
      buffer_[length_++] = '\r';
    else
      ++owed_;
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
  int owed_ = 0;  // CRs still to come
};

// The next tab and the next "<" in the whole text. Each search runs on past the line it was made
// for, and its answer serves every line up to the byte found: lines without either cost nothing.
class Specials {
 public:
  explicit Specials(const char* textEnd) : textEnd_(textEnd) {}
  const char* NextTab(const char* from, const char* end) { return Next(tab_, from, end, '\t'); }
  const char* NextLess(const char* from, const char* end) { return Next(less_, from, end, '<'); }

 private:
  const char* Next(const char*& found, const char* from, const char* end, char byte) {
    if (!found || found < from) found = Find(from, textEnd_, byte);
    return found < end ? found : end;
  }
  const char* textEnd_;
  const char* tab_ = nullptr;
  const char* less_ = nullptr;
};

// Writes a line's text, without its line feed. Only tabs (when tab is given) and a "<" before "R"
// or "C" change; everything between them is copied as one run.
bool PutLineText(Output& out, const char* line, int length, Specials& specials, TabText* tab) {
  const char* end = line + length;
  const char* nextTab = tab ? specials.NextTab(line, end) : end;
  const char* nextLess = specials.NextLess(line, end);
  const char* run = line;
  for (;;) {
    const char* stop = nextTab < nextLess ? nextTab : nextLess;
    if (stop == end) return out.Put(run, static_cast<int>(end - run));
    if (stop == nextLess) {
      while (stop + 1 < end && stop[1] == '<') ++stop;  // of a run of "<", only the last can be escaped
      nextLess = specials.NextLess(stop + 1, end);
      if (stop + 1 == end || !IsMarkerLetter(stop[1])) continue;  // an ordinary "<" stays in the run
      if (!out.Put(run, static_cast<int>(stop - run)) || !out.Put("&lt;", 4)) return false;
      run = stop + 1;
    } else {
      const char* after = stop + 1;
      while (after < end && *after == '\t') ++after;
      if (!out.Put(run, static_cast<int>(stop - run)) ||
          !out.PutRepeated(tab->text, tab->length, static_cast<int>(after - stop)))
        return false;
      tab->used = true;
      run = after;
      nextTab = specials.NextTab(after, end);
    }
  }
}

}  // namespace

void Engine::ExpandTabs() {
  knownLines_ = 0;  // TextBuf may have changed since the block pass wrote it
  outLen_ = ExpandText(TextBuf, textLen_, OutBuf, false);
  std::memcpy(TextBuf, OutBuf, static_cast<size_t>(outLen_) + 1);
  textLen_ = outLen_;
}

// Expands the page of length bytes at text into out and returns the length of the result. With
// crlf the lines end in CR LF, as the CR LF step would leave them: each line feed the pass writes
// is its own, since a line's text holds none.
int Engine::ExpandText(const char* text, int length, char* out, bool crlf) {
  TabText tab(TabWidth);
  Output page(out, crlf);
  Specials specials(text + length);

  const int known = knownLines_;
  knownLines_ = 0;
  int k = 0;
  for (int offset = 0; offset < length; ++k) {
    const char* line = text + offset;
    const int n = NextLineLength(k, known, line, length - offset);
    offset += n;
    const int textLength = line[n - 1] == '\n' ? n - 1 : n;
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
