// The order in which a person can put an assembly together on a table. The puzzle stands on one
// side; a piece can be placed next when it can be lowered straight down into its cells, with no
// cube already placed above any of its cubes, and when it then rests on the table or on a piece
// already placed. Interlocking pieces may allow such an order for some sides only. An assembly
// that the run took apart goes together as its disassembly played backwards instead.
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

// How an assembly that comes apart goes together: its disassembly backwards. The disassembly
// takes a part apart by a separation, moves ending with the one that removes a part; the moves of
// the part left follow, then those of the part removed, each taken apart the same way down to
// single pieces, or pieces of one group that stay together. So a part goes together as its part
// left, then its part removed, then the separation's moves undone, the last first: the part
// removed comes back in against the way it went out, and the moves before are undone. The pieces
// that stay together are placed in a given order.
struct ApartBuild {
  std::vector<int> order;  // the copies, first placed first
  // Per step: indices into the moves, each undone in this order once the step's copy is placed.
  std::vector<std::vector<int>> step_moves;
};

struct AssemblyPlan {
  int up_choice;           // index into kUpChoices
  std::vector<int> order;  // copy indices, first placed first; the copies it leaves out last
  int used;                // the copies it holds: the first `used` of order
  // 1: planAssembly found a lowering order on some side; 0: none (then, unless from_apart, order
  // is bottom first with y up)
  int lowerable;
  bool from_apart = false;  // order is the build of the disassembly (ApartBuild), on up_choice
  std::vector<std::vector<int>> step_moves;  // then its step_moves
};

// The puzzle turned (never mirrored) so that the up direction becomes +y: a standing grid.
CopyGrid standOnTable(const CopyGrid& grid, UpDirection up);

// Finds, for the first side in kUpChoices that allows one, an order of the copies the grid holds
// that can be lowered piece by piece, preferring at each step the candidate whose lowest cube is
// lowest (then the smaller copy index); when no side allows one, returns y up and the copies
// sorted by their lowest cube.
AssemblyPlan planAssembly(const CopyGrid& grid, int copies);

// Builds the copies `order` begins with (`used` of them) from the moves that take them apart,
// placing pieces that stay together in that order. Returns false, with the build empty, when the
// moves do not take exactly those copies apart, part by part, as the disassembly does.
bool buildFromDisassembly(const std::vector<ApartMove>& moves, const std::vector<int>& order,
                          int used, ApartBuild* build);

// How far a move takes its copies: a move `out` by the box's extent along its axis and one more.
int moveDistance(const ApartMove& move, const Box& box);

// Moves the offsets of the move's copies back by its distance, against its direction.
void undoMove(std::vector<Cell>* offsets, const ApartMove& move, const Box& box);

// Where each copy is after the first `steps` steps of the build, as an offset from its place in
// the assembly, in the drawings' axes: a copy not placed yet is where the disassembly leaves it.
std::vector<Cell> offsetsAfterSteps(const std::vector<ApartMove>& moves,
                                    const std::vector<std::vector<int>>& step_moves, const Box& box,
                                    int copies, int steps);

// The plan of an assembly, given how it comes apart (none: not taken apart). One that comes apart
// by moves is put together as its disassembly backwards (from_apart), standing on the side out of
// which most of its parts come upwards (on a tie the side planAssembly chooses, then the first in
// kUpChoices); any other, or one whose moves do not take it apart, as planAssembly plans it.
AssemblyPlan planBuild(const CopyGrid& grid, int copies, const AssemblyApart* apart);

// An offset or a direction in the drawings' axes, turned as standOnTable turns the puzzle.
Cell turnedToStand(Cell offset, UpDirection up);

}  // namespace korvandel::pictures
