// The writing side of the tab and line-end pass: the tab text, the bounded output with its line
// ends, and the writer of one line's text that expands its tabs and escapes each "<" before "R" or
// "C". The pass itself (tabs.cpp) and the one-go path of ConvertText (page.cpp) share them.
#pragma once

#include <cstring>
#include <string_view>

#include "append.h"
#include "convert.h"

namespace zephtal {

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

inline bool IsMarkerLetter(char c) { return c == 'R' || c == 'C'; }

// The first byte from "from" on, before end, or end.
inline const char* FindOrEnd(const char* from, const char* end, char byte) {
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
  bool Put(std::string_view bytes) { return Put(bytes.data(), static_cast<int>(bytes.size())); }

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

  // Puts the opening, the n bytes of text and the closing, and a line end, when all of them fit;
  // else nothing. The same as putting them one by one, with one check.
  bool PutLine(std::string_view opening, const char* text, int n, std::string_view closing) {
    const int openingLength = static_cast<int>(opening.size());
    const int closingLength = static_cast<int>(closing.size());
    if (openingLength + n + closingLength + 2 > limit_ - length_) return false;
    char* const at = buffer_ + length_;
    CopyBytes(at, opening.data(), openingLength);
    CopyBytes(at + openingLength, text, n);
    CopyBytes(at + openingLength + n, closing.data(), closingLength);
    length_ += openingLength + n + closingLength;
    return PutLineEnd();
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

// The next tab and the next "<" in a text. Each search runs on past the line it was made for, and
// its answer serves every line up to the byte found: lines without either are copied as they are.
class Specials {
 public:
  Specials(const char* text, const char* textEnd) : textEnd_(textEnd), tab_(FindOrEnd(text, textEnd, '\t')) {}

  // The first tab from "from" on, or the end of the text.
  const char* NextTab(const char* from) {
    if (tab_ < from) tab_ = FindOrEnd(from, textEnd_, '\t');
    return tab_;
  }

  // The first "<" from "from" on, before end, that an "R" or "C" follows; else some byte from end
  // on. Only one that stands before the end of its line is a marker that escaping changes.
  const char* NextMarker(const char* from, const char* end) {
    if (!marker_ || marker_ < from) marker_ = FindOrEnd(from, textEnd_, '<');
    while (marker_ < end && !(marker_ + 1 < textEnd_ && IsMarkerLetter(marker_[1])))
      marker_ = FindOrEnd(marker_ + 1, textEnd_, '<');
    return marker_;
  }

 private:
  const char* textEnd_;
  const char* tab_;
  const char* marker_ = nullptr;  // none looked for yet
};

inline const char* Earlier(const char* a, const char* b) { return a < b ? a : b; }

// Writes a line's text, without its line feed. Only tabs (when tab is given) and a "<" before "R"
// or "C" change; everything between them is copied as one run.
inline bool PutLineText(Output& out, const char* line, int length, Specials& specials, TabText* tab) {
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

// A width above the largest is lowered for good once a tab has been expanded with it.
inline void LowerTabWidth(const TabText& tab, int& width) {
  if (tab.used && width > kMaxTabColumns) width = kMaxTabColumns;
}

}  // namespace zephtal
