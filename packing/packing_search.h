// The backtracking search for every cover of the target, over the tables of the problem's plan
// (packing/search_plan.h). The first step places the restricted type, one placement per orbit
// under the target's rotations; each later step fills the first empty cell in search order with
// a placement from that cell's row whose type has a copy left and whose cells are all empty. A
// placement that leaves an empty cell with no empty neighbour (and no single cube to fill it) is
// not taken. Identical copies share one type count, so they are never permuted. Each assembly
// found stands for its weight in assemblies (the size of its restricted placement's orbit), so
// the weighted count is every assembly in the fixed target, and the assemblies found meet every
// class of assemblies under the rotations. The search can run any subtree, given as the
// placements that lead to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "packing/packing_problem.h"

namespace korvandel::packing {

// One full assembly: the placement index of each copy, in the order in which they were placed.
using AssemblyHandler = std::function<void(std::span<const uint32_t> placements)>;

// A deterministic share of the search: the placements of its first levels. The empty prefix is the
// whole search.
using WorkUnit = std::vector<uint32_t>;

// The state of one search (one per thread): what is covered, the copies left of each type, and
// the placements made so far.
struct PackingState {
  CellMask occupied;
  int depth;
  uint64_t types_left;                        // bit t: type t has a copy left
  std::array<uint8_t, kMaxCopies> remaining;  // indexed by type
  std::array<uint32_t, kMaxCopies> chosen;    // chosen[0 .. depth-1]
};

// The subtrees `depth` levels down, in search order; a branch that completes an assembly above
// that depth is a unit of its own. Searching every unit in turn is exactly the whole search.
std::vector<WorkUnit> splitSearch(const PackingProblem& problem, int depth);

// Hands every assembly found below prefix to the handler, in search order, and returns the number
// of assemblies they stand for (their weights' sum).
// A prefix that does not follow the search's own choices (a placement that the search would not try
// at that point: not one of the restricted type's while that is left, not from the first empty
// cell's row, overlapping, of a type with no copy left, or isolating a cell) yields nothing.
int64_t searchSubtree(const PackingProblem& problem, const WorkUnit& prefix,
                      const AssemblyHandler& handler);

// The number of assemblies that one assembly handed to a handler stands for: the size of the
// orbit of its restricted placement (1 when nothing is restricted).
int64_t assemblyWeight(const PackingProblem& problem, std::span<const uint32_t> placements);

// An estimate of the number of nodes of the whole search tree from `probes` random paths from the
// root (each path's products of branching factors, averaged), with a fixed seed: the same
// estimate on every run and platform.
double estimateSearchNodes(const PackingProblem& problem, int probes);

}  // namespace korvandel::packing
