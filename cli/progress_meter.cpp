/*
 * Keeps one status line on standard error up to date while a long job runs, rewriting it in place
 * about once a second. The constructor starts a thread for this only when standard error is a
 * terminal; the destructor stops and joins it. The thread calls the given function with the mutex
 * held, so whatever that function reads must outlive the meter.
 */
#include "cli/progress_meter.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvandel::cli {

namespace {

bool standardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

// ", about N s left" while some but not all is done, reckoned from the share done.
std::string timeLeft(int64_t done, int64_t total, double seconds) {
  if (done <= 0 || done >= total) return "";
  char text[48];
  // Assumes the average pace so far holds: 30 of 120 done in 10 s gives 10 * 90 / 30 = 30 s.
  const double left = seconds * static_cast<double>(total - done) / static_cast<double>(done);
  std::snprintf(text, sizeof text, ", about %.0f s left", left);
  return text;
}

std::string progressLine(const packing::SearchProgress& progress, double seconds) {
  char line[160];
  // No units counts as 100%, avoiding a division by zero; truncation shows 199 of 200 as 99%.
  const int percent = progress.units == 0 ? 100 : static_cast<int>(100 * progress.units_done / progress.units);
  std::snprintf(line, sizeof line,
                "%" PRId64 " assemblies, %d%% of the work units done, %.0f s elapsed",
                progress.assemblies, percent, seconds);
  return line + timeLeft(progress.units_done, progress.units, seconds);
}

std::string disassemblyProgressLine(int64_t done, int64_t total, double seconds) {
  char line[160];
  std::snprintf(line, sizeof line,
                "taking apart: %" PRId64 " of %" PRId64 " distinct assemblies, %.0f s elapsed",
                done, total, seconds);
  return line + timeLeft(done, total, seconds);
}

ProgressMeter::ProgressMeter(std::function<std::string(double seconds)> line)
    : line_(std::move(line)), start_(std::chrono::steady_clock::now()) {
  if (standardErrorIsTerminal()) thread_ = std::thread([this] { report(); });
}

ProgressMeter::~ProgressMeter() {
  if (!thread_.joinable()) return;
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's test
    // and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ProgressMeter::report() {
  std::unique_lock<std::mutex> lock(mutex_);
  auto next = start_ + std::chrono::seconds(1);
  size_t widest = 0;
  while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::string line = line_(seconds);
    // Padding to the widest line so far overwrites the tail of a longer one.
    widest = std::max(widest, line.size());
    std::fprintf(stderr, "\r%-*s", static_cast<int>(widest), line.c_str());
    std::fflush(stderr);
    shown_ = true;
    next += std::chrono::seconds(1);
  }
  if (shown_) std::fprintf(stderr, "\r%*s\r", static_cast<int>(widest), "");
}

}  // namespace korvandel::cli
