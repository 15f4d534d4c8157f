// Set-up shared by the in-process benchmarks: repeating the run's phases in one process, and
// keeping the solver's own output out of the benchmark's report.
#pragma once

// While one exists, standard output and the solution file both go to /dev/null.
class DiscardedOutput {
 public:
  DiscardedOutput();
  ~DiscardedOutput();
  DiscardedOutput(const DiscardedOutput&) = delete;
  DiscardedOutput& operator=(const DiscardedOutput&) = delete;

 private:
  int saved_stdout_;
};

// Puts the catalogue and the tables back to their start values and runs the orientation phase and
// its validation, as a run does before its search.
void prepareOrientations();

// Gives the counters, the piece order and the cursors their start values, which leaves the tables
// as a run has them when it starts its search; the orientation table must be built.
void prepareSearch();

// Returns true when the counters hold the totals of a complete run with the built-in pieces.
bool searchTotalsAreComplete();
