/*
 * Runs a background thread that samples the search through a callback and redraws one status line.
 * The destructor wakes and joins that thread, so whatever the callback reads must outlive the
 * meter.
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

std::string progressLine(const packing::SearchProgress& progress, double seconds) {
  char line[160];
  // Zero units count as finished, which also avoids dividing by zero; fractions are cut, so 199 of
  // 200 shows 99%.
  const int percent = progress.units == 0 ? 100 : static_cast<int>(100 * progress.units_done / progress.units);
  int length = std::snprintf(line, sizeof line, "%" PRId64 " assemblies, %d%% of the work units done, %.0f s elapsed",
                             progress.assemblies, percent, seconds);
  // At 42 of 100 units after 12 s, 12 * 58 / 42 gives about 17 s.
  if (progress.units_done > 0 && progress.units_done < progress.units) {
    const double left = seconds * static_cast<double>(progress.units - progress.units_done) /
                        static_cast<double>(progress.units_done);
    std::snprintf(line + length, sizeof line - static_cast<size_t>(length), ", about %.0f s left", left);
  }
  return line;
}

ProgressMeter::ProgressMeter(std::function<packing::SearchProgress()> sample)
    : sample_(std::move(sample)), start_(std::chrono::steady_clock::now()) {
  if (standardErrorIsTerminal()) thread_ = std::thread([this] { report(); });
}

ProgressMeter::~ProgressMeter() {
  if (!thread_.joinable()) return;
  {
    // Setting the flag under the lock keeps the wake-up from falling between the thread's check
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
  // A timeout returns false and draws a report; stopping ends the wait at once.
  while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::string line = progressLine(sample_(), seconds);
    widest = std::max(widest, line.size());
    // Padding to the widest line so far erases the tail of a longer predecessor.
    std::fprintf(stderr, "\r%-*s", static_cast<int>(widest), line.c_str());
    std::fflush(stderr);
    shown_ = true;
    next += std::chrono::seconds(1);
  }
  if (shown_) std::fprintf(stderr, "\r%*s\r", static_cast<int>(widest), "");
}

}  // namespace korvandel::cli
