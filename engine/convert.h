// The conversion engine: turns a Shift-JIS text in the line markup into an HTML page.
// One Engine object owns every working buffer as a fixed-size member; ConvertText runs the
// passes in their fixed order and leaves the page, with CR LF line ends, in TextBuf.
// Nothing is allocated during a conversion and no pass reports an error: every limit cuts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zephtal {

// The editor refuses longer texts, so every pass can size its work from this.
constexpr int kMaxInputBytes = 102400;
// The passes keep their intermediate text within this many bytes.
constexpr int kPassLimit = 204800;
// One line as the line reader delivers it; a longer text line arrives in pieces.
constexpr int kLineLimit = 10240;
// The final text. The block pass leaves at most kPassLimit bytes, so at most kPassLimit lines.
// Only typed bytes grow after it, and each reaches the page once: a tab becomes at most kMaxTabText
// bytes, a "<" before "R" or "C" becomes "&lt;". The line feeds are already counted but for those
// that a piece of an over-long line or an unended last line gains (a few dozen), and ToCRLF puts a
// CR before every one. The tab pass still stops at this size, should a text ever need more.
constexpr int kMaxTabText = 56;
constexpr int kResultCapacity = kPassLimit + kMaxInputBytes * (kMaxTabText - 1) + 64 + kPassLimit;
// SegBuf holds one line's output; a piece of an over-long line with its added line feed
// runs one or two bytes past kLineLimit.
constexpr int kSegCapacity = kLineLimit + 16;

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

class Engine {
 public:
  Engine();

  // text: NUL-terminated Shift-JIS bytes, 1 to kMaxInputBytes long (longer input is cut there).
  void ConvertText(const char* text);

  const char* Result() const { return TextBuf; }
  int ResultLength() const { return textLen_; }
  // True when some limit of some pass cut or dropped text in the last conversion.
  bool TextWasCut() const { return textWasCut_; }

  // Settings, kept from one conversion to the next.
  int KeepLineBreaks = 1;
  int TabWidth = 4;

  // The steps of a conversion; public so that tests can drive them one at a time.
  static int IsLeadByte(const char* p) {
    // Inline: the scans of every pass ask this for many bytes.
    const auto lead = static_cast<unsigned char>(p[0]);
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return 0;
    const auto trail = static_cast<unsigned char>(p[1]);
    return trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
  }
  int ReadLine(int offset);
  static int StripCR(char* destination, const char* source, int length);
  static int ToCRLF(char* destination, const char* source, int length);
  void ClassifyLines();
  void ClassifyLine(int k);
  void ConvertInline();
  int FindTag();
  void EscapeSegment(int keepSpaces);
  void MakeImageTag();
  void MakeLinkTag();
  void AssembleBlocks();
  void AssembleLine(int k);
  void ExpandTabs();

  LineClass ClassOf(int k) const { return static_cast<LineClass>(LineClasses[k]); }
  // Puts a text straight into TextBuf, as StripCR would leave it, so a pass can be tested alone.
  void LoadText(const char* text);

  char TextBuf[kResultCapacity + 1];
  char OutBuf[kResultCapacity + 1];
  char LineBuf[kLineLimit + 2];
  char WorkBuf[kLineLimit + 2];
  char SegBuf[kSegCapacity + 1];
  char LineClasses[kPassLimit + 1];

 private:
  void ClearBuffers();
  void SetClass(int k, LineClass c) { LineClasses[k] = static_cast<char>(c); }

  // Helpers of the classifier.
  void ClassifyText(const char* text, int length);
  LineClass ClassOfLine(int k, const char* line, int n) const;

  // Helpers of the inline and picture/link pass.
  // A converted segment never grows past one line's worth of bytes.
  static constexpr int kSegmentLimit = kLineLimit;
  // The longest escaped form of one character: "&nbsp;".
  static constexpr int kLongestEscape = 6;
  // Past this many bytes written, escaping a segment stops; its longest piece still fits.
  static constexpr int kEscapeStop = kSegmentLimit - kLongestEscape;
  // A line's converted text, so that with its line feed the next pass reads it as one line.
  static constexpr int kLongestLineText = kLineLimit - 1;
  // The pass and its converters read a line or segment where it stands in the text and write
  // its converted form to out, returning the bytes written; the public steps run them on WorkBuf
  // and SegBuf.
  int InlineText(const char* text, int length, char* out);
  bool ConvertInlineLine(int k, const char* line, int n, char* out, int& outLen);
  int ConvertNextSegment(const char* rest, int& n, bool escapeOnly, char* out);
  static int CutSegment(const char* rest, int n, int& kind);
  int Escape(const char* in, int n, int keepSpaces, char* out);
  template <bool untilAngle>
  int EscapeUpTo(const char* in, int n, int keepSpaces, char* out, int& i, int written, int stop);
  int KeepWhatFits(const char* rest, int length, bool escapeOnly, char* out, int written, int room);
  static void EndLine(char* out, int lineStart, int& outLen);
  int EscapeWithin(const char* in, int n, int keepSpaces, char* out, int room);
  int ImageTag(const char* candidate, int len, char* out);
  int PictureTag(const char* name, int nameLen, char* out);
  int LinkTag(const char* candidate, int len, char* out);
  static int LinkOpening(const char* target, int targetLen, char* out);
  char linkWork_[kSegmentLimit + 1];  // a link's text, converted

  // Helpers of the block pass. A line's markup: the opening, the bytes from..to of the line
  // (without its line feed) and the closing.
  struct LineMarkup {
    std::string_view opening;
    int from, to;
    std::string_view closing;
  };
  int AssembleText(const char* text, int length, char* out);
  LineMarkup MarkupOf(int k, const char* line, int length);
  // The letter of line k; 0, the letter of no line, outside LineClasses.
  LineClass ClassOrNone(int k) const {
    return k >= 0 && k <= kPassLimit ? ClassOf(k) : static_cast<LineClass>('\0');
  }
  LineMarkup TitleMarkup(const char* line, int length);
  LineMarkup AlignedMarkup(int k, const char* line, int length);
  bool RunEndsBeforeBlank(int first) const;
  std::string_view CloseParagraph(int k, std::string_view closing);
  static int WriteLine(const LineMarkup& markup, const char* line, char* out);

  // Helpers of the tab and line-break pass.
  int ExpandText(const char* text, int length, char* out, bool crlf);

  // Line ends handed on from each line pass to the next within ConvertText, so that a pass need
  // not search its text for line feeds: the first knownLines_ lines of the text that the next
  // pass reads are lineLengths_[0], [1] ... bytes long, as the line reader cuts them. No pass
  // after the classifier reads more than 10,242 lines. With them goes whether a line may hold a
  // "<" that an "R" or "C" follows, which only the escaper's markers bring into a page: the tab
  // pass need not look at the "<" of the other lines.
  static constexpr int kHandedLines = kLineLimit + 2;
  uint16_t lineLengths_[kHandedLines];
  bool lineMarkers_[kHandedLines];
  int knownLines_ = 0;
  unsigned markersWritten_ = 0;  // raw markers the escaper has written; only its changes count
  int NextLineLength(int k, int known, const char* line, int rest) const;
  bool MayHoldMarker(int k, int known) const { return k >= known || lineMarkers_[k]; }
  void HandOnLine(int k, int n, bool endsInLineFeed, bool mayHoldMarker);

  int textLen_ = 0;    // bytes in TextBuf
  int outLen_ = 0;     // bytes in OutBuf
  int lineLen_ = 0;    // bytes in LineBuf, as the last ReadLine left it
  int workLen_ = 0;    // bytes in WorkBuf
  int segLen_ = 0;     // bytes in SegBuf
  int lineCount_ = 0;  // lines that ClassifyLines classified
  bool textWasCut_ = false;
};

}  // namespace zephtal
