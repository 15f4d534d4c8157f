// Progress of a long search on standard error, only when standard error is a terminal: after the
// first second, once a second, one line that each report overwrites -
//
//     1234 assemblies, 42% of the work units done, 12 s elapsed, about 17 s left
//     taking apart: 120 of 1063 distinct assemblies, 3 s elapsed, about 23 s left
//
// the time left reckoned from the share done so far; the line is cleared when the work ends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "packing/parallel/parallel_search.h"

namespace korvandel::cli {

class ProgressMeter {
 public:
  // Starts reporting when standard error is a terminal; line (given the seconds since the start)
  // is then called once a second, on a thread of the meter's own, for as long as the meter lives.
  explicit ProgressMeter(std::function<std::string(double seconds)> line);
  ~ProgressMeter();  // stops and clears the line
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

 private:
  void report();

  std::function<std::string(double)> line_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool shown_ = false;
  std::thread thread_;
};

// The text of one report, without the carriage return before it: of a search, and of taking
// its distinct assemblies apart.
std::string progressLine(const packing::SearchProgress& progress, double seconds);
std::string disassemblyProgressLine(int64_t done, int64_t total, double seconds);

}  // namespace korvandel::cli
