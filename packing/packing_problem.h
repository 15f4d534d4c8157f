// The compiled problem: the target's cells, the piece types with their copy counts and
// orientations, and every placement of every type as the list of its cells, grouped by its first
// cell. Built once from a Puzzle for an order of the box's axes, which numbers the cells in search
// order; it knows nothing of how it is searched (a search makes its masks of the width it runs
// with, placementMask), and is shared, read-only, by every search.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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
  int copies;                                    // the most an assembly uses
  int min_copies;                                // the fewest, 0 to copies
  int first_number;                              // copy numbers first_number .. +copies-1
  std::vector<std::vector<Cell>> orientations;   // normalised, each in scan order
  int mirror_type;  // the type its mirror image matches by rotation (itself first); -1 for none
  // A coloured piece's cube colours per orientation, as its cells; empty for a piece without
  // colours. Its orientations are the distinct layouts of cells and colours, so two of them may
  // have the same cells.
  std::vector<std::vector<uint16_t>> orientation_colours = {};
  bool layouts_share_cells = false;  // two of its orientations have the same cells
};

// The box's axes (0 x, 1 y, 2 z), fastest varying first.
using AxisOrder = std::array<int, 3>;

// Placements number the target cells in an order of their own, the search order: like the scan
// order, but with the box's axes in the problem's axis order. A search strategy may rebuild the
// problem in the order it searches fastest (inAxisOrder). Placement cells and masks use the
// search order; everything outside the search (forms, symmetries, drawings, the exact-cover
// problem's items) uses the scan order, through scan_of.
//
// Placements, grouped by their first cell in search order, one row per cell:
//
//     first_placement: [ c0 | c1 | c2 | ... | cN ]      row of cell c: placements
//                        |    |                          first_placement[c] ..
//                        first_placement[c+1]-1
//     placement_type:  [ p0 p1 p2 | p3 p4 | ... ]      each row by type, then orientation
//
// and the cells of each, in ascending search order:
//
//     placement_start: [ p0 | p1 | ... | pP ]          cells of placement p:
//                        |    |                          placement_cells[placement_start[p] ..
//     placement_cells: [ c c c c c | c c c c | ... ]                     placement_start[p+1]-1]
//
// A search that decides to leave a cell that may stay empty empty takes an empty step: in work
// units and paths the number placementCount() + c, c the cell in search order, which no
// placement has.
struct PackingProblem {
  int cell_count;
  Box box;
  AxisOrder axes;               // the search order's axes
  std::vector<Cell> cells;      // target cell i (scan order) at cells[i]
  std::vector<int> cell_index;  // box.indexOf(c) -> target cell (scan order), -1 outside
  std::vector<uint16_t> scan_of;    // search-order cell -> scan-order cell
  std::vector<uint16_t> search_of;  // scan-order cell -> search-order cell
  std::vector<int> cell_kind;       // per target cell (scan order): puzzle::kMustFill, ...
  bool open_cells = false;          // some cell may stay empty
  bool copy_ranges = false;         // some type's min_copies is below its copies
  // Colours (puzzle.h): per target cell (scan order), empty when all are 0; the pairs that may
  // meet besides colour 0.
  std::vector<int> cell_colour;
  std::vector<puzzle::ColourPair> colour_pairs;
  // Some type has two orientations of the same cells, told apart by colours alone: a placement is
  // then more than its cells, and each placement's cube colours are kept in placement_colours
  // (as placement_cells; empty otherwise).
  bool colour_layouts = false;
  std::vector<PieceType> types;
  std::vector<uint32_t> first_placement;  // cell_count + 1 entries
  std::vector<uint8_t> placement_type;
  std::vector<uint32_t> placement_start;  // placements + 1 entries
  std::vector<uint16_t> placement_cells;
  std::vector<uint16_t> placement_colours;

  size_t placementCount() const { return placement_type.size(); }
  // Cells that may stay empty, or a range of copies: an assembly need not cover every cell or use
  // every copy.
  bool isOpen() const { return open_cells || copy_ranges; }
  // The empty step of search-order cell c, and whether step s of a unit or path is one.
  uint32_t emptyStep(int c) const {
    return static_cast<uint32_t>(placementCount()) + static_cast<uint32_t>(c);
  }
  bool isEmptyStep(uint32_t s) const { return s >= placementCount(); }
  int cellOfEmptyStep(uint32_t s) const { return static_cast<int>(s - placementCount()); }
  // The cells of placement p, search order, ascending.
  std::span<const uint16_t> cellsOf(uint32_t p) const {
    return {placement_cells.data() + placement_start[p], placement_start[p + 1] - placement_start[p]};
  }
};

// The mask of placement p's cells, in a mask type that holds the target (cell_mask.h).
template <class M>
M placementMask(const PackingProblem& problem, uint32_t p) {
  M mask{};
  for (const uint16_t cell : problem.cellsOf(p)) mask |= cellBit<M>(cell);
  return mask;
}

inline constexpr int kNoPieceFits = -1;

// The axis order a problem is built in: the shortest axis fastest (x before y before z among
// axes of equal extent).
AxisOrder shortestAxisFirst(const Box& box);

// Builds the problem of a valid puzzle in the order shortestAxisFirst. Returns kNoPieceFits when
// every piece that an assembly must use (min_copies >= 1) fits somewhere in the target; otherwise
// the index of the first such piece that fits nowhere.
int buildPackingProblem(const Puzzle& puzzle, PackingProblem* problem);

// The same problem with its search order of these axes: what buildPackingProblem would build in
// that order.
PackingProblem inAxisOrder(const PackingProblem& problem, const AxisOrder& axes);

// The target cell (scan order) at (x, y, z), or -1 when that is outside the target or the box.
int targetCellAt(const PackingProblem& problem, const Cell& c);

}  // namespace korvandel::packing
