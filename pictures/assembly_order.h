// The order in which a person can put a solved cube together on a table. The cube stands on one
// of its faces; a piece can be placed next when it can be lowered straight down into its cells,
// with no cube already placed above any of its cubes, and when it then rests on the table or on a
// piece already placed. Interlocking pieces may allow such an order for some faces only.
#pragma once

#include <array>

#include "pictures/cube_grid.h"

// The cube axis (0 x, 1 y, 2 z) that points up, and whether it points up with growing (+1) or
// falling (-1) coordinates; {2, 1} stands the cube on its face Z = 1.
struct UpDirection {
  int axis, sign;
};

// The faces tried, in this order: Y up first, as the text grid is drawn.
inline constexpr UpDirection kUpChoices[6] = {{1, 1}, {2, 1}, {0, 1}, {1, -1}, {2, -1}, {0, -1}};

struct AssemblyPlan {
  UpDirection up;
  std::array<int, kGridPieceCount> order;  // piece numbers, first placed first
  int lowerable;  // 1: every step can be lowered and rests; 0: no such order for any face, and
                  // order is bottom first with Y up
};

// The cube turned (never mirrored) so that the up direction becomes +y: a standing grid.
CubeGrid standOnTable(const CubeGrid& grid, UpDirection up);

// Bit p of a placed-piece mask is set when piece p is already in the cube.
using PlacedMask = unsigned;

// On a standing grid: returns 1 when no cell above a cube of the piece is covered by a placed
// piece, 0 otherwise.
int canLowerPiece(const CubeGrid& grid, PlacedMask placed, int piece);

// On a standing grid: returns 1 when some cube of the piece stands on the table or on a placed
// piece, 0 otherwise.
int pieceIsSupported(const CubeGrid& grid, PlacedMask placed, int piece);

// Finds, for the first face in kUpChoices that allows one, an order that can be lowered piece by
// piece, preferring at each step the candidate whose lowest cube is lowest (then the smaller piece
// number); when no face allows one, returns Y up and the pieces sorted by their lowest cube.
AssemblyPlan planAssembly(const CubeGrid& grid);
