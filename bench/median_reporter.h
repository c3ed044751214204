// The console reporter of Google Benchmark that also keeps each benchmark's time, the median when
// there are repetitions, for a summary printed after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  enum class Clock { Cpu, Wall };
  explicit MedianReporter(Clock clock) : clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const bool wanted = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
      if (wanted && !run.error_occurred)
        times_[run.run_name.function_name] =
            clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }
  }

 protected:
  // In the benchmark's unit; 0 for a benchmark that did not run.
  double Time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }
  const std::map<std::string, double>& Times() const { return times_; }

 private:
  Clock clock_;
  std::map<std::string, double> times_;
};

}  // namespace bench
