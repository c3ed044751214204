// zephtal-convert's command line: what the arguments ask for, and the help that lists them.
#pragma once

#include <string>
#include <vector>

#include "engine_input.h"

namespace zephtal {

struct Options {
  bool keepLineBreaks = true;
  int tabWidth = 4;
  bool force = false;
  bool charsetMeta = false;
  InputEncoding from = InputEncoding::Auto;
  int jobs = 0;              // files converted at a time; 0: one per core
  std::string output = "-";  // the one page's file; - is standard output
  std::string folder;        // -d: where the pages go; empty: beside their files
  std::vector<std::string> inputs;

  // Several files, or -d: every page is named after its file.
  bool ManyPages() const { return inputs.size() > 1 || !folder.empty(); }
};

extern const char kUsage[];

// Returns -1 when the options are read and the pages are to be made; else the exit status to end
// with: 2 after a usage error (said on standard error), 0 after --help or --version.
int ParseArguments(int argc, char** argv, Options& options);

}  // namespace zephtal
