// The run sequence. Apart from the piece list, which reaches the file first, every text goes to
// the console before its copy goes to the file.
#include "builtin/run_sequence.h"

#include <cinttypes>
#include <cstdio>

#include "io/append_file.h"
#include "io/standard_streams.h"
#include "builtin/catalogue.h"
#include "builtin/orientation_table.h"
#include "builtin/piece_order.h"
#include "builtin/search_driver.h"
#include "builtin/full_board.h"

namespace korvandel::builtin {

namespace {

constexpr const char* kBanner =
    "Korvandel Cube Solver - every assembly of the 3x3x3 cube from its six pieces\n\n";

// Everything one run owns, created by runSolver and passed down by reference: the orientation
// table, the search's board and figures, and the solutions with the file they are written to.
struct RunValues {
  OrientationTable orientations;
  SearchState search;
  SolutionLog solutions;
};

void writeClosingLines(const SearchCounters& c, FILE* solution_file) {
  std::printf("\nAll permutations exhausted with %d solutions found\n", c.solutions);
  std::fprintf(solution_file,
               "\nAll permutations exhausted, %d unique solutions found, %d duplicate rotations "
               "discarded\n",
               c.solutions, c.duplicates);
  std::fprintf(solution_file,
               "Total permutations = %" PRId64 ", tiles attempted = %" PRId64
               ", tiles succeeded = %" PRId64 "\n",
               c.permutations, c.tiles_attempted, c.tiles_succeeded);
}

}  // namespace

int runSolver() {
  io::prepareStandardStreams();
  const io::AppendOpening opening = io::openForAppending(kSolutionFileName);
  FILE* solution_file = opening.stream;
  if (solution_file == nullptr) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  std::fputs(kBanner, stdout);
  std::fputs(kBanner, solution_file);
  printPieceList(solution_file);
  printPieceList(nullptr);
  RunValues run;
  run.solutions.solution_file = solution_file;
  resetTables(run.orientations, run.search.figures);
  runOrientationPhase(run.orientations, solution_file);
  validateOrientationTable(run.orientations);
  auto full_board = fullBoardHandler(run.solutions);
  runSearch(run.orientations, run.search, full_board);
  writeClosingLines(run.search.figures.counters, solution_file);
  const bool file_written = io::closeOutput(solution_file, kSolutionFileName);
  const bool console_written = io::flushConsole();
  return !run.solutions.store_overflowed && file_written && console_written ? 0 : 1;
}

}  // namespace korvandel::builtin
