// The board the search fills, as its cells and an occupancy mask of the interior kept in step, and
// the operations the search makes on it: set it up, find the next cell to cover, and place and
// lift a placement worked out before (builtin/placement_table.h). The grid itself, its walls and its
// cell indices are in builtin/board_grid.h.
//
// Interior cells are numbered in the scan order of the search, Z slowest and X fastest, matching
// the (z, y, x) order in which a piece's reference cube is its smallest cube:
//
//     interior number = (Z-1)*9 + (Y-1)*3 + (X-1)      (0 .. 26, bit n of an InteriorMask)
//     kOutsideInterior = bit 27, always set in the occupancy mask, so that a mask test of cells
//                        worked out from a record's offsets refuses any cube outside the interior
#pragma once

#include <array>
#include <cstdint>

#include "builtin/board_grid.h"
#include "builtin/piece_record.h"

namespace korvandel::builtin {

inline constexpr int kInteriorCells = 27;

// A set of interior cells; kOutsideInterior stands for every cell outside the interior.
using InteriorMask = uint32_t;
inline constexpr InteriorMask kOutsideInterior = InteriorMask{1} << kInteriorCells;

// Where a record lands with its slot 0 on one interior cell, for a placement that stays within the
// interior (placementWithin builds it).
struct Placement {
  InteriorMask covered;      // the interior cells covered
  int32_t piece_number;  // the value written into the cells
  // Board index of each cube in slot order; the slot of a four-cube record's filler repeats the
  // last cube, so that writing all kMaxCubes slots takes no branch and changes nothing more.
  std::array<uint8_t, kMaxCubes> cells;
};

struct SearchBoard {
  Board cells;
  // The interior cells that the placements on the board cover, plus kOutsideInterior.
  InteriorMask occupied;
};

// Number of an interior cell in scan order, 0 .. 26.
constexpr int interiorNumber(const CellPos& cell) {
  return (cell.z - 1) * 9 + (cell.y - 1) * 3 + (cell.x - 1);
}

// The interior cell of number n, 0 .. 26.
constexpr CellPos interiorCell(int n) { return {1 + n % 3, 1 + n / 3 % 3, 1 + n / 9}; }

inline constexpr std::array<uint8_t, kInteriorCells> kInteriorBoardIndices = [] {
  std::array<uint8_t, kInteriorCells> indices{};
  for (int n = 0; n < kInteriorCells; ++n) {
    const CellPos c = interiorCell(n);
    indices[n] = static_cast<uint8_t>(cellIndex(c.x, c.y, c.z));
  }
  return indices;
}();

// Flat index of interior cell number n.
constexpr int boardIndexOf(int n) { return kInteriorBoardIndices[n]; }

// The bit of cell (x, y, z) in an InteriorMask: kOutsideInterior for any cell outside the interior.
constexpr InteriorMask interiorBit(int x, int y, int z) {
  return isInterior(x, y, z) ? InteriorMask{1} << interiorNumber({x, y, z}) : kOutsideInterior;
}

// Sets the border to kWall and the 27 interior cells to kEmpty, and empties the occupancy mask.
void initBoard(SearchBoard& board);

// Looks for the first free cell at or after interior cell n in scan order, never before it,
// reading an occupancy mask (a board's own, or the one a placement would leave): returns 0 after
// moving n there; 1 when there is none; -1 when that cell has no free forward neighbour and so can
// never be covered (n unchanged).
int findNextFreeCell(InteriorMask occupied, int& n);

// Writes the placement's piece number into its cells and sets them in the occupancy mask; for a
// placement already tested against the mask (fittingOrientations).
void placeOnBoard(SearchBoard& board, const Placement& placement);

// Takes off a placement that is on the board, as the search's always are: clears its cells and
// their bits without testing them first.
void liftPlacement(SearchBoard& board, const Placement& placement);

}  // namespace korvandel::builtin
