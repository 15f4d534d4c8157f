// What the solver counts for a puzzle whose target has cells that may stay empty and whose pieces
// may have ranges of copies, straight from the definition and on the tests' own geometry
// (tests/oracle): every placement of every piece, a plain backtracking over the cells in scan
// order (a cell covered by a placement whose first cell it is, or, when it may stay empty, left
// empty), each piece used within its range; and each assembly's representative, the smallest of
// its renumbered images under the rotations that keep the cells' kinds and, with mirror images
// counted as the same, the reflections that do when the reflected assembly is one of the puzzle.
// With colours: a piece's orientations are its distinct layouts of cells and colours, a placement
// is kept when each cube's colour may cover its cell, and the symmetries keep the cells' colours
// (a reflected copy is the piece its cells and colours match).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "puzzle/puzzle.h"

namespace korvandel::packing {

struct OpenReference {
  int64_t assemblies = 0;
  // The representatives: a byte per cell, the copy number or 0; when some piece has two
  // orientations of the same cells, then each cell's cube colour in two bytes (0 for none).
  std::set<std::string> forms;
};

OpenReference openReference(const puzzle::Puzzle& puzzle, bool mirror);

}  // namespace korvandel::packing
