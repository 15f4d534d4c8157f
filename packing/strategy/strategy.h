// A search strategy: how the search for every cover of the target walks its tree. A strategy
// prepares its search of a compiled problem once (its tables, perhaps the problem in a cell order
// of its own); the prepared search then runs any subtree, given as the placements that lead to
// it, so that a search can be cut into work units. The registry lists every strategy, and
// prepareSearch picks the one a run takes, from the problem alone: the same on every machine.
// A new strategy is a file of its own that defines its SearchStrategy, and a line in the registry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "packing/packing_problem.h"

namespace korvandel::packing {

// One full assembly: the placement index of each copy, in the order in which they were placed.
using AssemblyHandler = std::function<void(std::span<const uint32_t> placements)>;

// Asked by a search every kNodesBetweenLeaveChecks nodes; true leaves the search there, with what
// it found so far. A stop is then seen within a millisecond, not at the next assembly, which may
// be minutes of search away.
using LeaveCheck = std::function<bool()>;
inline constexpr int64_t kNodesBetweenLeaveChecks = 1024;

// A deterministic share of the search: the placements of its first levels. The empty prefix is the
// whole search.
using WorkUnit = std::vector<uint32_t>;

// What the search of a subtree found: the assemblies that those handed over stand for (their
// weights' sum), and the nodes of the search tree it visited (the subtree's root among them).
struct SubtreeCount {
  int64_t assemblies = 0;
  int64_t nodes = 0;
};

// Placement indices (in units and handed to handlers) are those of the prepared search's problem().
class PreparedSearch {
 public:
  virtual ~PreparedSearch() = default;

  // The name of the strategy that prepared it.
  virtual std::string_view strategyName() const = 0;

  // The problem searched: the one prepared, or the same problem in another search order.
  virtual const PackingProblem& problem() const = 0;

  // The subtrees `depth` levels down, in search order; a branch that completes an assembly above
  // that depth is a unit of its own. Searching every unit in turn is exactly the whole search.
  virtual std::vector<WorkUnit> splitSearch(int depth) const = 0;

  // Calls visit with each unit of splitSearch(depth), in the same order, keeping none of them (a
  // part of a run walks the whole cut but keeps only its own units).
  virtual void forEachUnit(int depth,
                           const std::function<void(std::span<const uint32_t>)>& visit) const {
    for (const WorkUnit& unit : splitSearch(depth)) visit(unit);
  }

  // Hands every assembly found below prefix to the handler, in search order, and returns the
  // number of assemblies they stand for and the nodes visited, until `leave` says to leave. A
  // prefix that does not follow the search's own choices yields nothing and visits no node.
  virtual SubtreeCount searchSubtree(const WorkUnit& prefix, const AssemblyHandler& handler,
                                     const LeaveCheck& leave = {}) const = 0;

  // The number of assemblies in the fixed target that one assembly handed over stands for (a
  // search may find one of each set of rotated assemblies only).
  virtual int64_t assemblyWeight(std::span<const uint32_t> placements) const = 0;

  // An assembly's placements (one per copy, in any order) in the order in which the search places
  // them, when it hands that assembly over (its first ones are the prefix of the work unit that
  // holds it); empty when it does not, the assembly then counted in another's weight.
  virtual WorkUnit pathTo(std::span<const uint32_t> assembly) const = 0;

  // An estimate of the number of nodes of the whole search tree from that many random paths
  // (strategy/estimate.h), the same on every run and platform.
  virtual double estimatedNodes(int probes) const = 0;

  // What a node of this search costs on one thread, the same on every run and platform: a
  // constant measured once, perhaps scaled by the sizes of the problem's tables.
  virtual double nanosecondsPerNode() const = 0;
};

// The strategies' names, as --strategy takes them.
inline constexpr std::string_view kFirstEmptyCellName = "first-empty-cell";
inline constexpr std::string_view kFewestOptionsName = "fewest-options";

class SearchStrategy {
 public:
  virtual ~SearchStrategy() = default;
  // A short word, unique among the strategies.
  virtual std::string_view name() const = 0;
  // Whether it searches problems like this one: some strategy searches only closed problems
  // (every cell filled, every copy used; PackingProblem::isOpen).
  virtual bool supports(const PackingProblem&) const { return true; }
  // The search of a problem it supports in which every piece that an assembly uses fits
  // somewhere.
  virtual std::unique_ptr<PreparedSearch> prepare(const PackingProblem& problem) const = 0;
};

// Every strategy, in the order of preference.
std::span<const SearchStrategy* const> searchStrategies();

// The strategy of that name, or nullptr.
const SearchStrategy* findStrategy(std::string_view name);

// The first strategy's search is taken when its estimated time (estimatedNodes x
// nanosecondsPerNode) from kEstimateProbes paths is below this: comparing the strategies costs
// tens of milliseconds on the largest shipped puzzles.
inline constexpr double kWorthComparingNanoseconds = 2e9;

// Steps of all paths together per estimate when comparing strategies: a path takes a step per
// copy, so the 12 pentominoes take 3000 paths (200 underestimate the first-empty-cell search of
// the 3 x 4 x 5 box 2.5 times: its few long paths are seldom drawn), 64 dominoes 562.
inline constexpr int kComparingSteps = 36000;

// The prepared search of the strategy with the smallest estimated time from
// max(kEstimateProbes, kComparingSteps / copies) paths, the earliest on a tie, unless the first
// strategy's is below kWorthComparingNanoseconds; among the strategies that support the problem
// only (the first of the registry supports every problem). A single strategy is taken without an
// estimate.
std::unique_ptr<PreparedSearch> prepareBest(std::span<const SearchStrategy* const> strategies,
                                            const PackingProblem& problem);

// The search a run makes of the problem: prepareBest over every strategy.
std::unique_ptr<PreparedSearch> prepareSearch(const PackingProblem& problem);

}  // namespace korvandel::packing
