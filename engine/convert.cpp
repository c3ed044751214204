// The conversion pipeline: clears the buffers, runs the passes in their fixed order, and holds
// the pieces every pass shares: the line reader, and the first and last steps (CR removal and the
// CR LF ends of the result). The Engine that callers see hands each conversion to its Passes.
#include "convert.h"

#include <cstring>

#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

#include "append.h"
#include "find.h"
#include "lines.h"
#include "passes.h"

namespace zephtal {

Engine::Engine() : passes_(std::make_unique<Passes>()) {}

Engine::~Engine() = default;

void Engine::ConvertText(const char* text) {
  passes_->KeepLineBreaks = KeepLineBreaks;
  passes_->TabWidth = TabWidth;
  passes_->ConvertText(text);
  TabWidth = passes_->TabWidth;  // lowered for good when it was past the largest
}

const char* Engine::Result() const { return passes_->Result(); }

int Engine::ResultLength() const { return passes_->ResultLength(); }

bool Engine::TextWasCut() const { return passes_->TextWasCut(); }

Passes::Passes() {
  // Passes that run out of step with the letters read entries past the last line: keep them 0.
  std::memset(LineClasses, 0, sizeof LineClasses);
  TextBuf[0] = '\0';
  ClearBuffers();
}

void Passes::ConvertText(const char* text) {
  ClearBuffers();
  int length = static_cast<int>(strnlen(text, kMaxInputBytes + 1));
  if (length > kMaxInputBytes) {
    length = kMaxInputBytes;
    textWasCut_ = true;
  }
  // The classifier needs the lines after each line, so it reads the whole text first; then each
  // line goes through the other passes at once (page.cpp), which gives the page that the passes
  // give one after the other, without carrying the text from buffer to buffer.
  const int stripped = StripCR(OutBuf, text, length);
  ClassifyText(OutBuf, stripped);
  textLen_ = WritePage(OutBuf, stripped, TextBuf);
}

void Passes::ClearBuffers() {
  // Each buffer is written from its start with its length tracked, so emptying it is enough
  // to keep one conversion from seeing anything of the one before.
  OutBuf[0] = LineBuf[0] = '\0';
  std::memset(LineClasses, 0, static_cast<size_t>(lineCount_) + 1);
  lineCount_ = 0;
  textWasCut_ = false;
}

void Passes::TakeResult(int length) {
  std::memcpy(TextBuf, OutBuf, static_cast<size_t>(length) + 1);
  textLen_ = length;
}

void Passes::LoadText(const char* text) {
  ClearBuffers();
  int length = static_cast<int>(strnlen(text, kResultCapacity));
  std::memcpy(TextBuf, text, static_cast<size_t>(length));
  TextBuf[length] = '\0';
  textLen_ = length;
}

int Passes::ReadLine(int offset) {
  const int n = offset < textLen_ ? LineLength(TextBuf + offset, textLen_ - offset) : 0;
  std::memcpy(LineBuf, TextBuf + offset, static_cast<size_t>(n));
  LineBuf[n] = '\0';
  return n;
}

int StripCR(char* destination, const char* source, int length) {
  // A CR is never the second byte of a double-byte character, so every CR byte goes. The text is
  // copied two words at a time, and a CR in them ends the part that is kept: the next two words
  // start after the CR. Nothing is written past the length of the text.
  int written = 0;
  int read = 0;
#if defined(__SSE2__) && !defined(ZEPHTAL_PORTABLE_SCANS)
  // Where the compiler targets SSE2: sixteen bytes a step, whatever they hold, so that no read
  // waits for the search of the one before. The pieces between their CRs are stored sixteen bytes
  // at a time, each store overwriting what the one before put past its piece. The pieces are read
  // up to sixteen bytes past the step: a step needs 32 bytes of text left. The words below take
  // the rest.
  const __m128i cr = _mm_set1_epi8('\r');
  const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto store = [](char* p, __m128i bytes) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes); };
  for (; length - read >= 32; read += 16) {
    const char* const step = source + read;
    const __m128i bytes = load(step);
    int start = 0;
    for (auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))); crs != 0; crs &= crs - 1) {
      const int at = __builtin_ctz(crs);
      store(destination + written, load(step + start));
      written += at - start;
      start = at + 1;
    }
    store(destination + written, start == 0 ? bytes : load(step + start));
    written += 16 - start;
  }
#endif
  for (uint64_t first, second; length - read >= 16;) {
    std::memcpy(&first, source + read, 8);
    std::memcpy(&second, source + read + 8, 8);
    std::memcpy(destination + written, &first, 8);
    std::memcpy(destination + written + 8, &second, 8);
    const uint64_t crFirst = BytesEqualTo(first, '\r');
    const uint64_t crSecond = BytesEqualTo(second, '\r');
    if ((crFirst | crSecond) == 0) {
      written += 16;
      read += 16;
      continue;
    }
    const int kept = crFirst ? __builtin_ctzll(crFirst) / 8 : 8 + __builtin_ctzll(crSecond) / 8;
    written += kept;
    read += kept + 1;
  }
  for (; read < length; ++read)
    if (source[read] != '\r') destination[written++] = source[read];
  if (written == 0 || destination[written - 1] != '\n') destination[written++] = '\n';
  destination[written] = '\0';
  return written;
}

int ToCRLF(char* destination, const char* source, int length) {
  // An LF is never the second byte of a double-byte character either.
  int written = 0;
  const char* end = source + length;
  for (const char* piece = source; piece < end;) {
    const char* lf = static_cast<const char*>(std::memchr(piece, '\n', static_cast<size_t>(end - piece)));
    const char* stop = lf ? lf : end;
    std::memcpy(destination + written, piece, static_cast<size_t>(stop - piece));
    written += static_cast<int>(stop - piece);
    if (lf) {
      destination[written++] = '\r';
      destination[written++] = '\n';
    }
    piece = lf ? lf + 1 : end;
  }
  destination[written] = '\0';
  return written;
}

}  // namespace zephtal

namespace zephtal {

void Engine::ClassifyOnly(const char* text) { passes_->ClassifyOnly(text); }

int Engine::LineCount() const { return passes_->LineCount(); }

LineClass Engine::ClassOfLine(int k) const { return passes_->ClassOf(k); }

int Engine::NextSegment(const char* text, int length, SegmentKind& kind) {
  return passes_->NextSegment(text, length, kind);
}

}  // namespace zephtal
