// The first-empty-cell search for every cover of the target, over a problem and its plan
// (first_empty_cell_plan.h). The first step places the restricted type, one placement per orbit
// under the target's rotations; each later step fills the first empty cell in search order with
// a placement from that cell's row whose type has a copy left and whose cells are all empty. A
// placement that leaves an empty cell with no empty neighbour (and no single cube to fill it) is
// not taken. Identical copies share one type count, so they are never permuted. Each assembly
// found stands for its weight in assemblies (the size of its restricted placement's orbit), so
// the weighted count is every assembly in the fixed target, and the assemblies found meet every
// class of assemblies under the rotations. The search can run any subtree, given as the
// placements that lead to it.
//
// An open problem (cells that may stay empty, ranges of copies) is searched by a separate
// instantiation of the same loop, so that a closed one pays nothing for it: its first undecided
// cell, when it may stay empty, has one more child after its placements, the empty step that
// leaves it empty (PackingProblem::emptyStep, in units and paths too); a type is placed while it
// has copies left up to its most; a node whose undecided cells cannot hold the cubes of the copies
// still needed, or that the copies left cannot cover the cells to fill of, is a leaf; and a full
// decision is an assembly when every type has its fewest copies. Assemblies are handed over
// without their empty steps. Everything is a template over the mask types of the plan (M for
// cells, T for piece types), instantiated for the widths below.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "packing/packing_problem.h"
#include "packing/strategy/first_empty_cell_plan.h"
#include "packing/strategy/strategy.h"

namespace korvandel::packing::first_empty_cell {

// What every search reads, in one object.
template <class M, class T>
struct Tables {
  PackingProblem problem;
  Plan<M, T> plan;
};

template <class M, class T>
Tables<M, T> tablesOf(PackingProblem problem);

// As PreparedSearch::splitSearch and forEachUnit.
template <class M, class T>
std::vector<WorkUnit> splitSearch(const Tables<M, T>& tables, int depth);
template <class M, class T>
void forEachUnit(const Tables<M, T>& tables, int depth,
                 const std::function<void(std::span<const uint32_t>)>& visit);

// As PreparedSearch::searchSubtree. A prefix does not follow the search's choices when one of its
// placements is not one that the search would try at that point: not one of the restricted
// type's while that is left, not from the first empty cell's row, overlapping, of a type with no
// copy left, or isolating a cell.
template <class M, class T>
SubtreeCount searchSubtree(const Tables<M, T>& tables, const WorkUnit& prefix,
                           const AssemblyHandler& handler, const LeaveCheck& leave = {});

// The size of the orbit of the assembly's restricted placement (1 when nothing is restricted).
template <class M, class T>
int64_t assemblyWeight(const Tables<M, T>& tables, std::span<const uint32_t> placements);

// As PreparedSearch::pathTo: the restricted type's placement first, then at each step the one
// covering the first empty cell, each one the search would try at that point.
template <class M, class T>
WorkUnit pathTo(const Tables<M, T>& tables, std::span<const uint32_t> assembly);

// The estimate of the search tree's nodes (strategy/estimate.h) from `probes` paths.
template <class M, class T>
double estimateNodes(const Tables<M, T>& tables, int probes);

// Returns fn(std::type_identity<Tables<M, T>>{}) with the narrowest widths that hold the problem:
// for its cells CellMask up to 128, Mask256 up to 256, else Mask512; for its types uint64_t up to
// 64, else Mask256.
template <class Fn>
decltype(auto) withWidthsOf(const PackingProblem& problem, Fn&& fn) {
  const bool many_types = problem.types.size() > 64;
  return withNarrowestMask(problem.cell_count, [&]<class M>(std::type_identity<M>) -> decltype(auto) {
    if (many_types) return fn(std::type_identity<Tables<M, Mask256>>{});
    return fn(std::type_identity<Tables<M, uint64_t>>{});
  });
}

}  // namespace korvandel::packing::first_empty_cell
