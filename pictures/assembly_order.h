// The order in which a person can put an assembly together on a table. The puzzle stands on one
// side; a piece can be placed next when it can be lowered straight down into its cells, with no
// cube already placed above any of its cubes, and when it then rests on the table or on a piece
// already placed. Interlocking pieces may allow such an order for some sides only.
#pragma once

#include <vector>

#include "pictures/section.h"

namespace korvandel::pictures {

// The axis of the drawings (0 x, 1 y, 2 z) that points up, and whether it points up with growing
// (+1) or falling (-1) coordinates; {2, 1} stands the puzzle on its side of smallest z.
struct UpDirection {
  int axis, sign;
};

// The sides tried, in this order: y up first, as the puzzle is drawn.
inline constexpr UpDirection kUpChoices[6] = {{1, 1}, {2, 1}, {0, 1}, {1, -1}, {2, -1}, {0, -1}};

// A grid of copies (kNoCopy for none) in its box.
struct CopyGrid {
  Box box;
  std::vector<int> copies;  // indexed as the box
  int at(Cell c) const { return box.contains(c) ? copies[box.indexOf(c)] : kNoCopy; }
};

struct AssemblyPlan {
  int up_choice;           // index into kUpChoices
  std::vector<int> order;  // copy indices, first placed first; the copies it leaves out last
  int used;                // the copies it holds: the first `used` of order
  int lowerable;  // 1: every step can be lowered and rests; 0: no such order for any side, and
                  // order is bottom first with y up
};

// The puzzle turned (never mirrored) so that the up direction becomes +y: a standing grid.
CopyGrid standOnTable(const CopyGrid& grid, UpDirection up);

// Finds, for the first side in kUpChoices that allows one, an order of the copies the grid holds
// that can be lowered piece by piece, preferring at each step the candidate whose lowest cube is
// lowest (then the smaller copy index); when no side allows one, returns y up and the copies
// sorted by their lowest cube.
AssemblyPlan planAssembly(const CopyGrid& grid, int copies);

}  // namespace korvandel::pictures
