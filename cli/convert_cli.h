// The command-line converter: reads the arguments, converts, writes, and returns the exit status.
// Callable in-process (the benchmark does), once at a time: it reads and writes the process's
// standard streams.
#pragma once

namespace zephtal {

// Exit status: 0 done, 1 refused or a file error, 2 usage error.
int RunConvertCli(int argc, char** argv);

}  // namespace zephtal
