// The search strategies behind their interface: the one place that chooses among them, and the
// search order the first-empty-cell strategy chooses, on which the cut into work units rests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "packing/strategy/strategy.h"
#include "tests/packing/shipped_puzzles.h"

namespace korvandel::packing {

namespace {

// The strategy, and the first-empty-cell search's order, that each puzzle takes: the same on
// every machine, since the cut into work units rests on them.
TEST(SearchStrategy, EachPuzzleTakesTheStrategyAndOrderEstimatedFastest) {
  struct Case {
    const char* file;
    std::string_view strategy;
    AxisOrder axes;
  };
  const Case cases[] = {
      {"soma.txt", kFirstEmptyCellName, {0, 1, 2}},            // a cube: its own order, nothing estimated
      {"pentomino-6x10.txt", kFirstEmptyCellName, {2, 1, 0}},  // box 10 x 6 x 1: along the short side
      {"pentomino-2x5x6.txt", kFirstEmptyCellName, {1, 2, 0}},  // face by face
      {"pentomino-2x3x10.txt", kFirstEmptyCellName, {1, 0, 2}},  // along the long side
      {"cube9.txt", kFirstEmptyCellName, {0, 1, 2}},
      // A compact solid box: the fewest-options search, in the problem's own order.
      {"pentomino-3x4x5.txt", kFewestOptionsName, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PackingProblem problem = shippedProblem(c.file);
    const std::unique_ptr<PreparedSearch> search = prepareSearch(problem);
    EXPECT_EQ(search->strategyName(), c.strategy);
    EXPECT_EQ(search->problem().axes, c.axes);
  }
  for (const SearchStrategy* strategy : searchStrategies()) {
    EXPECT_EQ(findStrategy(strategy->name()), strategy);
  }
  EXPECT_EQ(findStrategy("auto"), nullptr);
}

// A strategy whose search has only an estimate, and counts how often it is asked for it.
class Estimated final : public SearchStrategy {
 public:
  struct Prepared final : PreparedSearch {
    Prepared(const Estimated& by, const PackingProblem& problem) : by(by), searched(problem) {}
    const PackingProblem& problem() const override { return searched; }
    std::vector<WorkUnit> splitSearch(int) const override { return {}; }
    std::string_view strategyName() const override { return "estimated"; }
    SubtreeCount searchSubtree(const WorkUnit&, const AssemblyHandler&,
                               const LeaveCheck&) const override {
      return {};
    }
    int64_t assemblyWeight(std::span<const uint32_t>) const override { return 1; }
    WorkUnit pathTo(std::span<const uint32_t>) const override { return {}; }
    double estimatedNodes(int) const override {
      ++by.asked;
      return by.nodes;
    }
    double nanosecondsPerNode() const override { return 1; }
    const Estimated& by;
    const PackingProblem searched;
  };

  explicit Estimated(double nodes) : nodes(nodes) {}
  std::string_view name() const override { return "estimated"; }
  std::unique_ptr<PreparedSearch> prepare(const PackingProblem& problem) const override {
    return std::make_unique<Prepared>(*this, problem);
  }

  const double nodes;
  mutable int asked = 0;
};

const Estimated* strategyOf(const PreparedSearch& search) {
  return &dynamic_cast<const Estimated::Prepared&>(search).by;
}

TEST(SearchStrategy, TheSearchEstimatedFastestIsTakenTheEarliestOnATie) {
  const PackingProblem problem = shippedProblem("corner.txt");
  const double worth = kWorthComparingNanoseconds;
  const Estimated larger(5 * worth), smaller(3 * worth), tied(3 * worth);
  const SearchStrategy* const strategies[] = {&larger, &smaller, &tied};
  EXPECT_EQ(strategyOf(*prepareBest(strategies, problem)), &smaller);
  // One estimated fast enough is taken without preparing the later ones.
  const Estimated fast(worth / 2), faster(1);
  const SearchStrategy* const two[] = {&fast, &faster};
  EXPECT_EQ(strategyOf(*prepareBest(two, problem)), &fast);
  EXPECT_EQ(faster.asked, 0);
  // One strategy alone is taken as it is: nothing is estimated.
  const Estimated alone(1);
  const SearchStrategy* const one[] = {&alone};
  EXPECT_EQ(strategyOf(*prepareBest(one, problem)), &alone);
  EXPECT_EQ(alone.asked, 0);
}

}  // namespace

}  // namespace korvandel::packing
