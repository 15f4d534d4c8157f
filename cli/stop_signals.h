// SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C and Ctrl+Break at the console) asking a long run
// to stop cleanly. While a StopSignals object lives, those signals no longer end the process: they
// set the flag that the search polls, and the run then writes what it found and exits with 128 +
// the signal's number. A signal that the process was started with ignored (nohup, a background
// job of a shell script, trap '' INT) stays ignored, as POSIX asks of a program. The flag is
// process-wide because a signal handler can reach nothing else; this module is its only owner.
#pragma once

#include <atomic>

namespace korvandel::cli {

class StopSignals {
 public:
  StopSignals();   // installs the handlers
  ~StopSignals();  // puts the previous handling back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // True once a stop was asked for.
  const std::atomic<bool>& requested() const;
  // The exit status for the stop: 130 for SIGINT (and Ctrl+C, Ctrl+Break), 143 for SIGTERM, 129
  // for SIGHUP; 0 when none was asked for.
  int status() const;
};

}  // namespace korvandel::cli
