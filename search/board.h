// The board on which the search assembles the cube, and the four operations that set it up, find
// the next cell to cover, and place and take off pieces. Placements count the tile counters.
//
// A 5x5x5 grid: the 3x3x3 interior is the puzzle space, the outer layer a one-cell wall. One Z
// layer, X across and Y down (the layers Z = 0 and Z = 4 are wall throughout):
//
//            X=0 1 2 3 4
//       Y=0    W W W W W
//       Y=1    W . . . W
//       Y=2    W . . . W
//       Y=3    W . . . W
//       Y=4    W W W W W
//
// Cell (X, Y, Z) lives at flat index X*25 + Y*5 + Z: X slowest, Z fastest. The scan for empty
// cells nests the other way round, Z slowest and X fastest, matching the (z, y, x) order in which
// a piece's reference cube is its smallest cube.
//
// Beside the cells the board keeps an occupancy mask of the interior, so that the search can test
// placements on masks (see search/placement_table.h). Interior cells are numbered in scan order:
//
//     interior number = (Z-1)*9 + (Y-1)*3 + (X-1)      (0 .. 26, bit n of a CellMask)
//     kOutsideInterior = bit 27, always set in the occupancy mask, so that a mask test of cells
//                        worked out from a record's offsets refuses any cube outside the interior
#pragma once

#include <array>
#include <cstdint>

#include "pieces/piece_record.h"

inline constexpr int kBoardSide = 5;
inline constexpr int kBoardCells = kBoardSide * kBoardSide * kBoardSide;
inline constexpr int32_t kWall = -1;
inline constexpr int32_t kEmpty = -2;

using Board = std::array<int32_t, kBoardCells>;

// A board position, X, Y, Z each 0..4.
struct CellPos {
  int32_t x;
  int32_t y;
  int32_t z;
};

inline constexpr int kInteriorCells = 27;

// A set of interior cells; kOutsideInterior stands for every cell outside the interior.
using CellMask = uint32_t;
inline constexpr CellMask kOutsideInterior = CellMask{1} << kInteriorCells;

// Where a record lands with its slot 0 on one interior cell, for a placement that stays within the
// interior (placementWithin builds it).
struct Placement {
  CellMask covered;      // the interior cells covered
  int32_t piece_number;  // the value written into the cells
  // Board index of each cube in slot order; the slot of a four-cube record's filler repeats the
  // last cube, so that writing all kMaxCubes slots takes no branch and changes nothing more.
  std::array<uint8_t, kMaxCubes> cells;
};

extern Board board;

// The interior cells that tryPlacePiece or placeOnBoard has covered and removePiece or
// liftPlacement has not cleared since initBoard, plus kOutsideInterior. Cells written by anything
// else are not in it.
extern CellMask occupiedCells;

// Flat index of cell (X, Y, Z).
constexpr int cellIndex(int x, int y, int z) { return (x * kBoardSide + y) * kBoardSide + z; }

constexpr bool isInterior(int x, int y, int z) {
  return x >= 1 && x <= 3 && y >= 1 && y <= 3 && z >= 1 && z <= 3;
}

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

// The bit of cell (x, y, z) in a CellMask: kOutsideInterior for any cell outside the interior.
constexpr CellMask cellBit(int x, int y, int z) {
  return isInterior(x, y, z) ? CellMask{1} << interiorNumber({x, y, z}) : kOutsideInterior;
}

// Sets the border to kWall and the 27 interior cells to kEmpty, and empties the occupancy mask.
void initBoard();

// Looks for the first empty cell at or after the anchor in scan order, never before it.
// Returns 0 after moving the anchor there; 1 when there is none; -1 when that cell has no empty
// forward neighbour and so can never be covered (the anchor is left unchanged).
int findNextEmptyCell(CellPos& anchor);

// The same scan for an anchor on interior cell number n, reading an occupancy mask in place of
// the cells (occupiedCells for this board, or the mask a placement would leave): 0 after moving n
// to the first free interior cell at or after it; 1 when there is none; -1 when that cell has no
// free forward neighbour (n unchanged).
int findNextFreeCell(CellMask occupied, int& n);

// Counts one attempt. Returns 1 after writing the piece number into every cell the record covers
// at the anchor (and counting a success), 0 when any of those cells is not empty or off the grid.
int tryPlacePiece(const PieceRecord& record, const CellPos& anchor);

// Writes the placement's piece number into its cells and sets them in the occupancy mask, counting
// a success; for a placement already tested against the mask (fittingOrientations).
void placeOnBoard(const Placement& placement);

// Clears the record's cells at the anchor in slot order, and their bits in the occupancy mask.
// Returns 1 when all were cleared, 0 at the first cell that does not hold the piece (earlier cells
// stay cleared, later ones untouched).
int removePiece(const PieceRecord& record, const CellPos& anchor);

// Takes off a placement that is on the board, as the search's always are: clears its cells and
// their bits without testing them first.
void liftPlacement(const Placement& placement);
