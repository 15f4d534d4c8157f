// In-process timings of the two computing phases of a run: the orientation phase, and the search
// from its start state. Each timed search is checked against the totals of a complete run.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "search/search_driver.h"

namespace {

void orientationPhase(benchmark::State& state) {
  const DiscardedOutput discarded;
  for (auto _ : state) prepareOrientations();
}
BENCHMARK(orientationPhase)->Unit(benchmark::kMicrosecond);

void search(benchmark::State& state) {
  const DiscardedOutput discarded;
  prepareOrientations();
  for (auto _ : state) {
    prepareSearch();
    benchmark::DoNotOptimize(runSearch());
  }
  if (!searchTotalsAreComplete()) state.SkipWithError("the search did not reach a run's totals");
}
BENCHMARK(search)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
