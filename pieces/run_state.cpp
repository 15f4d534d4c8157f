// Storage for the run-wide counters and sink, and the internal-error stop.
#include "pieces/run_state.h"

#include <cstdlib>

SearchCounters searchCounters = kCountersAtStart;
FILE* solutionFile = nullptr;

FILE* streamOrStdout(FILE* stream) { return stream != nullptr ? stream : stdout; }

void stopOnInternalError() {
  std::fflush(stdout);
  std::_Exit(EXIT_FAILURE);
}
