// Set-up shared by the in-process benchmarks: the values of one run, made and made again in one
// process, and keeping the solver's own output out of the benchmark's report.
#pragma once

#include <cstdio>

#include "builtin/orientation_table.h"
#include "builtin/search_driver.h"
#include "builtin/full_board.h"

namespace korvandel::bench {

// While one exists, standard output and its solution file both go to /dev/null.
class DiscardedOutput {
 public:
  DiscardedOutput();
  ~DiscardedOutput();
  DiscardedOutput(const DiscardedOutput&) = delete;
  DiscardedOutput& operator=(const DiscardedOutput&) = delete;
  FILE* solutionFile() const { return solution_file_; }

 private:
  int saved_stdout_;
  FILE* solution_file_;
};

// What a run owns, as the run sequence makes it.
struct BenchRun {
  builtin::OrientationTable orientations;
  builtin::SearchState search;
  builtin::SolutionLog solutions;
};

// Empties the tables and runs the orientation phase and its validation, as a run does before its
// search; the count lines go to standard output and the file.
void prepareOrientations(BenchRun& run, FILE* solution_file);

// Gives the figures their start values and empties the store, which leaves the values as a run
// has them when it starts its search; the orientation table must be built.
void prepareSearch(BenchRun& run);

// The search of a run, with the run's full-board handler.
void runBenchSearch(BenchRun& run);

// Returns true when the counters hold the totals of a complete run with the built-in pieces.
bool searchTotalsAreComplete(const builtin::SearchCounters& c);

}  // namespace korvandel::bench
