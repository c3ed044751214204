// The engine's inside: the passes of a conversion and the fixed-size buffers they share, one object
// made once. The engine's sources build on it and the engine tests drive the passes one at a time
// through it; callers outside the engine see only convert.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert.h"

namespace zephtal {

// Shift-JIS: true when the byte at p and the byte after it are one double-byte character. Inline:
// the scans of every pass ask this for many bytes.
inline int IsLeadByte(const char* p) {
  const auto lead = static_cast<unsigned char>(p[0]);
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return 0;
  const auto trail = static_cast<unsigned char>(p[1]);
  return trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

// The first step: copies the length bytes of source to destination without their CR bytes, ends
// them with an LF and a terminator, and returns their length.
int StripCR(char* destination, const char* source, int length);
// The last step: copies the length bytes of source to destination with a CR before every LF,
// ends them with a terminator and returns their length.
int ToCRLF(char* destination, const char* source, int length);

class Passes {
 public:
  Passes();

  // Runs every pass in its order; see Engine.
  void ConvertText(const char* text);
  const char* Result() const { return TextBuf; }
  int ResultLength() const { return textLen_; }
  bool TextWasCut() const { return textWasCut_; }
  int KeepLineBreaks = 1;
  int TabWidth = 4;

  // The passes one at a time. Each line pass reads TextBuf with the letters in LineClasses and
  // leaves its result in TextBuf; ConvertText runs StripCR, ClassifyLines, ConvertInline,
  // AssembleBlocks, ExpandTabs and ToCRLF in that order and gives the same page.
  // Puts a text straight into TextBuf, as StripCR would leave it.
  void LoadText(const char* text);
  // Copies the line at offset of TextBuf, as every pass cuts it, into LineBuf; returns its length.
  int ReadLine(int offset);
  void ClassifyLines();
  void ConvertInline();
  void AssembleBlocks();
  void ExpandTabs();
  LineClass ClassOf(int k) const { return static_cast<LineClass>(LineClasses[k]); }
  // The structure without a conversion; see Engine.
  void ClassifyOnly(const char* text);
  int LineCount() const { return lineCount_; }
  int NextSegment(const char* text, int length, SegmentKind& kind);

  char TextBuf[kResultCapacity + 1];
  char OutBuf[kResultCapacity + 1];
  char LineBuf[kLineLimit + 2];
  char LineClasses[kPassLimit + 1];

 private:
  void ClearBuffers();
  // Replaces the text with the length bytes that a pass run alone left in OutBuf.
  void TakeResult(int length);
  void SetClass(int k, LineClass c) { LineClasses[k] = static_cast<char>(c); }

  // The passes read their text where it stands, in TextBuf or OutBuf, write their result to the
  // other one and return its length.
  void ClassifyText(const char* text, int length);
  int InlineText(const char* text, int length, char* out);
  int AssembleText(const char* text, int length, char* out);
  int ExpandText(const char* text, int length, char* out);
  // ConvertText's way after the classifier: each line through the inline pass, the block pass and
  // the tab pass at once, written once into out with CR LF line ends (page.cpp).
  int WritePage(const char* text, int length, char* out);

  // Helpers of the classifier.
  LineClass ClassifyLine(int k, const char* line, int n) const;

  // Helpers of the inline and picture/link pass: each reads a line or segment where it stands in
  // the text and writes its converted form to out, returning the bytes written.
  // A converted segment never grows past one line's worth of bytes.
  static constexpr int kSegmentLimit = kLineLimit;
  // The longest escaped form of one character: "&nbsp;".
  static constexpr int kLongestEscape = 6;
  // Past this many bytes written, escaping a segment stops; its longest piece still fits.
  static constexpr int kEscapeStop = kSegmentLimit - kLongestEscape;
  // A line's converted text, so that with its line feed the next pass reads it as one line.
  static constexpr int kLongestLineText = kLineLimit - 1;
  // What converting a line may write: each segment is converted whole after the line's text so
  // far, which stays within kLongestLineText bytes, before the part past it is cut; one byte is
  // kept to spare.
  static constexpr int kInlineLineRoom = kLongestLineText + kSegmentLimit + 1;
  int InlineLine(int k, const char* line, int n, char* out);
  // Whether converting the line of n bytes at line gives the line itself, with or without an
  // alignment marker at its end.
  enum class Unchanged { No, Plain, EndsInMarker };
  static Unchanged UnchangedByEscaping(const char* line, int n);
  int ConvertNextSegment(const char* rest, int& n, bool escapeOnly, char* out);
  static int FindTag(const char* rest, int n, int& kind);
  int EscapeSegment(const char* in, int n, int keepSpaces, char* out);
  template <bool untilAngle>
  int EscapeUpTo(const char* in, int n, int keepSpaces, char* out, int& i, int written, int stop);
  int KeepWhatFits(const char* rest, int length, bool escapeOnly, char* out, int written, int room);
  static void EndLine(char* out, int& outLen);
  int EscapeWithin(const char* in, int n, int keepSpaces, char* out, int room);
  int MakeImageTag(const char* candidate, int len, char* out);
  int PictureTag(const char* name, int nameLen, char* out);
  int MakeLinkTag(const char* candidate, int len, char* out);
  static int LinkOpening(const char* target, int targetLen, char* out);
  char linkWork_[kSegmentLimit + 1];  // a link's text, converted
  unsigned markersWritten_ = 0;       // raw alignment markers the escaper has written

  // Helpers of the block pass. A line's markup: the opening, the bytes from..to of the line
  // (without its line feed; from <= to) and the closing, which ends in the line feed.
  struct LineMarkup {
    std::string_view opening;
    int from, to;
    std::string_view closing;
    int Length() const { return static_cast<int>(opening.size() + closing.size()) + to - from; }
  };
  static constexpr std::string_view kPageTail = "</BODY></HTML>\n";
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

  // The lengths of the lines that the classifier read, as the line reader cuts them, for the
  // one-go path, which writes no more than the title and the page's lines; and the line it
  // converts.
  uint16_t lineLengths_[1 + kPageLines];
  char lineWork_[kInlineLineRoom];

  int textLen_ = 0;    // bytes in TextBuf
  int lineCount_ = 0;  // lines that ClassifyLines classified
  bool textWasCut_ = false;
};

}  // namespace zephtal
