// The command-line converter as a function, so tests can run it without a process.
#pragma once

namespace zephtal {

// Exit status: 0 done, 1 refused or a file error, 2 usage error.
int RunConvertCli(int argc, char** argv);

}  // namespace zephtal
