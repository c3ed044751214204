// fuzz_convert: any text of 1 to 102,400 bytes through ConvertText, with line breaks kept (at the
// largest tab width, for the largest page) and joined (at the editor's width). Besides what the
// sanitizers catch, each page must be NUL-terminated within the result buffer, hold no raw "<R" or
// "<C" (a browser would read a tag there), and, with line breaks kept and nothing cut by a limit,
// end with the page's tail.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert.h"

namespace {

using zephtal::Engine;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_convert: %s\n", what);
  std::abort();
}

bool Holds(const char* page, int length, const char* bytes) {
  return memmem(page, static_cast<size_t>(length), bytes, std::strlen(bytes)) != nullptr;
}

void CheckPage(const Engine& engine) {
  const char* page = engine.Result();
  const int length = engine.ResultLength();
  if (length < 0 || length > zephtal::kResultCapacity) Fail("result length outside the result buffer");
  if (page[length] != '\0') Fail("result not NUL-terminated at its length");
  if (std::memchr(page, '\0', static_cast<size_t>(length))) Fail("NUL inside the result");
  if (Holds(page, length, "<R") || Holds(page, length, "<C")) Fail("raw \"<R\" or \"<C\" in the page");
  static const char kTail[] = "</BODY></HTML>\r\n";
  const int tail = static_cast<int>(sizeof kTail) - 1;
  const bool ends = length >= tail && std::memcmp(page + length - tail, kTail, tail) == 0;
  if (engine.KeepLineBreaks == 1 && !engine.TextWasCut() && !ends) Fail("page does not end with its tail");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > static_cast<size_t>(zephtal::kMaxInputBytes)) return 0;
  static Engine* engine = new Engine;  // megabytes of buffers: made once
  static std::string text;             // the input with a terminator; a NUL in it ends the text early
  text.assign(reinterpret_cast<const char*>(data), size);

  const struct { int keepLineBreaks, tabWidth; } modes[] = {{1, 16}, {0, 4}};
  for (const auto& mode : modes) {
    engine->KeepLineBreaks = mode.keepLineBreaks;
    engine->TabWidth = mode.tabWidth;
    engine->ConvertText(text.c_str());
    CheckPage(*engine);
  }
  return 0;
}
