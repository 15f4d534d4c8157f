// Runs the orientation phase and then one search, with callgrind's collection switched on for the
// search alone: run under `valgrind --tool=callgrind --collect-atstart=no`, its total is the
// instruction count of runSearch. Exits with 1 when the search missed a run's totals.
#include <valgrind/callgrind.h>

#include "bench_support.h"

int main() {
  using namespace korvandel::bench;
  bool complete = false;
  {
    const DiscardedOutput discarded;
    BenchRun run;
    prepareOrientations(run, discarded.solutionFile());
    prepareSearch(run);
    CALLGRIND_TOGGLE_COLLECT;
    runBenchSearch(run);
    CALLGRIND_TOGGLE_COLLECT;
    complete = searchTotalsAreComplete(run.search.figures.counters);
  }
  return complete ? 0 : 1;
}
