// The compiled problem: the target's cells, the piece types with their copy counts and
// orientations, and every placement of every type as a cell mask, grouped by its first cell.
// Built once from a Puzzle for an order of the box's axes, which numbers the masks' bits; it knows
// nothing of how it is searched, and is shared, read-only, by every search.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "packing/cell_mask.h"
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

// The box's axes (0 x, 1 y, 2 z), fastest varying first.
using AxisOrder = std::array<int, 3>;

// The masks number the target cells in an order of their own, the search order: like the scan
// order, but with the box's axes in the problem's axis order. A search strategy may rebuild the
// problem in the order it searches fastest (inAxisOrder). Masks use search-order bits;
// everything outside the search (forms, symmetries, drawings, the exact-cover problem's items)
// uses the scan order, through scan_of.
//
// Placements, grouped by their first cell in search order, one row per cell:
//
//     first_placement: [ c0 | c1 | c2 | ... | cN ]      row of cell c: placements
//                        |    |                          first_placement[c] .. first_placement[c+1]-1
//     masks / types:   [ p0 p1 p2 | p3 p4 | ... ]      each row by type, then orientation
struct PackingProblem {
  int cell_count;
  Box box;
  AxisOrder axes;               // the search order's axes
  std::vector<Cell> cells;      // target cell i (scan order) at cells[i]
  std::vector<int> cell_index;  // box.indexOf(c) -> target cell (scan order), -1 outside
  std::vector<uint8_t> scan_of;    // search-order bit -> scan-order cell
  std::vector<uint8_t> search_of;  // scan-order cell -> search-order bit
  CellMask all_cells;
  std::vector<PieceType> types;
  std::vector<uint32_t> first_placement;  // cell_count + 1 entries
  std::vector<CellMask> masks;
  std::vector<uint8_t> placement_type;
};

inline constexpr int kNoPieceFits = -1;

// The axis order a problem is built in: the shortest axis fastest (x before y before z among
// axes of equal extent).
AxisOrder shortestAxisFirst(const Box& box);

// Builds the problem of a valid puzzle in the order shortestAxisFirst. Returns kNoPieceFits when
// every piece fits somewhere in the target; otherwise the index of the first piece that fits
// nowhere.
int buildPackingProblem(const Puzzle& puzzle, PackingProblem* problem);

// The same problem with its search order of these axes: what buildPackingProblem would build in
// that order.
PackingProblem inAxisOrder(const PackingProblem& problem, const AxisOrder& axes);

// The target cell (scan order) at (x, y, z), or -1 when that is outside the target or the box.
int targetCellAt(const PackingProblem& problem, const Cell& c);

}  // namespace korvandel::packing
