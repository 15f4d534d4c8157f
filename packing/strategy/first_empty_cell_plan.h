// The first-empty-cell search's own tables, built from a problem's placements and the target's
// rotations, and read by every search of it:
//
//   - every placement's mask, in the mask type M that the search runs with (cell_mask.h);
//   - rows of placements by first cell and type, each entry its mask, its halo (the target cells
//     next to it, outside it) and its placement number:
//
//         row_start: [ c0t0 | c0t1 | ... | c0tT-1 | c1t0 | ... ]   entries of (cell c, type t):
//                       |      |                                   row_start[c*T+t] ..
//                       row_start[c*T+t+1]-1
//         row_mask / row_halo / row_placement: [ e0 e1 e2 | e3 | ... ]
//
//   - the target's symmetry broken up front: one piece type with a single copy that every
//     assembly uses (the restricted type) keeps one placement of each orbit under the target's
//     rotations, and an assembly found with it stands for as many assemblies as that orbit has
//     placements (its weight). The search places the restricted type first, so its rows hold no
//     entry of that type;
//   - the neighbours of each cell, from which the search sees the empty cells that a placement
//     isolates;
//   - for an open problem (cells that may stay empty, ranges of copies), the cells that must be
//     filled and those that may stay empty, and each type's cubes and copies, from which the
//     search keeps the cubes still needed and still allowed.
#pragma once

#include <cstdint>
#include <vector>

#include "packing/cell_mask.h"
#include "packing/packing_problem.h"

namespace korvandel::packing::first_empty_cell {

// M a mask type that holds the target's cells; T one that holds a bit per piece type (uint64_t
// for up to 64 types, the fast case, else Mask256).
template <class M, class T>
struct Plan {
  int type_count = 0;
  M all_cells{};
  std::vector<M> masks;                       // per placement
  std::vector<uint32_t> row_start;
  std::vector<M> row_mask;
  std::vector<M> row_halo;
  std::vector<uint32_t> row_placement;
  int restricted_type = -1;                   // -1: none (no single-copy type, or no rotation)
  std::vector<uint32_t> restricted_placements;  // one per orbit, in placement order
  std::vector<M> restricted_halo;             // the halo of each of them
  std::vector<uint32_t> weight;               // per placement: 1, or its orbit's size (restricted type)
  std::vector<M> neighbours;                  // per cell (search order): the target cells sharing a face
  T unit_types{};                             // bit t: type t is a single cube
  bool open = false;                          // PackingProblem::isOpen
  M must_fill{};                              // the cells an assembly covers
  M may_stay_empty{};                         // the others
  std::vector<int> type_cubes;                // per type
  std::vector<int> type_min;                  // per type: min_copies
  std::vector<int> type_most;                 // per type: the copies that fit in the target
};

// The plan of a problem in which every piece fits somewhere, its cells at most kMaskCells<M> and
// its types at most kMaskCells<T>. Instantiated for the widths of first_empty_cell_search.h.
template <class M, class T>
Plan<M, T> buildPlan(const PackingProblem& problem);

}  // namespace korvandel::packing::first_empty_cell
