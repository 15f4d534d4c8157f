// In-process repetition of the run's phases for the benchmarks.
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include "builtin/piece_order.h"

namespace korvandel::bench {

// The solver prints through stdout's FILE, so it is flushed before its descriptor is swapped.
DiscardedOutput::DiscardedOutput()
    : saved_stdout_(dup(STDOUT_FILENO)), solution_file_(std::fopen("/dev/null", "a+")) {
  std::fflush(stdout);
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  close(null_fd);
}

DiscardedOutput::~DiscardedOutput() {
  // Text still buffered must go out while the descriptor points at /dev/null; flushed after the
  // dup2, it would land in the real standard output.
  std::fflush(stdout);
  dup2(saved_stdout_, STDOUT_FILENO);
  close(saved_stdout_);
  std::fclose(solution_file_);
}

void prepareOrientations(BenchRun& run, FILE* solution_file) {
  run.solutions.solution_file = solution_file;
  resetTables(run.orientations, run.search.figures);
  runOrientationPhase(run.orientations, solution_file);
  validateOrientationTable(run.orientations);
}

// Resets only what a search changes in the figures and the store; the orientation table and
// solution_file stay, so one prepareOrientations serves many searches.
void prepareSearch(BenchRun& run) {
  run.search.figures = builtin::SearchFigures{};
  run.solutions.store.clear();
  run.solutions.store_overflowed = false;
}

void runBenchSearch(BenchRun& run) {
  auto full_board = fullBoardHandler(run.solutions);
  runSearch(run.orientations, run.search, full_board);
}

bool searchTotalsAreComplete(const builtin::SearchCounters& c) {
  // The 2 solutions and 46 duplicates make 48 full boards, 24 rotations of each solution. The
  // first three totals depend on the path the search takes, so a change to its pruning can alter
  // them.
  return c.permutations == 83334 && c.tiles_attempted == 1335360 && c.tiles_succeeded == 49028 &&
         c.solutions == 2 && c.duplicates == 46;
}

}  // namespace korvandel::bench
