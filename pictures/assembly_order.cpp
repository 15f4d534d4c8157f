// Depth-first search over placement orders. Six pieces give at most 720 orders, and the checks
// prune almost all of them at the first or second step, so no cleverness is needed.
#include "pictures/assembly_order.h"

#include <algorithm>

namespace {

int lowestLayer(const CubeGrid& grid, int piece) {
  for (int y = 0; y < kCubeSide; ++y) {
    for (int x = 0; x < kCubeSide; ++x) {
      for (int z = 0; z < kCubeSide; ++z) {
        if (grid.cells[x][y][z] == piece) return y;
      }
    }
  }
  return kCubeSide;
}

int isPlaced(const CubeGrid& grid, PlacedMask placed, int x, int y, int z) {
  return (placed >> grid.cells[x][y][z]) & 1U;
}

// Pieces ordered bottom first: by lowest cube, then by piece number.
std::array<int, kGridPieceCount> bottomFirstOrder(const CubeGrid& grid) {
  std::array<int, kGridPieceCount> order;
  for (int piece = 0; piece < kGridPieceCount; ++piece) order[piece] = piece;
  std::stable_sort(order.begin(), order.end(),
                   [&grid](int a, int b) { return lowestLayer(grid, a) < lowestLayer(grid, b); });
  return order;
}

// Tries to complete plan->order from position step on. Returns 1 when it did, 0 otherwise. In a
// full cube the support test never decides alone: below the lowest cube of a piece in a column
// lies another piece, which could not be lowered in later. It is kept because it is the rule a
// person follows, and the planner must not depend on that argument.
int completeOrder(const CubeGrid& grid, const std::array<int, kGridPieceCount>& candidates,
                  int step, PlacedMask placed, AssemblyPlan* plan) {
  if (step == kGridPieceCount) return 1;
  for (int piece : candidates) {
    if ((placed >> piece) & 1U) continue;
    if (!canLowerPiece(grid, placed, piece) || !pieceIsSupported(grid, placed, piece)) continue;
    plan->order[step] = piece;
    if (completeOrder(grid, candidates, step + 1, placed | (1U << piece), plan)) return 1;
  }
  return 0;
}

}  // namespace

int canLowerPiece(const CubeGrid& grid, PlacedMask placed, int piece) {
  for (int x = 0; x < kCubeSide; ++x) {
    for (int z = 0; z < kCubeSide; ++z) {
      for (int y = 0; y < kCubeSide; ++y) {
        if (grid.cells[x][y][z] != piece) continue;
        for (int above = y + 1; above < kCubeSide; ++above) {
          if (isPlaced(grid, placed, x, above, z)) return 0;
        }
      }
    }
  }
  return 1;
}

int pieceIsSupported(const CubeGrid& grid, PlacedMask placed, int piece) {
  for (int x = 0; x < kCubeSide; ++x) {
    for (int z = 0; z < kCubeSide; ++z) {
      if (grid.cells[x][0][z] == piece) return 1;
      for (int y = 1; y < kCubeSide; ++y) {
        if (grid.cells[x][y][z] == piece && isPlaced(grid, placed, x, y - 1, z)) return 1;
      }
    }
  }
  return 0;
}

CubeGrid standOnTable(const CubeGrid& grid, UpDirection up) {
  // Quarter or half turns taking the up direction to +y; a falling coordinate c becomes the cell
  // index 2 - c.
  CubeGrid standing;
  for (int x = 0; x < kCubeSide; ++x) {
    for (int y = 0; y < kCubeSide; ++y) {
      for (int z = 0; z < kCubeSide; ++z) {
        int to[3] = {x, y, z};  // {2, 1}: (x, z, -y); {0, 1}: (-y, x, z); {1, -1}: (x, -y, -z)
        if (up.axis == 2) to[1] = up.sign > 0 ? z : 2 - z, to[2] = up.sign > 0 ? 2 - y : y;
        if (up.axis == 0) to[1] = up.sign > 0 ? x : 2 - x, to[0] = up.sign > 0 ? 2 - y : y;
        if (up.axis == 1 && up.sign < 0) to[1] = 2 - y, to[2] = 2 - z;
        standing.cells[to[0]][to[1]][to[2]] = grid.cells[x][y][z];
      }
    }
  }
  return standing;
}

AssemblyPlan planAssembly(const CubeGrid& grid) {
  AssemblyPlan plan;
  for (const UpDirection& up : kUpChoices) {
    CubeGrid standing = standOnTable(grid, up);
    plan.up = up;
    if (completeOrder(standing, bottomFirstOrder(standing), 0, 0, &plan)) {
      plan.lowerable = 1;
      return plan;
    }
  }
  plan.up = kUpChoices[0];
  plan.order = bottomFirstOrder(grid);
  plan.lowerable = 0;
  return plan;
}
