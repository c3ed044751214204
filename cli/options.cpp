// Reading zephtal-convert's arguments.
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zephtal {

// Turns the argument list into an Options value in one pass from left to right, then checks the
// combination. ParseArguments matches FILEs and plain flags itself and passes options with a value
// to TakeOption, which moves the shared index on when the value is the next argument; ParseCount
// and ParseEncoding then check that value. Conflict has to wait for the end of the loop, because
// FILEs and options may come in any order. Wrong usage ends in UsageError, which prints this help
// after the message.
const char kUsage[] =
    "Usage: zephtal-convert [OPTION]... [FILE]\n"
    "       zephtal-convert [OPTION]... [-d DIR] FILE...\n"
    "Converts FILE, a text in the ZEPHTAL markup, into an HTML page. One FILE (standard input\n"
    "when absent or -) makes one page, written to standard output or to OUT. With several\n"
    "FILEs, or with -d, each FILE's page is its name with .htm, written beside it or in DIR.\n"
    "\n"
    "  -o OUT            write the one page to OUT (- is standard output); a failed write\n"
    "                    leaves OUT as it was\n"
    "  -d DIR            write the pages into DIR (made when missing), under the FILEs'\n"
    "                    folders below the current folder\n"
    "  -j N              convert N files at a time (default: as many as there are cores)\n"
    "  --from ENCODING   what FILE is: auto (the default: UTF-8 or Shift-JIS, told apart as\n"
    "                    the editor tells them), utf-8, or sjis (its bytes as given)\n"
    "  --charset-meta    name the page's encoding, Shift_JIS, in its head, for browsers\n"
    "                    that open the page from disk\n"
    "  --no-line-breaks  join the page's lines (preformatted lines keep theirs)\n"
    "  --tab-width N     columns per tab, 1 or more (above 16 counts as 16; default 4)\n"
    "  --force           write over read-only files\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Examples:\n"
    "  zephtal-convert memo.txt > memo.htm\n"
    "  zephtal-convert --charset-meta -o memo.htm memo.txt\n"
    "  zephtal-convert --force -o memo.htm memo.txt     (memo.htm is read-only)\n"
    "  zephtal-convert -d site -j 2 *.txt news/*.txt    (site/a.htm, site/news/b.htm ...)\n"
    "  zephtal-convert *.txt                            (a.htm beside a.txt ...)\n"
    "  iconv -f EUC-JP -t UTF-8 old.txt | zephtal-convert --from utf-8 - > old.htm\n"
    "  zephtal-convert --from sjis --tab-width 8 --no-line-breaks memo.txt > memo.htm\n";

namespace {

int UsageError(const std::string& what) {
  std::fprintf(stderr, "zephtal-convert: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// Whether argv[i] is the option called name, given as "NAME VALUE", "--name=VALUE" or "-xVALUE";
// value is then its value, or nullptr when the arguments end first.
bool TakeOption(int argc, char** argv, int& i, std::string_view name, const char*& value) {
  const std::string_view arg = argv[i];
  if (arg.substr(0, name.size()) != name) return false;
  // The next argument is the value whatever it looks like, which is what lets "-o -" work.
  // Advancing i here makes the caller's loop step over it.
  if (arg.size() == name.size()) {
    value = i + 1 < argc ? argv[++i] : nullptr;
    return true;
  }
  // Two-character names take the value directly: "-j8" gives "8", while "-j=8" gives "=8", which
  // ParseCount refuses. A long name must be followed by '=', so "--tab-widths" is not taken for
  // --tab-width.
  const bool isLong = name.size() > 2;
  if (isLong && arg[name.size()] != '=') return false;
  value = argv[i] + name.size() + (isLong ? 1 : 0);
  return true;
}

// A whole number from 1 up; a larger one than ceiling counts as ceiling.
bool ParseCount(const char* text, int ceiling, int& count) {
  char* end = nullptr;
  // strtol does not reset errno on success, so an older ERANGE would make a small number count as
  // the ceiling.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // Refuses text without a number, text after the number ("4x") and anything below 1. A number too
  // negative for long becomes LONG_MIN and fails here too, so ERANGE on the next line means too
  // large.
  if (end == text || *end != '\0' || value < 1) return false;
  // The comparison is made in long, before the cast can cut the value: with ceiling 16, "40" gives
  // 16 and "8" gives 8.
  count = (errno == ERANGE || value > ceiling) ? ceiling : static_cast<int>(value);
  return true;
}

bool ParseEncoding(std::string_view text, InputEncoding& from) {
  if (text == "auto") {
    from = InputEncoding::Auto;
  } else if (text == "sjis") {
    from = InputEncoding::ShiftJis;
  } else if (text == "utf-8") {
    from = InputEncoding::Utf8;
  } else {
    return false;
  }
  return true;
}

// Returns an empty string, or what is wrong with the options taken together.
std::string Conflict(const Options& options, bool haveOutput) {
  // One page has no conflicts, and no FILE at all is fine there: it means standard input.
  if (!options.ManyPages()) return {};
  if (haveOutput) return "-o names one page: with several FILEs or -d, each page is named after its FILE";
  // Without FILEs, ManyPages is true only through the folder, so -d must have been given.
  if (options.inputs.empty()) return "-d needs at least one FILE";
  for (const std::string& input : options.inputs) {
    if (input == "-") return "standard input (-) has no name for its page: convert it alone";
  }
  return {};
}

}  // namespace

int ParseArguments(int argc, char** argv, Options& options) {
  // No number of files at a time or of tab columns goes past these.
  constexpr int kMaxTabWidth = 16;
  constexpr int kMaxJobs = 1024;
  // Kept apart from options.output, whose default "-" looks the same as an explicit "-o -".
  bool haveOutput = false;
  bool onlyFiles = false;  // after "--"
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = nullptr;
    // onlyFiles is tested first, so after "--" even "-x.txt" or a second "--" is a FILE.
    if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
      options.inputs.push_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--help") {
      // Acts at once: arguments after it are not looked at, but a wrong one before it has already
      // ended the run with 2.
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("zephtal-convert %s\n", ZEPHTAL_VERSION);
      return 0;
    } else if (arg == "--no-line-breaks") {
      options.keepLineBreaks = false;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--charset-meta") {
      options.charsetMeta = true;
    } else if (TakeOption(argc, argv, i, "--tab-width", value)) {
      if (!value) return UsageError("--tab-width needs a number");
      if (!ParseCount(value, kMaxTabWidth, options.tabWidth))
        return UsageError("--tab-width takes a whole number from 1 up");
    } else if (TakeOption(argc, argv, i, "-j", value)) {
      if (!value || !ParseCount(value, kMaxJobs, options.jobs))
        return UsageError("-j takes a whole number from 1 up");
    } else if (TakeOption(argc, argv, i, "--from", value)) {
      if (!value || !ParseEncoding(value, options.from))
        return UsageError("--from takes auto, sjis or utf-8");
    } else if (TakeOption(argc, argv, i, "-o", value)) {
      if (!value || !*value) return UsageError("-o needs a file name");
      options.output = value;
      haveOutput = true;
    } else if (TakeOption(argc, argv, i, "-d", value)) {
      // An empty folder has to be refused, since ManyPages reads it as no -d at all.
      if (!value || !*value) return UsageError("-d needs a folder name");
      options.folder = value;
    } else {
      // Flags are compared whole, so "--force=1" ends up here as well.
      return UsageError("unknown option " + arg);
    }
  }
  const std::string conflict = Conflict(options, haveOutput);
  if (!conflict.empty()) return UsageError(conflict);
  return -1;
}

}  // namespace zephtal
