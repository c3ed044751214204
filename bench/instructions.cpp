// zephtal_instructions NAME [TIMES]: converts one of the benchmark's texts TIMES times (5 unless
// told), for callgrind to count the instructions of each conversion (bench/instructions.sh). NAME
// is a benchmark's name without its "zephtal/" ("realistic", "worst/only tags") or "md4c" for md4c
// on the realistic document's Markdown twin. Instruction counts do not depend on the other work of
// a shared machine, so they show small changes that timings hide.
#include <md4c-html.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert.h"
#include "documents.h"

namespace {

void Discard(const MD_CHAR*, MD_SIZE, void*) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s NAME [TIMES]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int times = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string realistic = bench::RealisticDocument();
  if (name == "md4c") {
    const std::string markdown = bench::RealisticMarkdown(realistic.size());
    for (int i = 0; i < times; ++i)
      md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), Discard, nullptr, MD_DIALECT_COMMONMARK, 0);
    std::printf("%zu\n", markdown.size());
    return 0;
  }
  std::string text;
  int tabWidth = 4;
  if (name == "realistic") text = realistic;
  if (name == "worked") text = bench::WorkedDocument();
  for (const auto& w : bench::WorstCases()) {
    if (name == "worst/" + w.name) {
      text = w.text;
      tabWidth = w.tabWidth;
    }
  }
  if (text.empty()) {
    std::fprintf(stderr, "%s: no text named %s\n", argv[0], name.c_str());
    return 2;
  }
  auto* engine = new zephtal::Engine;  // megabytes of buffers
  engine->TabWidth = tabWidth;
  for (int i = 0; i < times; ++i) engine->ConvertText(text.c_str());
  std::printf("%zu\n", text.size());
  delete engine;
  return 0;
}
