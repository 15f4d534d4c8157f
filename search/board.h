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

extern Board board;

// Flat index of cell (X, Y, Z).
constexpr int cellIndex(int x, int y, int z) { return (x * kBoardSide + y) * kBoardSide + z; }

// Sets the border to kWall and the 27 interior cells to kEmpty.
void initBoard();

// Looks for the first empty cell at or after the anchor in scan order, never before it.
// Returns 0 after moving the anchor there; 1 when there is none; -1 when that cell has no empty
// forward neighbour and so can never be covered (the anchor is left unchanged).
int findNextEmptyCell(CellPos& anchor);

// Counts one attempt. Returns 1 after writing the piece number into every cell the record covers
// at the anchor (and counting a success), 0 when any of those cells is not empty or off the grid.
int tryPlacePiece(const PieceRecord& record, const CellPos& anchor);

// Clears the record's cells at the anchor in slot order. Returns 1 when all were cleared, 0 at the
// first cell that does not hold the piece (earlier cells stay cleared, later ones untouched).
int removePiece(const PieceRecord& record, const CellPos& anchor);
