// A solved cube as the pictures see it: the piece that covers each of the 27 cells, and the check
// that those cells really form the pieces of the section's piece list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kCubeSide = 3;
inline constexpr int kGridPieceCount = 6;

// Cells are indexed [x][y][z], 0-based: x = X - 1 grows to the right, y = Y - 1 grows upwards
// (y = 0 is the layer that stands on the table) and z = Z - 1 grows towards the viewer, which makes
// (x, y, z) a right-handed frame, so the drawings are never mirror images of the real cube.
struct CubeGrid {
  int8_t cells[kCubeSide][kCubeSide][kCubeSide];  // piece number 0..5
};

// Cube counts of the pieces, indexed by piece number, as the section's piece list gives them.
using PieceCubeCounts = std::array<int, kGridPieceCount>;

// Returns 1 when every piece covers exactly its listed number of cells and those cells are one
// face-connected shape; 0 otherwise, with the first fault found described in *problem.
int checkGridPieces(const CubeGrid& grid, const PieceCubeCounts& counts, std::string* problem);

// Returns 1 when (x, y, z) lies inside the cube, 0 otherwise.
int insideCube(int x, int y, int z);
