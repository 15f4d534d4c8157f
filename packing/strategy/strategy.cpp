// The registry, and the one place where a run's strategy is chosen.
#include "packing/strategy/strategy.h"

namespace korvandel::packing {

// Each defined in a file of its own (strategy/<name>.cpp).
const SearchStrategy& firstEmptyCellStrategy();

std::span<const SearchStrategy* const> searchStrategies() {
  static const SearchStrategy* const strategies[] = {
      &firstEmptyCellStrategy(),
  };
  return strategies;
}

std::unique_ptr<PreparedSearch> prepareBest(std::span<const SearchStrategy* const> strategies,
                                            const PackingProblem& problem) {
  if (strategies.size() == 1) return strategies.front()->prepare(problem);
  std::unique_ptr<PreparedSearch> best;
  double best_nodes = 0;
  for (const SearchStrategy* strategy : strategies) {
    std::unique_ptr<PreparedSearch> search = strategy->prepare(problem);
    const double nodes = search->estimatedNodes();
    if (!best || nodes < best_nodes) {
      best = std::move(search);
      best_nodes = nodes;
    }
  }
  return best;
}

std::unique_ptr<PreparedSearch> prepareSearch(const PackingProblem& problem) {
  return prepareBest(searchStrategies(), problem);
}

}  // namespace korvandel::packing
