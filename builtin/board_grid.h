// The grid in which pieces are assembled: a board of cells, how a cell is found in it, and what a
// cell holds. Plain types and constants only; the search fills a board, the solution store and the
// reports read one.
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
// Cell (X, Y, Z) lives at flat index X*25 + Y*5 + Z: X slowest, Z fastest.
#pragma once

#include <array>
#include <cstdint>

namespace korvandel::builtin {

inline constexpr int kBoardSide = 5;
inline constexpr int kBoardCells = kBoardSide * kBoardSide * kBoardSide;
// A cell holds kWall on the border, kEmpty in the interior where no piece covers it, and the number
// of the piece that covers it, 0..5, elsewhere.
inline constexpr int32_t kWall = -1;
inline constexpr int32_t kEmpty = -2;

using Board = std::array<int32_t, kBoardCells>;

// A board position, X, Y, Z each 0..4.
struct CellPos {
  int32_t x;
  int32_t y;
  int32_t z;
};

// Flat index of cell (X, Y, Z).
constexpr int cellIndex(int x, int y, int z) { return (x * kBoardSide + y) * kBoardSide + z; }

constexpr bool isInterior(int x, int y, int z) {
  return x >= 1 && x <= 3 && y >= 1 && y <= 3 && z >= 1 && z <= 3;
}

}  // namespace korvandel::builtin
