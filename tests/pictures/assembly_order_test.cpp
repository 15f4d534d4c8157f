// The assembly order, checked step by step in the cube's own coordinates by a rule written here
// independently of the planner: nothing placed lies above a cube of the new piece along the up
// direction, and some cube of it stands on the table or on a placed piece.
#include "pictures/assembly_order.h"

#include <gtest/gtest.h>

#include "pictures/solution_file.h"
#include "tests/pictures/golden_section.h"

namespace {

// Height of a cell along the up direction, 0 on the table.
int heightOf(const int cell[3], UpDirection up) {
  return up.sign > 0 ? cell[up.axis] : 2 - cell[up.axis];
}

struct StepCheck {
  int lowerable;
  int supported;
};

StepCheck checkStep(const CubeGrid& grid, UpDirection up, const bool placed[6], int piece) {
  StepCheck check = {1, 0};
  for (int i = 0; i < 27; ++i) {
    const int cell[3] = {i / 9, i / 3 % 3, i % 3};
    if (grid.cells[cell[0]][cell[1]][cell[2]] != piece) continue;
    if (heightOf(cell, up) == 0) check.supported = 1;
    for (int j = 0; j < 27; ++j) {
      const int other[3] = {j / 9, j / 3 % 3, j % 3};
      int same_column = 1;
      for (int axis = 0; axis < 3; ++axis) {
        if (axis != up.axis && other[axis] != cell[axis]) same_column = 0;
      }
      if (!same_column || !placed[grid.cells[other[0]][other[1]][other[2]]]) continue;
      if (heightOf(other, up) > heightOf(cell, up)) check.lowerable = 0;
      if (heightOf(other, up) == heightOf(cell, up) - 1) check.supported = 1;
    }
  }
  return check;
}

TEST(AssemblyOrder, everyStepOfTheRealSolutionsCanBeLoweredAndRests) {
  SolutionSection section;
  ParseError error;
  ASSERT_EQ(parseSolutionText(goldenSection(), &section, &error), 1);
  ASSERT_EQ(section.solutions.size(), 2u);
  for (const CubeGrid& grid : section.solutions) {
    AssemblyPlan plan = planAssembly(grid);
    ASSERT_EQ(plan.lowerable, 1);
    bool placed[6] = {};
    for (int piece : plan.order) {
      ASSERT_GE(piece, 0);
      ASSERT_LT(piece, 6);
      ASSERT_FALSE(placed[piece]) << "piece " << piece << " placed twice";
      StepCheck check = checkStep(grid, plan.up, placed, piece);
      EXPECT_EQ(check.lowerable, 1) << "piece " << piece;
      EXPECT_EQ(check.supported, 1) << "piece " << piece;
      placed[piece] = true;
    }
  }
}

// Piece 0 is a C around a cube of piece 1 in every direction: whichever face the cube stands on,
// one of the two has a cube of the other above it, so no lowering order exists.
TEST(AssemblyOrder, interlockedPiecesFallBackToBottomFirst) {
  CubeGrid grid;
  for (int i = 0; i < 27; ++i) grid.cells[i / 9][i / 3 % 3][i % 3] = static_cast<int8_t>(2 + i % 4);
  // Piece 1 at the centre, piece 0 on the six cells beside it: each axis passes 0, 1, 0.
  grid.cells[1][1][1] = 1;
  const int around[6][3] = {{0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {1, 1, 2}};
  for (const auto& c : around) grid.cells[c[0]][c[1]][c[2]] = 0;
  AssemblyPlan plan = planAssembly(grid);
  EXPECT_EQ(plan.lowerable, 0);
  EXPECT_EQ(plan.up.axis, 1);
  EXPECT_EQ(plan.up.sign, 1);
  // Lowest cubes: pieces 2 to 5 reach the table, piece 0 too (cell (1, 0, 1)); piece 1 is at y 1.
  const std::array<int, 6> kBottomFirst = {0, 2, 3, 4, 5, 1};
  EXPECT_EQ(plan.order, kBottomFirst);
}

// The turn that stands the cube on a face is a rotation: the up direction becomes +y and the
// axes stay right-handed, so the drawings never show the mirror image of the real cube.
TEST(AssemblyOrder, standingTheCubeTurnsItWithoutMirroring) {
  CubeGrid grid;
  for (int i = 0; i < 27; ++i) grid.cells[i / 9][i / 3 % 3][i % 3] = static_cast<int8_t>(i);
  for (const UpDirection& up : kUpChoices) {
    CubeGrid standing = standOnTable(grid, up);
    int where[27][3];
    for (int i = 0; i < 27; ++i) {
      int label = standing.cells[i / 9][i / 3 % 3][i % 3];
      where[label][0] = i / 9, where[label][1] = i / 3 % 3, where[label][2] = i % 3;
    }
    // Images of the unit steps from the cell (0, 0, 0), which has label 0; label = 9x + 3y + z.
    int e[3][3];
    for (int axis = 0; axis < 3; ++axis) {
      int label = axis == 0 ? 9 : axis == 1 ? 3 : 1;
      for (int k = 0; k < 3; ++k) e[axis][k] = where[label][k] - where[0][k];
    }
    const int cross[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1],
                          e[0][2] * e[1][0] - e[0][0] * e[1][2],
                          e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(cross[k], e[2][k]) << "up axis " << up.axis << " sign " << up.sign;
    EXPECT_EQ(e[up.axis][1], up.sign) << "up axis " << up.axis << " sign " << up.sign;
  }
}

}  // namespace
