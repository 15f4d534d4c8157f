// The backtracking search for every cover of the target: each step fills the first empty cell in
// scan order with a placement from that cell's row whose type has a copy left and whose cells are
// all empty. Identical copies share one type count, so they are never permuted: each assembly is
// found exactly once. The search can run any subtree, given as the placements that lead to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "packing/packing_problem.h"

// One full assembly: the placement index of each copy, in the order in which they were placed.
using AssemblyHandler = std::function<void(std::span<const uint32_t> placements)>;

// A deterministic share of the search: the placements of its first levels. The empty prefix is the
// whole search.
using WorkUnit = std::vector<uint32_t>;

// The state of one search (one per thread): what is covered, the copies left of each type, and
// the placements made so far.
struct SearchState {
  CellMask occupied;
  int depth;
  std::array<uint8_t, kMaxCopies> remaining;  // indexed by type
  std::array<uint32_t, kMaxCopies> chosen;    // chosen[0 .. depth-1]
};

// The subtrees `depth` levels down, in search order; a branch that completes an assembly above
// that depth is a unit of its own. Searching every unit in turn is exactly the whole search.
std::vector<WorkUnit> splitSearch(const PackingProblem& problem, int depth);

// Hands every assembly below prefix to the handler, in search order, and returns their number.
// A prefix that does not follow the search's own choices (a placement that is not the first empty
// cell's, overlaps, or a type with no copy left) yields nothing.
int64_t searchSubtree(const PackingProblem& problem, const WorkUnit& prefix,
                      const AssemblyHandler& handler);
