// zephtal-convert [OPTION]... [FILE]...
// One FILE (or standard input) makes one page, written to standard output or -o's file. Several
// FILEs, or -d, make a page for each FILE, named after it, converted on several workers at once;
// a FILE that fails is reported and the others go on. Each FILE is read as the editor reads it,
// refused where the editor's conversion command refuses it, and its page written by the editor's
// own safe writer.
#include "convert_cli.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "convert.h"
#include "editor_lines.h"
#include "engine_input.h"
#include "messages.h"
#include "options.h"
#include "page_file.h"
#include "page_plan.h"
#include "safe_write.h"

namespace zephtal {

namespace {

constexpr char kTooLong[] = "テキストファイルが制限の100KByteを越えています！";
constexpr char kEmpty[] = "テキストファイルが空です！";

std::string Shown(const std::string& name) { return name == "-" ? "standard input" : name; }

// Reads at most limit + 1 bytes, which is enough to tell that a text is too long; a device that
// never ends is read no further.
bool ReadInput(const std::string& name, std::string& text, size_t limit, int& error) {
  const bool useStdin = name == "-";
  const int fd = useStdin ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  text.resize(limit + 1);
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, &text[got], text.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      if (!useStdin) close(fd);
      return false;
    }
    got += static_cast<size_t>(n);
  }
  if (!useStdin) close(fd);
  text.resize(got);
  return true;
}

std::string NotAText(InputEncoding from, const std::string& readAs) {
  const char* place = "a byte on this line starts no character";
  if (from == InputEncoding::Utf8) return std::string("not UTF-8: ") + place;
  return "neither UTF-8 nor Shift-JIS: read as " + readAs + ", " + place;
}

std::string AtLine(const std::string& name, int line) { return name + ":" + std::to_string(line); }

// One worker's conversions, from a file to its page, each on the same Engine: some megabytes of
// buffers, made once.
class FileConverter {
 public:
  FileConverter(const Options& options, Messages& messages)
      : options_(options), messages_(messages), engine_(std::make_unique<Engine>()) {
    engine_->KeepLineBreaks = options.keepLineBreaks ? 1 : 0;
    engine_->TabWidth = options.tabWidth;
  }

  // True when the page was written; otherwise standard error says why. output "-" is standard
  // output.
  bool Convert(const std::string& input, const std::string& output) {
    const std::string name = Shown(input);
    std::string file;
    int error = 0;
    const size_t maxBytes = MaxFileBytes(options_.from);
    if (!ReadInput(input, file, maxBytes, error)) return Refuse(name, ErrorText(error));
    if (file.size() > maxBytes) return Refuse(name, kTooLong);
    const EngineInput text = ToEngineInput(file, options_.from);
    if (!text.ok()) return Refuse(AtLine(name, text.badLine), NotAText(options_.from, text.readAs));
    if (text.text.size() > static_cast<size_t>(kMaxInputBytes)) return Refuse(name, kTooLong);
    if (text.text.empty()) return Refuse(name, kEmpty);
    // The engine reads NUL-terminated text: a NUL would silently cut the page short.
    if (const int line = LineOfFirstNul(text.text))
      return Refuse(AtLine(name, line), "holds a NUL byte, not a text file");

    engine_->ConvertText(text.text.c_str());
    if (engine_->TextWasCut())
      messages_.Warning(name, "a limit of the conversion cut or dropped text; the page is not whole");
    const std::string_view page(engine_->Result(), static_cast<size_t>(engine_->ResultLength()));
    if (!options_.charsetMeta) return WritePage(output, page);
    const std::optional<std::string> withMeta = WithCharsetMeta(page);
    if (withMeta) return WritePage(output, *withMeta);
    messages_.Warning(name, "the page has no head to name its charset in");
    return WritePage(output, page);
  }

 private:
  bool Refuse(const std::string& name, const std::string& reason) {
    messages_.Error(name, reason);
    return false;
  }

  bool WritePage(const std::string& output, std::string_view page) {
    if (output == "-") {
      const int error = WriteAll(STDOUT_FILENO, page);
      return error == 0 || Refuse("standard output", ErrorText(error));
    }
    WriteOptions writing;
    writing.writeReadOnly = options_.force;
    const WriteResult result = WriteFileSafely(output, page, writing);
    if (result.readOnly) return Refuse(output, "read-only file (--force writes it anyway)");
    if (result.oldBytesLost)
      return Refuse(output, ErrorText(result.error) + "; its old bytes could not be put back");
    return result.ok() || Refuse(output, ErrorText(result.error));
  }

  const Options& options_;
  Messages& messages_;
  std::unique_ptr<Engine> engine_;
};

size_t CoresToUse() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return static_cast<size_t>(CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

int ConvertOne(const Options& options) {
  Messages messages;
  FileConverter converter(options, messages);
  return converter.Convert(options.inputs.empty() ? "-" : options.inputs.front(), options.output) ? 0 : 1;
}

// Workers take the next file until none is left; the calling thread is one of them.
int ConvertMany(const Options& options) {
  Messages messages;
  const PagePlan plan = PlanPages(options.inputs, options.folder);
  for (const RefusedFile& refused : plan.refused) messages.Error(refused.name, refused.reason);

  std::atomic<size_t> next{0};
  std::atomic<bool> anyFailed{!plan.refused.empty()};
  const auto work = [&] {
    FileConverter converter(options, messages);
    for (size_t i = next++; i < plan.jobs.size(); i = next++) {
      if (!converter.Convert(plan.jobs[i].input, plan.jobs[i].output)) anyFailed = true;
      messages.FileDone();
    }
  };
  const size_t workers = std::min(options.jobs > 0 ? static_cast<size_t>(options.jobs) : CoresToUse(),
                                  plan.jobs.size());
  messages.StartProgress(plan.jobs.size());
  std::vector<std::thread> helpers;
  for (size_t w = 1; w < workers; ++w) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the system allows no more threads: fewer workers do the same work
    }
  }
  if (workers > 0) work();
  for (std::thread& helper : helpers) helper.join();
  messages.EndProgress();
  return anyFailed ? 1 : 0;
}

}  // namespace

int RunConvertCli(int argc, char** argv) {
  Options options;
  const int parsed = ParseArguments(argc, argv, options);
  if (parsed >= 0) return parsed;
  return options.ManyPages() ? ConvertMany(options) : ConvertOne(options);
}

}  // namespace zephtal
