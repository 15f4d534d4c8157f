// The fewest-options strategy (fewest_options_search.h), registered in strategy.cpp. It searches
// the problem in its own order: which cell it branches on does not follow the order of the cells.
#include <memory>
#include <utility>

#include "packing/strategy/estimate.h"
#include "packing/strategy/fewest_options_search.h"
#include "packing/strategy/strategy.h"

namespace korvandel::packing {

namespace fewest_options {

namespace {

template <class M>
class Search final : public PreparedSearch {
 public:
  explicit Search(Tables<M> tables) : tables_(std::move(tables)) {}
  std::string_view strategyName() const override { return kFewestOptionsName; }
  const PackingProblem& problem() const override { return tables_.problem; }
  std::vector<WorkUnit> splitSearch(int depth) const override {
    return fewest_options::splitSearch(tables_, depth);
  }
  SubtreeCount searchSubtree(const WorkUnit& prefix, const AssemblyHandler& handler,
                             const LeaveCheck& leave) const override {
    return fewest_options::searchSubtree(tables_, prefix, handler, leave);
  }
  int64_t assemblyWeight(std::span<const uint32_t> placements) const override {
    return fewest_options::assemblyWeight(tables_, placements);
  }
  WorkUnit pathTo(std::span<const uint32_t> assembly) const override {
    return fewest_options::pathTo(tables_, assembly);
  }
  double estimatedNodes(int probes) const override { return estimateNodes(tables_, probes); }
  // Measured on one thread of the development machine (release build): seconds of whole runs
  // over the nodes they visited ("nodes" of --json), 470-580 ns on the pentomino boxes and
  // rectangles, whose option sets take 30-38 words; a placement reads every word of its cells'
  // cover sets. Cheaper updates since brought those to 350-370 ns; the constants stay, leaning
  // to the first-empty-cell search, so that no shipped puzzle changes its strategy (and its cut).
  double nanosecondsPerNode() const override {
    return kBaseNanoseconds + kNanosecondsPerWord * tables_.plan.words;
  }

 private:
  static constexpr double kBaseNanoseconds = 100;
  static constexpr double kNanosecondsPerWord = 11;
  const Tables<M> tables_;
};

class Strategy final : public SearchStrategy {
 public:
  std::string_view name() const override { return kFewestOptionsName; }
  // Its option sets hold every cell and every copy to cover.
  bool supports(const PackingProblem& problem) const override { return !problem.isOpen(); }
  std::unique_ptr<PreparedSearch> prepare(const PackingProblem& problem) const override {
    return withNarrowestMask(problem.cell_count, [&problem]<class M>(std::type_identity<M>)
                                                     -> std::unique_ptr<PreparedSearch> {
      return std::make_unique<Search<M>>(tablesOf<M>(problem));
    });
  }
};

}  // namespace

}  // namespace fewest_options

const SearchStrategy& fewestOptionsStrategy() {
  static const fewest_options::Strategy strategy;
  return strategy;
}

}  // namespace korvandel::packing
