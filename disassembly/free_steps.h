// How far each piece of a state can slide before it meets another: per ordered pair of pieces
// (i, j) and axis, the unit steps that i can slide along the axis's positive direction with j
// standing still before a cube of i would overlap one of j. Along the negative direction that is
// the entry of (j, i). A group slides along a direction as far as the least entry from one of
// its pieces to one outside it, since on every line of cells the first cube a group's cube meets
// is the next one along the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::disassembly {

// The entry of a pair that never meets, along that axis.
inline constexpr uint16_t kUnbounded = UINT16_MAX;

// A state's grid may hold at most this many cells (its pieces' box).
inline constexpr int64_t kMaxGridCells = int64_t{1} << 26;

// The pieces of one part, each cell list in the assembled position, and each piece's box.
struct PartShapes {
  std::vector<std::vector<geometry::Cell>> cells;
  std::vector<geometry::Cell> low, high;  // per piece: smallest and largest x, y, z
};

PartShapes partShapes(std::vector<std::vector<geometry::Cell>> cells);

struct FreeSteps {
  int pieces = 0;
  std::vector<uint16_t> steps;  // [axis][i][j], pieces * pieces entries per axis
  std::vector<uint8_t> grid;    // scratch: the owner of each cell of the state's box, 255 for none

  uint16_t at(int axis, int i, int j) const {
    return steps[(static_cast<size_t>(axis) * pieces + i) * pieces + j];
  }
};

// Fills *free for the pieces translated by offset (x, y, z per piece). Returns false, leaving it
// undefined, when the state's box would hold more than kMaxGridCells cells.
bool computeFreeSteps(const PartShapes& shapes, const int16_t* offsets, FreeSteps* free);

}  // namespace korvandel::disassembly
