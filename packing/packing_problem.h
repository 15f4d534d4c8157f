// The immutable problem the search works on: the target's cells numbered in scan order, the piece
// types with their copy counts and orientations, and every placement of every type as a cell
// mask, grouped by its first cell. Built once from a Puzzle and shared, read-only, by every search.
#pragma once

#include <cstdint>
#include <vector>

#include "packing/cell_mask.h"
#include "packing/search_plan.h"
#include "puzzle/puzzle.h"

namespace korvandel::packing {

// The puzzle's vocabulary, used throughout the packing code.
using geometry::Box;
using geometry::Cell;
using puzzle::kMaxCopies;
using puzzle::Puzzle;
using puzzle::PuzzlePiece;

struct PieceType {
  int copies;
  int first_number;                              // copy numbers first_number .. +copies-1
  std::vector<std::vector<Cell>> orientations;   // normalised, each in scan order
  int mirror_type;  // the type its mirror image matches by rotation (itself first); -1 for none
};

// The search numbers the target cells in an order of its own, the search order: like the scan
// order, but with the box's axes in an order of their own (fastest varying first). How fast the
// search is depends on that order and on the shape (a 2 x 5 x 6 box fills fastest face by face, a
// 2 x 3 x 10 box along its long side), so the problem is built for each candidate order and the
// one whose search tree is estimated smallest is kept (an estimate that is the same on every
// run). Masks use search-order bits; everything outside the search (forms, symmetries, drawings,
// the exact-cover problem's items) uses the scan order, through scan_of.
//
// Placements, grouped by their first cell in search order, one row per cell:
//
//     first_placement: [ c0 | c1 | c2 | ... | cN ]      row of cell c: placements
//                        |    |                          first_placement[c] .. first_placement[c+1]-1
//     masks / types:   [ p0 p1 p2 | p3 p4 | ... ]      each row by type, then orientation
struct PackingProblem {
  int cell_count;
  Box box;
  std::vector<Cell> cells;      // target cell i (scan order) at cells[i]
  std::vector<int> cell_index;  // (z * box.y + y) * box.x + x -> target cell (scan order), -1 outside
  std::vector<uint8_t> scan_of;    // search-order bit -> scan-order cell
  std::vector<uint8_t> search_of;  // scan-order cell -> search-order bit
  CellMask all_cells;
  std::vector<PieceType> types;
  std::vector<uint32_t> first_placement;  // cell_count + 1 entries
  std::vector<CellMask> masks;
  std::vector<uint8_t> placement_type;
  SearchPlan plan;  // the search's tables (packing/search_plan.h)
};

inline constexpr int kNoPieceFits = -1;

// Builds the problem of a valid puzzle, its search plan included. Returns kNoPieceFits when every
// piece fits somewhere in the target; otherwise the index of the first piece that fits nowhere
// (problem is then partial).
int buildPackingProblem(const Puzzle& puzzle, PackingProblem* problem);

// The target cell (scan order) at (x, y, z), or -1 when that is outside the target or the box.
int targetCellAt(const PackingProblem& problem, const Cell& c);

}  // namespace korvandel::packing
