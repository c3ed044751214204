// zephtal-convert [--no-line-breaks] [--tab-width N] [--force] [-o OUT] [FILE]
// Reads FILE (or standard input) as raw Shift-JIS bytes, its line ends read as the editor reads
// them, converts it and writes the page's bytes. It refuses what the editor's conversion command
// refuses, with the same messages, and writes OUT by the editor's own safe writer.
#include "convert_cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "convert.h"
#include "editor_lines.h"
#include "safe_write.h"

namespace zephtal {

namespace {

constexpr char kUsage[] =
    "Usage: zephtal-convert [--no-line-breaks] [--tab-width N] [--force] [-o OUT] [FILE]\n"
    "Converts FILE (standard input when absent or -), a Shift-JIS text in the ZEPHTAL markup,\n"
    "into an HTML page written to standard output or to OUT.\n"
    "\n"
    "  --no-line-breaks  join the page's lines (preformatted lines keep theirs)\n"
    "  --tab-width N     columns per tab, 1 or more (above 16 counts as 16; default 4)\n"
    "  -o OUT            write the page to OUT (- is standard output); a failed write\n"
    "                    leaves OUT as it was\n"
    "  --force           write OUT even when it is a read-only file\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

constexpr char kTooLong[] = "テキストファイルが制限の100KByteを越えています！";
constexpr char kEmpty[] = "テキストファイルが空です！";

// The file's line ends become CR LF and its last one is dropped, as in the editor: a text of this
// many bytes more than the limit can still fit, one more cannot.
constexpr int kDroppedLineEnd = 2;

struct Options {
  bool keepLineBreaks = true;
  int tabWidth = 4;
  bool force = false;
  std::string input = "-";
  std::string output = "-";
};

std::string Shown(const std::string& name) { return name == "-" ? "standard input" : name; }

int UsageError(const char* what) {
  std::fprintf(stderr, "zephtal-convert: %s\n%s", what, kUsage);
  return 2;
}

int FileError(const std::string& name, int error) {
  std::fprintf(stderr, "zephtal-convert: %s: %s\n", name.c_str(), std::strerror(error));
  return 1;
}

bool ParseTabWidth(const char* text, int& width) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1) return false;
  width = (errno == ERANGE || value > 16) ? 16 : static_cast<int>(value);
  return true;
}

// Returns -1 on success, else the exit status of a usage error (or 0 after --help/--version).
int ParseArguments(int argc, char** argv, Options& options) {
  bool haveInput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("zephtal-convert %s\n", ZEPHTAL_VERSION);
      return 0;
    }
    if (arg == "--no-line-breaks") {
      options.keepLineBreaks = false;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--tab-width" || arg.rfind("--tab-width=", 0) == 0) {
      const char* value = arg == "--tab-width" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 12;
      if (!value) return UsageError("--tab-width needs a number");
      if (!ParseTabWidth(value, options.tabWidth))
        return UsageError("--tab-width takes a whole number from 1 up");
    } else if (arg == "-o") {
      if (i + 1 >= argc) return UsageError("-o needs a file name");
      options.output = argv[++i];
      if (options.output.empty()) return UsageError("-o needs a file name");
    } else if (arg == "--") {
      if (i + 1 < argc) {
        if (haveInput || i + 2 < argc) return UsageError("only one input file");
        options.input = argv[++i];
        haveInput = true;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(("unknown option " + arg).c_str());
    } else {
      if (haveInput) return UsageError("only one input file");
      options.input = arg;
      haveInput = true;
    }
  }
  return -1;
}

// Reads at most limit + 1 bytes, which is enough to tell that a text is too long; a device that
// never ends is read no further.
bool ReadInput(const std::string& name, std::string& text, int limit, int& error) {
  const bool useStdin = name == "-";
  const int fd = useStdin ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  text.resize(static_cast<size_t>(limit) + 1);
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

int WritePage(const Options& options, const char* page, size_t size) {
  if (options.output == "-") {
    const int error = WriteAll(STDOUT_FILENO, std::string_view(page, size));
    return error == 0 ? 0 : FileError("standard output", error);
  }
  WriteOptions writing;
  writing.writeReadOnly = options.force;
  const WriteResult result = WriteFileSafely(options.output, std::string_view(page, size), writing);
  if (result.readOnly) {
    std::fprintf(stderr, "zephtal-convert: %s: read-only file (--force writes it anyway)\n",
                 options.output.c_str());
    return 1;
  }
  if (result.oldBytesLost) {
    std::fprintf(stderr, "zephtal-convert: %s: %s; its old bytes could not be put back\n",
                 options.output.c_str(), std::strerror(result.error));
    return 1;
  }
  if (!result.ok()) return FileError(options.output, result.error);
  return 0;
}

}  // namespace

int RunConvertCli(int argc, char** argv) {
  Options options;
  const int parsed = ParseArguments(argc, argv, options);
  if (parsed >= 0) return parsed;

  std::string file;
  int error = 0;
  if (!ReadInput(options.input, file, kMaxInputBytes + kDroppedLineEnd, error))
    return FileError(Shown(options.input), error);
  const std::string text = EditorLines(file, "\r\n");
  if (text.size() > static_cast<size_t>(kMaxInputBytes)) {
    std::fprintf(stderr, "zephtal-convert: %s\n", kTooLong);
    return 1;
  }
  if (text.empty()) {
    std::fprintf(stderr, "zephtal-convert: %s\n", kEmpty);
    return 1;
  }
  // The engine reads NUL-terminated text: a NUL would silently cut the page short.
  if (const int line = LineOfFirstNul(text)) {
    std::fprintf(stderr, "zephtal-convert: %s:%d: holds a NUL byte, not a text file\n",
                 Shown(options.input).c_str(), line);
    return 1;
  }

  auto engine = std::make_unique<Engine>();
  engine->KeepLineBreaks = options.keepLineBreaks ? 1 : 0;
  engine->TabWidth = options.tabWidth;
  engine->ConvertText(text.c_str());
  if (engine->TextWasCut()) {
    std::fprintf(stderr, "zephtal-convert: warning: %s: a limit of the conversion cut or dropped text; "
                 "the page is not whole\n", Shown(options.input).c_str());
  }
  return WritePage(options, engine->Result(), static_cast<size_t>(engine->ResultLength()));
}

}  // namespace zephtal
