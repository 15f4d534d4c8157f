// Progress of a long search on standard error, only when standard error is a terminal: after the
// first second, once a second, the assemblies found so far and the time elapsed, on one line that
// each report overwrites; the line is cleared when the search ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ProgressMeter {
 public:
  ProgressMeter();  // starts reporting when standard error is a terminal
  ~ProgressMeter();  // stops and clears the line
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  // Called by the search as it goes; cheap.
  void count(int64_t assemblies, int64_t distinct) {
    assemblies_.store(assemblies, std::memory_order_relaxed);
    distinct_.store(distinct, std::memory_order_relaxed);
  }

 private:
  void report();

  std::atomic<int64_t> assemblies_{0};
  std::atomic<int64_t> distinct_{0};
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool shown_ = false;
  std::thread thread_;
};

// Returns true when standard error is a terminal.
bool standardErrorIsTerminal();
