// The puzzle model: a target shape to fill and the pieces to fill it with, as a puzzle file gives
// them, with the limits that the general solver works within.
#pragma once

#include <string>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::puzzle {

// The solver holds the target's cells in 128-bit masks; these are its limits, named in every
// message that refuses a puzzle beyond them.
inline constexpr int kMaxTargetCells = 128;
inline constexpr int kMaxBoxSide = 16;     // also the most columns, rows and layers of a drawing
inline constexpr int kMaxCopies = 64;      // piece copies in all
inline constexpr int kMaxNameLength = 24;  // characters of a piece name

// Cells are x column, y row, z layer, all from 0; a list of cells is kept in scan order.
using geometry::Box;
using geometry::Cell;

struct PuzzlePiece {
  std::string name;
  std::vector<Cell> cubes;  // as drawn, moved so that the smallest x, y and z are 0; scan order
  int copies;               // identical copies, at least 1
  int line;                 // line of its `piece` keyword in the file
};

struct Puzzle {
  std::string title;         // empty when the file gives none
  Box box;               // the target's bounding box
  std::vector<Cell> target;  // within the box, its smallest x, y and z 0; scan order
  int target_line;           // line of the `box` or `target` keyword
  std::vector<PuzzlePiece> pieces;
};

// Returns the number of piece copies in all.
int copyCount(const Puzzle& puzzle);

}  // namespace korvandel::puzzle
