// The fewest-options search for every cover of the target, over a problem and its plan
// (fewest_options_plan.h), for a cell-mask type M. Each position keeps the options still open
// (those that overlap nothing placed, of a type with a copy left), the number of them covering
// each empty cell and the number of each type's. It branches on the empty cell or the piece type
// with the fewest, a cell on a tie: on a cell, each open option covering it; on a type, each open
// option of that type, the child of option q ruling out that type's options below q, so that
// identical copies (one type with a count) are placed in one order only and never permuted. A
// position where a cell has no option left, or a type fewer options than copies, has no child. As
// in the first-empty-cell search, the restricted type's options are one placement per orbit, and
// below a restricted placement that rotations map onto itself a second type's one per orbit under
// those (fewest_options_plan.h), so the weighted count is every assembly in the fixed target and
// the assemblies found meet every class of assemblies under the rotations. The search can run any
// subtree, given as the placements that lead to it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "packing/packing_problem.h"
#include "packing/strategy/fewest_options_plan.h"
#include "packing/strategy/strategy.h"

namespace korvandel::packing::fewest_options {

template <class M>
struct Tables {
  PackingProblem problem;
  Plan<M> plan;
};

template <class M>
Tables<M> tablesOf(PackingProblem problem);

// As PreparedSearch::splitSearch.
template <class M>
std::vector<WorkUnit> splitSearch(const Tables<M>& tables, int depth);

// As PreparedSearch::searchSubtree. A prefix does not follow the search's choices when one of its
// placements is not an open option of the cell or type the search branches on at that point.
template <class M>
SubtreeCount searchSubtree(const Tables<M>& tables, const WorkUnit& prefix,
                           const AssemblyHandler& handler, const LeaveCheck& leave = {});

// The size of the orbit of the assembly's restricted placement (1 when nothing is restricted).
template <class M>
int64_t assemblyWeight(const Tables<M>& tables, std::span<const uint32_t> placements);

// As PreparedSearch::pathTo: at each step the assembly's placement covering the cell branched on,
// or its lowest option of the type branched on that is not placed yet.
template <class M>
WorkUnit pathTo(const Tables<M>& tables, std::span<const uint32_t> assembly);

// The estimate of the search tree's nodes (strategy/estimate.h) from `probes` paths.
template <class M>
double estimateNodes(const Tables<M>& tables, int probes);

}  // namespace korvandel::packing::fewest_options
