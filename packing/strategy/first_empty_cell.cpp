// The first-empty-cell strategy (first_empty_cell_search.h), registered in strategy.cpp. How fast
// it is depends on the search order and on the shape (a 2 x 5 x 6 box fills fastest face by face,
// a 2 x 3 x 10 box along its long side), so it prepares the problem in each candidate axis order
// and keeps the one whose search tree is estimated smallest (strategy/estimate.h). It runs on the
// narrowest masks that hold the problem (withWidthsOf), chosen here, once per problem.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "packing/strategy/estimate.h"
#include "packing/strategy/first_empty_cell_search.h"
#include "packing/strategy/strategy.h"

namespace korvandel::packing {

namespace first_empty_cell {

namespace {

// The orders worth comparing: the axes of extent 1 always fastest (their coordinate is always 0);
// the others in every order, but among axes of equal extent x before y before z. The first is
// the problem's own order, the shortest axis fastest.
std::vector<AxisOrder> candidateOrders(const Box& box) {
  const std::array<int, 3> extent = {box.x, box.y, box.z};
  const AxisOrder shortest_first = shortestAxisFirst(box);
  std::vector<AxisOrder> orders = {shortest_first};
  AxisOrder order = {0, 1, 2};
  do {
    bool keep = order != shortest_first;
    for (int i = 0; i < 3 && keep; ++i) {
      for (int j = i + 1; j < 3 && keep; ++j) {
        const int a = order[i], b = order[j];  // a varies faster than b
        if (extent[b] == 1 && extent[a] > 1) keep = false;
        if (extent[a] == extent[b] && a > b) keep = false;
      }
    }
    if (keep) orders.push_back(order);
  } while (std::next_permutation(order.begin(), order.end()));
  return orders;
}

template <class M, class T>
Tables<M, T> tablesInOrder(const PackingProblem& problem, const AxisOrder& axes) {
  return tablesOf<M, T>(problem.axes == axes ? problem : inAxisOrder(problem, axes));
}

// The tables in the order of the smallest estimated search, the earliest candidate on a tie.
template <class M, class T>
Tables<M, T> fastestOrder(const PackingProblem& problem) {
  const std::vector<AxisOrder> orders = candidateOrders(problem.box);
  Tables<M, T> best = tablesInOrder<M, T>(problem, orders.front());
  if (orders.size() == 1) return best;
  double best_nodes = estimateNodes(best, kEstimateProbes);
  for (size_t k = 1; k < orders.size(); ++k) {
    Tables<M, T> candidate = tablesInOrder<M, T>(problem, orders[k]);
    const double nodes = estimateNodes(candidate, kEstimateProbes);
    if (nodes < best_nodes) {
      best_nodes = nodes;
      best = std::move(candidate);
    }
  }
  return best;
}

template <class M, class T>
class Search final : public PreparedSearch {
 public:
  explicit Search(Tables<M, T> tables) : tables_(std::move(tables)) {}
  std::string_view strategyName() const override { return kFirstEmptyCellName; }
  const PackingProblem& problem() const override { return tables_.problem; }
  std::vector<WorkUnit> splitSearch(int depth) const override {
    return first_empty_cell::splitSearch(tables_, depth);
  }
  void forEachUnit(int depth,
                   const std::function<void(std::span<const uint32_t>)>& visit) const override {
    first_empty_cell::forEachUnit(tables_, depth, visit);
  }
  SubtreeCount searchSubtree(const WorkUnit& prefix, const AssemblyHandler& handler,
                             const LeaveCheck& leave) const override {
    return first_empty_cell::searchSubtree(tables_, prefix, handler, leave);
  }
  int64_t assemblyWeight(std::span<const uint32_t> placements) const override {
    return first_empty_cell::assemblyWeight(tables_, placements);
  }
  WorkUnit pathTo(std::span<const uint32_t> assembly) const override {
    return first_empty_cell::pathTo(tables_, assembly);
  }
  double estimatedNodes(int probes) const override { return estimateNodes(tables_, probes); }
  // Measured on one thread of the development machine (release build): seconds of whole runs
  // over the nodes they visited ("nodes" of --json), 71-85 ns on the pentomino boxes and
  // rectangles.
  double nanosecondsPerNode() const override { return kNanosecondsPerNode; }

 private:
  static constexpr double kNanosecondsPerNode = 80;
  const Tables<M, T> tables_;
};

class Strategy final : public SearchStrategy {
 public:
  std::string_view name() const override { return kFirstEmptyCellName; }
  std::unique_ptr<PreparedSearch> prepare(const PackingProblem& problem) const override {
    return withWidthsOf(problem, [&problem]<class M, class T>(std::type_identity<Tables<M, T>>)
                                      -> std::unique_ptr<PreparedSearch> {
      return std::make_unique<Search<M, T>>(fastestOrder<M, T>(problem));
    });
  }
};

}  // namespace

}  // namespace first_empty_cell

const SearchStrategy& firstEmptyCellStrategy() {
  static const first_empty_cell::Strategy strategy;
  return strategy;
}

}  // namespace korvandel::packing
