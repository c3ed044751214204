// zephtal_bench: ConvertText on the worked document, a realistic ~100 KB Japanese document and
// the worst cases, side by side with md4c and cmark on the realistic document's Markdown twin.
// Every run reports bytes per second of input; the summary at the end gives the two ratios that
// matter: speed per input byte against md4c, and each worst case's time against the realistic one.
#include <benchmark/benchmark.h>
#include <cmark.h>
#include <md4c-html.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "convert.h"
#include "documents.h"
#include "median_reporter.h"

namespace {

void ConvertWithZephtal(benchmark::State& state, const std::string& text, int tabWidth) {
  static auto* engine = new zephtal::Engine;  // some megabytes of buffers: made once, kept
  engine->TabWidth = tabWidth;
  engine->KeepLineBreaks = 1;
  for (auto _ : state) {
    engine->ConvertText(text.c_str());
    benchmark::DoNotOptimize(engine->Result());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void AppendHtml(const MD_CHAR* bytes, MD_SIZE size, void* out) {
  static_cast<std::string*>(out)->append(bytes, size);
}

void ConvertWithMd4c(benchmark::State& state, const std::string& markdown) {
  std::string html;
  for (auto _ : state) {
    html.clear();
    md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), AppendHtml, &html, MD_DIALECT_COMMONMARK,
            0);
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * markdown.size()));
}

void ConvertWithCmark(benchmark::State& state, const std::string& markdown) {
  for (auto _ : state) {
    char* html = cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(html);
    std::free(html);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * markdown.size()));
}

// Prints the usual table, then the ratios against the targets. CPU time: steadier than wall time
// on a shared machine.
class SummaryReporter : public bench::MedianReporter {
 public:
  SummaryReporter() : MedianReporter(Clock::Cpu) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    const double realistic = Time("zephtal/realistic");
    if (realistic <= 0) return;
    std::printf(
        "\nPer input byte, zephtal/realistic against the Markdown twin (target: at least 3x md4c; CPU "
        "time):\n");
    for (const char* other : {"md4c/realistic-markdown", "cmark/realistic-markdown"}) {
      if (Time(other) > 0)
        std::printf("  %-28s %5.2fx as fast\n", other,
                    (Time(other) / markdownBytes) / (realistic / static_cast<double>(realisticBytes)));
    }
    std::printf("\nWorst cases against zephtal/realistic (target: at most 3x its CPU time):\n");
    for (const auto& [name, time] : Times())
      if (name.rfind("zephtal/worst/", 0) == 0)
        std::printf("  %-40s %5.2fx\n", name.c_str(), time / realistic);
  }

  size_t realisticBytes = 1, markdownBytes = 1;
};

}  // namespace

int main(int argc, char** argv) {
  static const std::string worked = bench::WorkedDocument();
  static const std::string realistic = bench::RealisticDocument();
  static const std::string markdown = bench::RealisticMarkdown(realistic.size());
  static const std::vector<bench::WorstCase> worst = bench::WorstCases();

  const auto unit = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("zephtal/worked", ConvertWithZephtal, worked, 4)->Unit(unit);
  benchmark::RegisterBenchmark("zephtal/realistic", ConvertWithZephtal, realistic, 4)->Unit(unit);
  benchmark::RegisterBenchmark("md4c/realistic-markdown", ConvertWithMd4c, markdown)->Unit(unit);
  benchmark::RegisterBenchmark("cmark/realistic-markdown", ConvertWithCmark, markdown)->Unit(unit);
  for (const auto& w : worst)
    benchmark::RegisterBenchmark(("zephtal/worst/" + w.name).c_str(), ConvertWithZephtal, w.text, w.tabWidth)
        ->Unit(unit);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("Input bytes: realistic %zu, its Markdown twin %zu, worked %zu\n", realistic.size(),
              markdown.size(), worked.size());
  SummaryReporter reporter;
  reporter.realisticBytes = realistic.size();
  reporter.markdownBytes = markdown.size();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
