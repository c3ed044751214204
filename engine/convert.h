// The conversion engine: turns a Shift-JIS text in the line markup into an HTML page. This is all a
// caller needs: the Engine, its two settings, the limits it keeps and the line classes. The passes
// and their buffers are the engine's own (passes.h). Nothing is allocated during a conversion and
// no pass reports an error: every limit cuts, and TextWasCut says so.
#pragma once

#include <memory>

namespace zephtal {

// The editor refuses longer texts, so every pass can size its work from this.
constexpr int kMaxInputBytes = 102400;
// The passes keep their intermediate text within this many bytes.
constexpr int kPassLimit = 204800;
// One line as the line reader delivers it; a longer text line arrives in pieces.
constexpr int kLineLimit = 10240;
// The page keeps the title and at most this many lines after it; later lines are dropped.
constexpr int kPageLines = 10240;
// The final text. The block pass leaves at most kPassLimit bytes, so at most kPassLimit lines.
// Only typed bytes grow after it, and each reaches the page once: a tab becomes at most kMaxTabText
// bytes, a "<" before "R" or "C" becomes "&lt;". The line feeds are already counted but for those
// that a piece of an over-long line or an unended last line gains (a few dozen), and ToCRLF puts a
// CR before every one. The tab pass still stops at this size, should a text ever need more.
constexpr int kMaxTabText = 56;
constexpr int kResultCapacity = kPassLimit + kMaxInputBytes * (kMaxTabText - 1) + 64 + kPassLimit;

// One class letter per line; the stored value is the letter itself.
enum class LineClass : char {
  Title = 'T',         // line 0: the page title
  Blank = 'B',         // empty or spaces only: a line break
  PreOpen = 'S',       // "<" opening a preformatted block
  PreClose = 'E',      // "<" closing it
  PreBody = 'G',       // inside a preformatted block: copied as typed
  LineFeedOnly = '0',  // writes a bare line feed
  Rule = 'M',          // "-" or full-width "－": a horizontal rule
  Indented = 'K',      // one leading space: DL/DD item
  Bullet = 'D',        // "・" or "･": UL/LI item
  NumberFirst = '1',   // "1." followed by "2.": opens an OL
  NumberNext = '2',    // continues the numbered list above it
  AlignRight = 'R',    // ends in "<R"
  AlignCenter = 'C',   // ends in "<C"
  Plain = 'N',         // anything else
};

// What the inline pass makes of a segment of a body line.
enum class SegmentKind {
  Text,     // escaped text (also a tag candidate that qualifies as no element)
  Picture,  // "<name.gif>" that becomes an IMG element
  Link,     // "<text<target>" that becomes an A element
};

class Passes;

// Owns the engine's working buffers, some megabytes of fixed size made once with it. One conversion
// at a time: the result stays until the next one.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // text: NUL-terminated Shift-JIS bytes, 1 to kMaxInputBytes long (longer input is cut there).
  void ConvertText(const char* text);

  // The page, with CR LF line ends and a terminator after ResultLength bytes.
  const char* Result() const;
  int ResultLength() const;
  // True when some limit of some pass cut or dropped text in the last conversion.
  bool TextWasCut() const;

  // The text's structure as a conversion sees it, without converting: for showing the markup
  // while it is typed. Neither allocates, and the page of the last conversion stays as it was.
  // Gives every line of text (taken as ConvertText takes it) its class; LineCount and ClassOfLine
  // read them until the next ClassifyOnly, or a conversion, which leaves its own.
  void ClassifyOnly(const char* text);
  int LineCount() const;
  LineClass ClassOfLine(int k) const;  // 0 <= k < LineCount()
  // The segment that begins the length bytes at text, a body line or the rest of one after its
  // earlier segments: its length, as the inline pass cuts it, and what the pass makes of it.
  int NextSegment(const char* text, int length, SegmentKind& kind);

  // Settings, kept from one conversion to the next. 1 ends every line of the page with a line feed;
  // any other value joins them (preformatted lines keep theirs).
  int KeepLineBreaks = 1;
  // Columns per tab, at most 16: a conversion that expands a tab lowers a larger width to 16.
  int TabWidth = 4;

 private:
  std::unique_ptr<Passes> passes_;
};

}  // namespace zephtal
