// What the run does with each full board the search meets: the solution store tells a new solution
// from a rotated repetition, and each is counted and announced. The search hands its full boards up
// through a handler; the run's, the benchmarks' and the tests' is fullBoardHandler.
#pragma once

#include <cstdio>

#include "builtin/board_grid.h"
#include "builtin/search_figures.h"
#include "builtin/solution_store.h"

namespace korvandel::builtin {

// The run's distinct solutions, where their grids go, and whether the store has overflowed.
struct SolutionLog {
  SolutionStore store;
  FILE* solution_file = nullptr;  // each new solution's grid, under its header
  bool store_overflowed = false;  // a new solution found the store full
};

// Registers the full board and reports it:
//   new        the found notice and the report on standard output, the grid in the solution file
//   duplicate  counted in the figures' duplicates counter, and its notice on standard output
//   no room    neither stored nor counted; the first one is announced, and store_overflowed set
void handleFullBoard(SolutionLog& log, const Board& cells, SearchFigures& figures);

// handleFullBoard on the given solutions, as a callable for the search's full-board handler.
inline auto fullBoardHandler(SolutionLog& log) {
  return
      [&log](const Board& cells, SearchFigures& figures) { handleFullBoard(log, cells, figures); };
}

}  // namespace korvandel::builtin
