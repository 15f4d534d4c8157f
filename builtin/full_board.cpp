// Registering and announcing full boards.
#include "builtin/full_board.h"

#include "builtin/solution_report.h"

namespace korvandel::builtin {

// Acts on registerSolution's verdict, obtained before anything is printed; duplicates are counted
// here, whereas the solutions counter is not raised in this function.
void handleFullBoard(SolutionLog& log, const Board& cells, SearchFigures& figures) {
  SearchCounters& counters = figures.counters;
  switch (registerSolution(log.store, cells, counters)) {
    case Registration::kNew:
      printFoundNotice(counters);
      printSolutionReport(nullptr, cells, figures);
      printSolutionGrid(log.solution_file, 1, cells, counters);
      break;
    case Registration::kRotation:
      // Raised before the notice, so the counters passed to it already include this repetition.
      ++counters.duplicates;
      printDuplicateNotice(counters);
      break;
    case Registration::kStoreFull:
      // Nothing here clears the flag, so later boards that find no room pass silently.
      if (!log.store_overflowed) {
        std::printf(
            "Solution store full at %d solutions: later new solutions can be neither stored nor "
            "told from rotations, and are not counted\n",
            counters.solutions);
      }
      log.store_overflowed = true;
  }
}

}  // namespace korvandel::builtin
