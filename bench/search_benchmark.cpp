// In-process timings of the two computing phases of a run: the orientation phase, and the search
// from its start state. Each timed search is checked against the totals of a complete run.
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace korvandel::bench {
namespace {

void orientationPhase(benchmark::State& state) {
  const DiscardedOutput discarded;
  BenchRun run;
  for (auto _ : state) prepareOrientations(run, discarded.solutionFile());
}
BENCHMARK(orientationPhase)->Unit(benchmark::kMicrosecond);

void search(benchmark::State& state) {
  const DiscardedOutput discarded;
  BenchRun run;
  prepareOrientations(run, discarded.solutionFile());
  for (auto _ : state) {
    prepareSearch(run);
    runBenchSearch(run);
    benchmark::DoNotOptimize(run.search.figures.counters);
  }
  if (!searchTotalsAreComplete(run.search.figures.counters)) {
    state.SkipWithError("the search did not reach a run's totals");
  }
}
BENCHMARK(search)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvandel::bench

BENCHMARK_MAIN();
