// Messages and the progress count on standard error.
#include "messages.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace zephtal {

namespace {

// Fewer files are done before a count could be read.
constexpr size_t kFilesWorthACount = 5;
// Back to the line's start and clear it.
constexpr char kClearLine[] = "\r\033[K";

}  // namespace

std::string ErrorText(int error) {
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);  // GNU: the text, in buffer or static
}

void Messages::Error(const std::string& file, const std::string& reason) {
  Print("zephtal-convert: " + file + ": " + reason + "\n");
}

void Messages::Warning(const std::string& file, const std::string& reason) {
  Print("zephtal-convert: warning: " + file + ": " + reason + "\n");
}

void Messages::StartProgress(size_t total) {
  const std::lock_guard<std::mutex> lock(mutex_);
  progress_ = total >= kFilesWorthACount && isatty(STDERR_FILENO);
  done_ = 0;
  total_ = total;
  ShowProgress();
}

void Messages::FileDone() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  ShowProgress();
}

void Messages::EndProgress() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (progress_) std::fputs(kClearLine, stderr);
  progress_ = false;
}

void Messages::Print(const std::string& line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (progress_) std::fputs(kClearLine, stderr);
  std::fputs(line.c_str(), stderr);
  ShowProgress();
}

void Messages::ShowProgress() {
  if (!progress_) return;
  std::fprintf(stderr, "%szephtal-convert: %zu of %zu files", kClearLine, done_, total_);
  std::fflush(stderr);
}

}  // namespace zephtal
