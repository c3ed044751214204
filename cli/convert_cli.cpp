// zephtal-convert [--no-line-breaks] [--tab-width N] [-o OUT] [FILE]
// Reads FILE (or standard input) as raw Shift-JIS bytes, converts it and writes the page's bytes.
// It refuses what the editor's conversion command refuses, with the same messages.
#include "convert_cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "convert.h"

namespace zephtal {

namespace {

constexpr char kUsage[] =
    "Usage: zephtal-convert [--no-line-breaks] [--tab-width N] [-o OUT] [FILE]\n"
    "Converts FILE (standard input when absent or -), a Shift-JIS text in the ZEPHTAL markup,\n"
    "into an HTML page written to standard output or to OUT.\n"
    "\n"
    "  --no-line-breaks  join the page's lines (preformatted lines keep theirs)\n"
    "  --tab-width N     columns per tab, 1 or more (above 16 counts as 16; default 4)\n"
    "  -o OUT            write the page to OUT, whole or not at all\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

constexpr char kTooLong[] = "テキストファイルが制限の100KByteを越えています！";
constexpr char kEmpty[] = "テキストファイルが空です！";

struct Options {
  bool keepLineBreaks = true;
  int tabWidth = 4;
  std::string input = "-";
  std::string output;  // empty: standard output
};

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

// Reads at most limit + 1 bytes, which is enough to tell that a text is too long.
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

bool WriteAll(int fd, const char* data, size_t size, int& error) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes a temporary file beside the target and renames it into place, so a failed run never
// leaves a half-written page or destroys the page that was there.
bool WriteFileAtomically(const std::string& name, const char* data, size_t size, int& error) {
  std::string temp = name + ".XXXXXX";
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    error = errno;
    return false;
  }
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 || (error = errno, false);
  ok = ok && WriteAll(fd, data, size, error);
  ok = ok && (fsync(fd) == 0 || (error = errno, false));
  if (close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  ok = ok && (rename(temp.c_str(), name.c_str()) == 0 || (error = errno, false));
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

int RunConvertCli(int argc, char** argv) {
  Options options;
  const int parsed = ParseArguments(argc, argv, options);
  if (parsed >= 0) return parsed;

  std::string text;
  int error = 0;
  if (!ReadInput(options.input, text, kMaxInputBytes, error)) return FileError(options.input, error);
  if (text.size() > static_cast<size_t>(kMaxInputBytes)) {
    std::fprintf(stderr, "zephtal-convert: %s\n", kTooLong);
    return 1;
  }
  if (text.empty()) {
    std::fprintf(stderr, "zephtal-convert: %s\n", kEmpty);
    return 1;
  }
  if (text.find('\0') != std::string::npos) {
    // The engine reads NUL-terminated text: a NUL would silently cut the page short.
    std::fprintf(stderr, "zephtal-convert: %s: holds a NUL byte, not a text file\n", options.input.c_str());
    return 1;
  }

  auto engine = std::make_unique<Engine>();
  engine->KeepLineBreaks = options.keepLineBreaks ? 1 : 0;
  engine->TabWidth = options.tabWidth;
  engine->ConvertText(text.c_str());
  const char* page = engine->Result();
  const auto size = static_cast<size_t>(engine->ResultLength());

  if (options.output.empty()) {
    if (!WriteAll(STDOUT_FILENO, page, size, error)) return FileError("standard output", error);
    return 0;
  }
  if (!WriteFileAtomically(options.output, page, size, error)) return FileError(options.output, error);
  return 0;
}

}  // namespace zephtal
