// The registry, and the one place where a run's strategy is chosen.
#include "packing/strategy/strategy.h"

#include <algorithm>
#include <vector>

#include "packing/strategy/estimate.h"

namespace korvandel::packing {

// Each defined in a file of its own (strategy/<name>.cpp).
const SearchStrategy& firstEmptyCellStrategy();
const SearchStrategy& fewestOptionsStrategy();

std::span<const SearchStrategy* const> searchStrategies() {
  // Built on the first call, so the strategies' own objects are fetched then rather than at
  // program start, and static, so the returned span stays valid. This order decides ties in
  // prepareBest.
  static const SearchStrategy* const strategies[] = {
      &firstEmptyCellStrategy(),
      &fewestOptionsStrategy(),
  };
  return strategies;
}

const SearchStrategy* findStrategy(std::string_view name) {
  for (const SearchStrategy* strategy : searchStrategies()) {
    if (strategy->name() == name) return strategy;
  }
  return nullptr;
}

std::unique_ptr<PreparedSearch> prepareBest(std::span<const SearchStrategy* const> all,
                                            const PackingProblem& problem) {
  std::vector<const SearchStrategy*> supporting;
  for (const SearchStrategy* strategy : all) {
    if (strategy->supports(problem)) supporting.push_back(strategy);
  }
  // A view of supporting, which has to outlive it. At least one strategy must support the problem,
  // as front() needs an element.
  const std::span<const SearchStrategy* const> strategies = supporting;
  if (strategies.size() == 1) return strategies.front()->prepare(problem);
  std::unique_ptr<PreparedSearch> best = strategies.front()->prepare(problem);
  auto timeOf = [](const PreparedSearch& search, int probes) {
    return search.estimatedNodes(probes) * search.nanosecondsPerNode();
  };
  if (timeOf(*best, kEstimateProbes) < kWorthComparingNanoseconds) return best;
  int copies = 0;
  for (const PieceType& type : problem.types) copies += type.copies;
  // The divisor is at least 1, so a problem without copies does not divide by zero.
  const int probes = std::max(kEstimateProbes, kComparingSteps / std::max(copies, 1));
  // The first search is estimated again with the new number of paths, so that the times compared
  // below all come from equally many; a small sample can fall far short of the true tree.
  double best_time = timeOf(*best, probes);
  for (const SearchStrategy* strategy : strategies.subspan(1)) {
    std::unique_ptr<PreparedSearch> search = strategy->prepare(problem);
    const double time = timeOf(*search, probes);
    if (time < best_time) {
      best = std::move(search);
      best_time = time;
    }
  }
  return best;
}

std::unique_ptr<PreparedSearch> prepareSearch(const PackingProblem& problem) {
  return prepareBest(searchStrategies(), problem);
}

}  // namespace korvandel::packing
