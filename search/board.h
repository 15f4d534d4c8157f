// The board on which the search assembles the cube, and the four operations that set it up, find
// the next cell to cover, and place and take off pieces. Placements count the tile counters.
//
// A 5x5x5 grid whose 3x3x3 interior is the puzzle space, inside a one-cell wall:
//
//     Z=0 and Z=4: all wall         Z=1..3:  W W W W W   <- Y=0
//                                            W . . . W
//     flat index = X*25 + Y*5 + Z            W . . . W
//     (X slowest, Z fastest)                 W . . . W
//                                            W W W W W   <- Y=4
//                                            ^X=0    ^X=4
//
// The scan for empty cells runs the other way round: Z first, then Y, with X fastest, matching the
// (z, y, x) order in which a piece's reference cube is its smallest cube.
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

constexpr int cellIndex(int x, int y, int z) { return x * 25 + y * 5 + z; }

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
