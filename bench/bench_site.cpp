// zephtal_bench_site: a site of 1,000 documents of about 100 KB converted by one call of
// zephtal-convert's entry function (in-process, -d into a temporary folder), on 1 worker and on 2,
// and the same documents converted without files, and the files read and written without
// conversion, to tell which of the two the time goes to. Wall time: the workers are threads.
// The summary at the end gives the time per document and the ratios against the targets.
// The site is made under $ZEPHTAL_BENCH_FOLDER (default /tmp): a disk's folder measures the
// writes' syncs as a user meets them, /dev/shm (tmpfs, where a sync costs nothing) the rest.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "convert.h"
#include "convert_cli.h"
#include "documents.h"
#include "engine_input.h"
#include "median_reporter.h"
#include "safe_write.h"
#include "sjis.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDocuments = 1000;

// The site's documents on disk, Shift-JIS and their UTF-8 twins, in a folder removed at the end.
struct Site {
  fs::path folder;
  std::map<std::string, std::vector<std::string>> files;  // by encoding, names relative to folder
  std::map<std::string, std::string> text;                // one document's bytes, by encoding
};

Site& TheSite() {
  static Site* site = [] {
    auto* made = new Site;
    const char* under = std::getenv("ZEPHTAL_BENCH_FOLDER");
    std::string name = std::string(under && *under ? under : "/tmp") + "/zephtal-bench-site-XXXXXX";
    if (!mkdtemp(name.data())) {
      std::perror(name.c_str());
      std::exit(1);
    }
    made->folder = name;
    made->text["sjis"] = bench::RealisticDocument();
    const QByteArray sjis = QByteArray::fromStdString(made->text["sjis"]);
    made->text["utf-8"] = zephtal::DecodeSjis(sjis).text.toUtf8().toStdString();
    for (const auto& [encoding, bytes] : made->text) {
      fs::create_directories(made->folder / encoding);
      for (int i = 0; i < kDocuments; ++i) {
        const std::string file = encoding + "/page" + std::to_string(i) + ".txt";
        std::ofstream(made->folder / file, std::ios::binary) << bytes;
        made->files[encoding].push_back(file);
      }
    }
    return made;
  }();
  return *site;
}

// Standard error is put aside while the converter runs, so that its count of files done does not
// mix with the benchmark's table on a terminal.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStandardError() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

void Whole(benchmark::State& state, const std::string& encoding, int workers) {
  Site& site = TheSite();
  fs::current_path(site.folder);  // -d keeps the folders below the current one
  std::vector<std::string> args = {"zephtal-convert", "-j", std::to_string(workers), "-d", "out-" + encoding};
  args.insert(args.end(), site.files[encoding].begin(), site.files[encoding].end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  for (auto _ : state) {
    int status;
    {
      QuietStandardError quiet;
      status = zephtal::RunConvertCli(static_cast<int>(argv.size()), argv.data());
    }
    if (status != 0) state.SkipWithError("zephtal-convert failed");
  }
  state.SetItemsProcessed(state.iterations() * kDocuments);
}

// What one worker does to a document between reading its file and writing its page.
void ConversionAlone(benchmark::State& state, const std::string& encoding) {
  const std::string& file = TheSite().text[encoding];
  auto engine = std::make_unique<zephtal::Engine>();
  for (auto _ : state) {
    for (int i = 0; i < kDocuments; ++i) {
      const zephtal::EngineInput input = zephtal::ToEngineInput(file, zephtal::InputEncoding::Auto);
      engine->ConvertText(input.text.c_str());
      benchmark::DoNotOptimize(engine->Result());
    }
  }
  state.SetItemsProcessed(state.iterations() * kDocuments);
}

// The files alone: each document read whole and a page of the converter's size written by the
// safe writer, as zephtal-convert writes it.
void FilesAlone(benchmark::State& state, const std::string& encoding) {
  Site& site = TheSite();
  auto engine = std::make_unique<zephtal::Engine>();
  engine->ConvertText(zephtal::ToEngineInput(site.text[encoding], zephtal::InputEncoding::Auto).text.c_str());
  const std::string page(engine->Result(), static_cast<size_t>(engine->ResultLength()));
  const fs::path out = site.folder / ("files-" + encoding);
  fs::create_directories(out);
  for (auto _ : state) {
    for (int i = 0; i < kDocuments; ++i) {
      std::ifstream in(site.folder / site.files[encoding][i], std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
      if (!zephtal::WriteFileSafely(out / ("page" + std::to_string(i) + ".htm"), page).ok())
        state.SkipWithError("a write failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kDocuments);
}

// Prints the usual table, then the time per document and the ratios. Wall time: the workers are
// threads, and the files' time is mostly waiting for the disk.
class SummaryReporter : public bench::MedianReporter {
 public:
  SummaryReporter() : MedianReporter(Clock::Wall) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* encoding : {"sjis", "utf-8"}) {
      const double one = PerDocument("site/" + std::string(encoding) + "/whole/workers:1");
      const double two = PerDocument("site/" + std::string(encoding) + "/whole/workers:2");
      const double conversion = PerDocument("site/" + std::string(encoding) + "/conversion-alone");
      const double files = PerDocument("site/" + std::string(encoding) + "/files-alone");
      if (one <= 0) continue;
      std::printf("\n%s documents, wall time per document (ms):\n", encoding);
      std::printf("  whole, 1 worker    %7.3f\n", one);
      if (two > 0) std::printf("  whole, 2 workers   %7.3f   ratio %.2f (target: at most 0.6)\n", two, two / one);
      if (conversion > 0)
        std::printf("  conversion alone   %7.3f   %.0f%% of the whole on 1 worker\n", conversion,
                    100 * conversion / one);
      if (files > 0)
        std::printf("  files alone        %7.3f   %.0f%% of the whole on 1 worker\n", files, 100 * files / one);
    }
  }

 private:
  // Milliseconds per document; 0 for a benchmark that did not run.
  double PerDocument(const std::string& name) const { return Time(name) / kDocuments; }
};

}  // namespace

int main(int argc, char** argv) {
  const auto unit = benchmark::kMillisecond;
  for (const std::string encoding : {"sjis", "utf-8"}) {
    const std::string prefix = "site/" + encoding + "/";
    for (int workers : {1, 2})
      benchmark::RegisterBenchmark((prefix + "whole/workers:" + std::to_string(workers)).c_str(), Whole, encoding,
                                   workers)
          ->Unit(unit)
          ->UseRealTime()
          ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark((prefix + "conversion-alone").c_str(), ConversionAlone, encoding)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "files-alone").c_str(), FilesAlone, encoding)->Unit(unit)->UseRealTime();
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("%d documents of %zu bytes (Shift-JIS), each also as UTF-8\n", kDocuments,
              bench::RealisticDocument().size());
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(TheSite().folder, ignored);
  return 0;
}
