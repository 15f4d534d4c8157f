// Validation of a solution grid against the piece list: counts first, then connectivity, so the
// message names the simplest fault.
#include "pictures/cube_grid.h"

#include <string>

namespace {

constexpr int kNeighbourSteps[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                       {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};

int countPieceCells(const CubeGrid& grid, int piece) {
  int count = 0;
  for (const auto& plane : grid.cells) {
    for (const auto& row : plane) {
      for (int8_t cell : row) count += cell == piece ? 1 : 0;
    }
  }
  return count;
}

// Flood fill from one cell of the piece; returns the number of its cells reached.
int countConnectedCells(const CubeGrid& grid, int piece) {
  bool seen[kCubeSide][kCubeSide][kCubeSide] = {};
  // Room for every cell once is enough, because a cell is marked seen when it is pushed and so
  // never enters the stack twice.
  int stack[kCubeSide * kCubeSide * kCubeSide][3];
  int depth = 0;
  // The scan stops at the first cell of the piece, since pushing it makes depth nonzero. A piece
  // with no cells leaves the stack empty and the result 0.
  for (int i = 0; i < kCubeSide * kCubeSide * kCubeSide && depth == 0; ++i) {
    // Undoes i = 9x + 3y + z, so i = 14 gives (1, 1, 2). The literals 9 and 3 hold only for a side
    // of 3.
    int x = i / 9, y = i / 3 % 3, z = i % 3;
    if (grid.cells[x][y][z] == piece) {
      seen[x][y][z] = true;
      stack[depth][0] = x, stack[depth][1] = y, stack[depth][2] = z;
      ++depth;
    }
  }
  int reached = 0;
  while (depth > 0) {
    --depth;
    ++reached;
    const int cell[3] = {stack[depth][0], stack[depth][1], stack[depth][2]};
    for (const auto& step : kNeighbourSteps) {
      int x = cell[0] + step[0], y = cell[1] + step[1], z = cell[2] + step[2];
      // The bounds test must stay first: it keeps the two array reads after it from using an index
      // of -1 or 3.
      if (!insideCube(x, y, z) || seen[x][y][z] || grid.cells[x][y][z] != piece) continue;
      seen[x][y][z] = true;
      stack[depth][0] = x, stack[depth][1] = y, stack[depth][2] = z;
      ++depth;
    }
  }
  return reached;
}

}  // namespace

int insideCube(int x, int y, int z) {
  return x >= 0 && x < kCubeSide && y >= 0 && y < kCubeSide && z >= 0 && z < kCubeSide;
}

int checkGridPieces(const CubeGrid& grid, const PieceCubeCounts& counts, std::string* problem) {
  for (int piece = 0; piece < kGridPieceCount; ++piece) {
    int cells = countPieceCells(grid, piece);
    if (cells != counts[piece]) {
      *problem = "piece " + std::to_string(piece) + " covers " + std::to_string(cells) +
                 " cells, but the piece list gives it " + std::to_string(counts[piece]) + " cubes";
      return 0;
    }
  }
  // Runs only once every count matches, so counts[piece] is now also the number of cells in the
  // grid. A piece of 4 cells split into 3 and 1 reaches 3 or 1 from its first cell, never 4, while
  // a piece listed with 0 cubes passes with 0.
  for (int piece = 0; piece < kGridPieceCount; ++piece) {
    if (countConnectedCells(grid, piece) != counts[piece]) {
      *problem = "the cells of piece " + std::to_string(piece) + " are not one connected shape";
      return 0;
    }
  }
  return 1;
}
