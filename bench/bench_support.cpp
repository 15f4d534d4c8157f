// In-process repetition of the run's phases for the benchmarks.
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "pieces/catalogue.h"
#include "pieces/orientation_table.h"
#include "pieces/run_state.h"
#include "search/piece_order.h"

// The solver prints through stdout's FILE, so it is flushed before its descriptor is swapped.
DiscardedOutput::DiscardedOutput() : saved_stdout_(dup(STDOUT_FILENO)) {
  std::fflush(stdout);
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  close(null_fd);
  solutionFile = std::fopen("/dev/null", "a+");
}

DiscardedOutput::~DiscardedOutput() {
  std::fflush(stdout);
  dup2(saved_stdout_, STDOUT_FILENO);
  close(saved_stdout_);
  std::fclose(solutionFile);
  solutionFile = nullptr;
}

void prepareOrientations() {
  restoreCatalogue();
  resetTables();
  runOrientationPhase();
  validateOrientationTable();
}

void prepareSearch() {
  searchCounters = kCountersAtStart;
  pieceOrder = kPieceOrderAtStart;
  orientationCursors = kCursorsAtStart;
}

bool searchTotalsAreComplete() {
  const SearchCounters& c = searchCounters;
  return c.permutations == 83334 && c.tiles_attempted == 1335360 && c.tiles_succeeded == 49028 &&
         c.solutions == 2 && c.duplicates == 46;
}
