// The handlers only store into lock-free atomics, which is all a signal handler (or the console's
// control thread on Windows) may safely do.
#include "cli/stop_signals.h"

#include <csignal>
#include <iterator>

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

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct sigaction previous[std::size(kStopSignals)];

extern "C" void onStopSignal(int signal_number) { requestStop(signal_number); }

// Catches the signal unless it was ignored: then it is left as it is.
void catchUnlessIgnored(int signal_number, struct sigaction* before) {
  sigaction(signal_number, nullptr, before);
  if (before->sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // writes in progress go on; the search polls the flag
  sigaction(signal_number, &action, nullptr);
}

#endif

}  // namespace

StopSignals::StopSignals() {
  stop_requested.store(false);
  stop_signal.store(0);
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    catchUnlessIgnored(kStopSignals[i], &previous[i]);
  }
#endif
}

StopSignals::~StopSignals() {
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleControl, FALSE);
#else
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], &previous[i], nullptr);
  }
#endif
}

const std::atomic<bool>& StopSignals::requested() const { return stop_requested; }

int StopSignals::status() const {
  const int signal_number = stop_signal.load();
  return signal_number == 0 ? 0 : 128 + signal_number;
}

}  // namespace korvandel::cli
