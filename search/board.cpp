// Board set-up, scan, placement and removal.
//
// The wall layer is what keeps these operations free of range tests: a piece that overhangs the
// interior by one cell meets a kWall cell, and the forward neighbours of an interior cell are
// always on the grid.
//
// The search uses the mask twins (findNextFreeCell, placeOnBoard, liftPlacement, and
// fittingOrientations in search/placement_table.h): with the placement table they need no
// arithmetic on cube offsets.
// The cell operations keep the occupancy mask up to date too, so both kinds can be mixed.
#include "search/board.h"

#include <bit>

#include "pieces/run_state.h"

Board board;
CellMask occupiedCells = kOutsideInterior;

namespace {

bool isBorder(int coordinate) { return coordinate == 0 || coordinate == kBoardSide - 1; }

bool onGrid(int x, int y, int z) {
  return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide && z >= 0 && z < kBoardSide;
}

constexpr CellMask kInterior = kOutsideInterior - 1;

// Entry n: the forward neighbours of interior cell n that are interior cells themselves.
constexpr std::array<CellMask, kInteriorCells> kForwardNeighbours = [] {
  std::array<CellMask, kInteriorCells> neighbours{};
  for (int n = 0; n < kInteriorCells; ++n) {
    const CellPos c = interiorCell(n);
    neighbours[n] =
        (cellBit(c.x + 1, c.y, c.z) | cellBit(c.x, c.y + 1, c.z) | cellBit(c.x, c.y, c.z + 1)) &
        kInterior;
  }
  return neighbours;
}();

bool hasEmptyForwardNeighbour(int x, int y, int z) {
  return board[cellIndex(x + 1, y, z)] == kEmpty || board[cellIndex(x, y + 1, z)] == kEmpty ||
         board[cellIndex(x, y, z + 1)] == kEmpty;
}

}  // namespace

void initBoard() {
  for (int x = 0; x < kBoardSide; ++x) {
    for (int y = 0; y < kBoardSide; ++y) {
      for (int z = 0; z < kBoardSide; ++z) {
        const bool wall = isBorder(x) || isBorder(y) || isBorder(z);
        board[cellIndex(x, y, z)] = wall ? kWall : kEmpty;
      }
    }
  }
  occupiedCells = kOutsideInterior;
}

// Only the first layer and row start part-way, at the anchor; later ones start at 0.
int findNextEmptyCell(CellPos& anchor) {
  int x = anchor.x;
  int y = anchor.y;
  for (int z = anchor.z; z < kBoardSide; ++z, y = 0) {
    for (; y < kBoardSide; ++y, x = 0) {
      for (; x < kBoardSide; ++x) {
        if (board[cellIndex(x, y, z)] != kEmpty) continue;
        if (!hasEmptyForwardNeighbour(x, y, z)) return -1;
        anchor = {x, y, z};
        return 0;
      }
    }
  }
  return 1;
}

// Interior cells are numbered in scan order, so the first free one is the lowest clear bit.
int findNextFreeCell(CellMask occupied, int& n) {
  const CellMask free = ~occupied & kInterior & (~CellMask{0} << n);
  if (free == 0) return 1;
  const int first = std::countr_zero(free);
  if ((kForwardNeighbours[first] & ~occupied) == 0) return -1;
  n = first;
  return 0;
}

int tryPlacePiece(const PieceRecord& record, const CellPos& anchor) {
  ++searchCounters.tiles_attempted;
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    if (!onGrid(x, y, z) || board[cellIndex(x, y, z)] != kEmpty) return 0;
  }
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    board[cellIndex(x, y, z)] = record.piece_number;
    occupiedCells |= cellBit(x, y, z);
  }
  ++searchCounters.tiles_succeeded;
  return 1;
}

void placeOnBoard(const Placement& placement) {
  for (const uint8_t index : placement.cells) board[index] = placement.piece_number;
  occupiedCells |= placement.covered;
  ++searchCounters.tiles_succeeded;
}

int removePiece(const PieceRecord& record, const CellPos& anchor) {
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    int32_t& cell = board[cellIndex(x, y, z)];
    if (cell != record.piece_number) return 0;
    cell = kEmpty;
    occupiedCells &= ~cellBit(x, y, z);
  }
  return 1;
}

void liftPlacement(const Placement& placement) {
  for (const uint8_t index : placement.cells) board[index] = kEmpty;
  occupiedCells &= ~placement.covered;
}
