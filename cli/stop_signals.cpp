// The handlers only store into lock-free atomics, which is all a signal handler (or the console's
// control thread on Windows) may safely do.
#include "cli/stop_signals.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace korvandel::cli {

namespace {

std::atomic<bool> stop_requested{false};
std::atomic<int> stop_signal{0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void requestStop(int signal_number) {
  int none = 0;
  stop_signal.compare_exchange_strong(none, signal_number);  // the first signal decides the status
  stop_requested.store(true);
}

#ifdef _WIN32

BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  requestStop(SIGINT);
  return TRUE;
}

#else

struct sigaction previous_int, previous_term;

extern "C" void onStopSignal(int signal_number) { requestStop(signal_number); }

#endif

}  // namespace

StopSignals::StopSignals() {
  stop_requested.store(false);
  stop_signal.store(0);
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // writes in progress go on; the search polls the flag
  sigaction(SIGINT, &action, &previous_int);
  sigaction(SIGTERM, &action, &previous_term);
#endif
}

StopSignals::~StopSignals() {
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleControl, FALSE);
#else
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
#endif
}

const std::atomic<bool>& StopSignals::requested() const { return stop_requested; }

int StopSignals::status() const {
  const int signal_number = stop_signal.load();
  return signal_number == 0 ? 0 : 128 + signal_number;
}

}  // namespace korvandel::cli
