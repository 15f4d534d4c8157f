// Board set-up, the forward scan on the occupancy mask, placing and lifting.
//
// The wall layer keeps every placement's board indices on the grid; the mask keeps the scan and
// the fitting tests free of reads of the cells, which only the reports look at.
#include "builtin/board.h"

#include <bit>

namespace korvandel::builtin {

namespace {

bool isBorder(int coordinate) { return coordinate == 0 || coordinate == kBoardSide - 1; }

constexpr InteriorMask kInterior = kOutsideInterior - 1;

// Entry n: the forward neighbours of interior cell n that are interior cells themselves.
constexpr std::array<InteriorMask, kInteriorCells> kForwardNeighbours = [] {
  std::array<InteriorMask, kInteriorCells> neighbours{};
  for (int n = 0; n < kInteriorCells; ++n) {
    const CellPos c = interiorCell(n);
    neighbours[n] =
        (interiorBit(c.x + 1, c.y, c.z) | interiorBit(c.x, c.y + 1, c.z) | interiorBit(c.x, c.y, c.z + 1)) &
        kInterior;
  }
  return neighbours;
}();

}  // namespace

void initBoard(SearchBoard& board) {
  for (int x = 0; x < kBoardSide; ++x) {
    for (int y = 0; y < kBoardSide; ++y) {
      for (int z = 0; z < kBoardSide; ++z) {
        const bool wall = isBorder(x) || isBorder(y) || isBorder(z);
        board.cells[cellIndex(x, y, z)] = wall ? kWall : kEmpty;
      }
    }
  }
  board.occupied = kOutsideInterior;
}

// Interior cells are numbered in scan order, so the first free one is the lowest clear bit.
int findNextFreeCell(InteriorMask occupied, int& n) {
  const InteriorMask free = ~occupied & kInterior & (~InteriorMask{0} << n);
  if (free == 0) return 1;
  const int first = std::countr_zero(free);
  if ((kForwardNeighbours[first] & ~occupied) == 0) return -1;
  n = first;
  return 0;
}

void placeOnBoard(SearchBoard& board, const Placement& placement) {
  for (const uint8_t index : placement.cells) board.cells[index] = placement.piece_number;
  board.occupied |= placement.covered;
}

void liftPlacement(SearchBoard& board, const Placement& placement) {
  for (const uint8_t index : placement.cells) board.cells[index] = kEmpty;
  board.occupied &= ~placement.covered;
}

}  // namespace korvandel::builtin
