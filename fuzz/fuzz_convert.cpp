// fuzz_convert: any text through ConvertText, with line breaks kept and joined, at a tab width
// taken from the input. Texts longer than the editor's 102,400 bytes are handed over too: the
// engine cuts them itself. Besides what the sanitizers catch, each page must be NUL-terminated
// within the result buffer, keep the page rule (tests/engine/page_rule.h: parsed as a browser
// parses it, it holds only the engine's own elements and attributes, and the document's text
// shows only as text, in an IMG's SRC and in an A's HREF), and, with line breaks kept and nothing
// cut by a limit, end with the page's tail. The passes run one at a time must give the same page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert.h"
#include "page_rule.h"
#include "passes.h"
#include "step_by_step.h"

namespace {

using zephtal::Engine;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_convert: %s\n", what.c_str());
  std::abort();
}

void CheckPage(const Engine& engine) {
  const char* page = engine.Result();
  const int length = engine.ResultLength();
  if (length < 0 || length > zephtal::kResultCapacity) Fail("result length outside the result buffer");
  if (page[length] != '\0') Fail("result not NUL-terminated at its length");
  if (std::memchr(page, '\0', static_cast<size_t>(length))) Fail("NUL inside the result");
  const std::string broken = page_rule::Broken(page, static_cast<size_t>(length));
  if (!broken.empty()) Fail("the page breaks its rule: " + broken);
  static const char kTail[] = "</BODY></HTML>\r\n";
  const int tail = static_cast<int>(sizeof kTail) - 1;
  const bool ends = length >= tail && std::memcmp(page + length - tail, kTail, tail) == 0;
  if (engine.KeepLineBreaks == 1 && !engine.TextWasCut() && !ends) Fail("page does not end with its tail");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Engine* engine = new Engine;  // megabytes of buffers: made once
  static auto* passes = new zephtal::Passes;
  static std::string text;  // the input with a terminator; a NUL in it ends the text early
  text.assign(reinterpret_cast<const char*>(data), size);

  // 0 to 20 columns: no tab text at all, every width up to the largest, 16, and past it.
  const int tabWidth = static_cast<int>(size % 21);
  for (const int keepLineBreaks : {1, 0}) {
    engine->KeepLineBreaks = keepLineBreaks;
    engine->TabWidth = tabWidth;
    engine->ConvertText(text.c_str());
    CheckPage(*engine);
    const StepByStepPage stepped = ConvertStepByStep(*passes, text.c_str(), keepLineBreaks, tabWidth);
    if (stepped.page != std::string(engine->Result(), static_cast<size_t>(engine->ResultLength())) ||
        stepped.cut != engine->TextWasCut())
      Fail("the passes run one at a time give another page");
  }
  return 0;
}
