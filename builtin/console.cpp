// The console stream and the internal-error stop.
#include "builtin/console.h"

#include <cstdlib>

namespace korvandel::builtin {

FILE* streamOrStdout(FILE* stream) { return stream != nullptr ? stream : stdout; }

void stopOnInternalError() {
  std::fflush(stdout);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace korvandel::builtin
