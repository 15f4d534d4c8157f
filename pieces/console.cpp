// The console stream and the internal-error stop.
#include "pieces/console.h"

#include <cstdlib>

FILE* streamOrStdout(FILE* stream) { return stream != nullptr ? stream : stdout; }

void stopOnInternalError() {
  std::fflush(stdout);
  std::_Exit(EXIT_FAILURE);
}
