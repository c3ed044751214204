// zephtal-convert's standard error, shared by the workers that convert files at the same time:
// errors and warnings one whole line at a time, and on a terminal a progress count that each
// message first clears and then puts back.
#pragma once

#include <mutex>
#include <string>

namespace zephtal {

// The system's reason for an errno value; safe to call from any thread.
std::string ErrorText(int error);

class Messages {
 public:
  // Every message from here on names the file it is about first.
  void Error(const std::string& file, const std::string& reason);
  void Warning(const std::string& file, const std::string& reason);

  // Shows "done of total" from now on when standard error is a terminal and total is above a few.
  void StartProgress(size_t total);
  void FileDone();
  void EndProgress();

 private:
  void Print(const std::string& line);
  void ShowProgress();

  std::mutex mutex_;
  bool progress_ = false;
  size_t done_ = 0;
  size_t total_ = 0;
};

}  // namespace zephtal
