// The distinct solutions found so far, and the test that tells a new full board from a rotation of
// a stored one. Only rotations are filtered: a mirror image counts as new.
#pragma once

#include "search/board.h"

inline constexpr int kMaxSolutions = 10000;

// Entries 0 .. solutions-1 are in use, in the order found, each the board exactly as found. The
// solutions counter is the store's only count.
using SolutionStore = std::array<Board, kMaxSolutions>;

extern SolutionStore solutionStore;

// Status of registerSolution when a new board finds the store already full.
inline constexpr int kStoreFull = -1;

// Turns the board's interior a quarter turn about axis 0, 1 or 2 in place; walls never move.
void rotateBoard(int axis);

// Compares the full board, in every rotation, with every stored board. Returns 1 after storing it
// and counting a solution; 0 when it is a rotation of a stored board; kStoreFull when it is new but
// there is no room for it (nothing stored, nothing counted). The board is unchanged on return.
int registerSolution();
