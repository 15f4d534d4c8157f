/*
 * A background thread prints the counters once a second until the destructor sets the stop flag,
 * wakes it and joins it. The counters are relaxed atomics read without regard to the mutex, which
 * is there for the flag and the wait.
 */
#include "app/progress_meter.h"

#include <cinttypes>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

bool standardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

ProgressMeter::ProgressMeter() : start_(std::chrono::steady_clock::now()) {
  if (standardErrorIsTerminal()) thread_ = std::thread([this] { report(); });
}

ProgressMeter::~ProgressMeter() {
  // No thread was started when standard error is not a terminal.
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ProgressMeter::report() {
  std::unique_lock<std::mutex> lock(mutex_);
  auto next = start_ + std::chrono::seconds(1);
  while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "\r%" PRId64 " assemblies, %" PRId64 " distinct, %.0f s elapsed ",
                 assemblies_.load(std::memory_order_relaxed), distinct_.load(std::memory_order_relaxed),
                 seconds);
    std::fflush(stderr);
    shown_ = true;
    // Stepping from the previous deadline, not from now, keeps reports from drifting.
    next += std::chrono::seconds(1);
  }
  if (shown_) std::fprintf(stderr, "\r%60s\r", "");
}
