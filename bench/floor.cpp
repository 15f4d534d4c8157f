// The floor of a whole-process run: the same console text and the same appended file section as a
// complete run of the solver, written through stdio with nothing computed. No run of the solver
// can cost less than this process, so the bench script reports the solver's time as a multiple of
// it.
#include <cstdio>

#include "golden_text.h"

namespace {

constexpr const char* kSolutionFileName = "KorvandelCubeSolutions.txt";

}  // namespace

int main() {
  FILE* file = std::fopen(kSolutionFileName, "a+");
  if (file == nullptr) return 1;
  std::fwrite(kConsoleText, 1, sizeof kConsoleText - 1, stdout);
  std::fwrite(kSectionText, 1, sizeof kSectionText - 1, file);
  const bool closed = std::fclose(file) == 0;
  return closed && std::fflush(stdout) == 0 ? 0 : 1;
}
