// The distinct solutions found so far, and the test that tells a new full board from a rotation of
// a stored one. Only rotations are filtered: a mirror image counts as new.
#pragma once

#include <vector>

#include "pieces/board_grid.h"
#include "pieces/search_figures.h"

inline constexpr int kMaxSolutions = 10000;

// The boards of the distinct solutions in the order found, each exactly as found; never more than
// kMaxSolutions. The solutions counter is kept equal to their number.
using SolutionStore = std::vector<Board>;

// Status of registerSolution when a new board finds the store already full.
inline constexpr int kStoreFull = -1;

// Turns the board's interior a quarter turn about axis 0, 1 or 2 in place; walls never move.
void rotateBoard(Board& board, int axis);

// Compares the full board, in every rotation, with every stored board. Returns 1 after storing it
// and counting a solution; 0 when it is a rotation of a stored board; kStoreFull when it is new but
// there is no room for it (nothing stored, nothing counted).
int registerSolution(SolutionStore& store, const Board& board, SearchCounters& counters);
