// The assembly order, checked step by step in the puzzle's own coordinates by a rule written here
// independently of the planner: nothing placed lies above a cube of the new piece along the up
// direction, and some cube of it stands on the table or on a placed piece.
#include "pictures/assembly_order.h"

#include <gtest/gtest.h>

#include "pictures/solution_file.h"
#include "tests/pictures/golden_section.h"

namespace korvandel::pictures {

namespace {

int coordinate(Cell c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

// Height of a cell along the up direction, 0 on the table.
int heightOf(const Box& box, Cell c, UpDirection up) {
  const int sides[3] = {box.x, box.y, box.z};
  return up.sign > 0 ? coordinate(c, up.axis) : sides[up.axis] - 1 - coordinate(c, up.axis);
}

struct StepCheck {
  int lowerable;
  int supported;
};

StepCheck checkStep(const CopyGrid& g, UpDirection up, const std::vector<char>& placed, int copy) {
  StepCheck check = {1, 0};
  for (int i = 0; i < g.box.volume(); ++i) {
    const Cell cell = g.box.cellAt(i);
    if (g.copies[i] != copy) continue;
    if (heightOf(g.box, cell, up) == 0) check.supported = 1;
    for (int j = 0; j < g.box.volume(); ++j) {
      const Cell other = g.box.cellAt(j);
      int same_column = 1;
      for (int axis = 0; axis < 3; ++axis) {
        if (axis != up.axis && coordinate(other, axis) != coordinate(cell, axis)) same_column = 0;
      }
      if (!same_column || g.copies[j] == kNoCopy || !placed[g.copies[j]]) continue;
      if (heightOf(g.box, other, up) > heightOf(g.box, cell, up)) check.lowerable = 0;
      if (heightOf(g.box, other, up) == heightOf(g.box, cell, up) - 1) check.supported = 1;
    }
  }
  return check;
}

void expectEveryStepLowersAndRests(const CopyGrid& grid, int copies, const char* name) {
  AssemblyPlan plan = planAssembly(grid, copies);
  ASSERT_EQ(plan.lowerable, 1) << name;
  ASSERT_EQ(plan.order.size(), static_cast<size_t>(copies)) << name;
  UpDirection up = kUpChoices[plan.up_choice];
  std::vector<char> placed(copies, 0);
  for (int copy : plan.order) {
    ASSERT_GE(copy, 0) << name;
    ASSERT_LT(copy, copies) << name;
    ASSERT_FALSE(placed[copy]) << name << ": copy " << copy << " placed twice";
    StepCheck check = checkStep(grid, up, placed, copy);
    EXPECT_EQ(check.lowerable, 1) << name << ": copy " << copy;
    EXPECT_EQ(check.supported, 1) << name << ": copy " << copy;
    placed[copy] = 1;
  }
}

TEST(AssemblyOrder, everyStepOfTheRealSolutionsCanBeLoweredAndRests) {
  Section section;
  io::FileError error;
  ASSERT_EQ(parseSolutionText(goldenSection(), &section, &error), 1);
  ASSERT_EQ(section.assemblyCount(), 2);
  for (int a = 0; a < 2; ++a) {
    expectEveryStepLowersAndRests({section.box, assemblyGrid(section, a)}, 6, "golden");
  }
}

// A grid from rows of digits (copy numbers, '.' for no cell): rows[y][z * X + x], y = 0 on top.
CopyGrid gridOf(Box box, const std::vector<std::string>& rows) {
  CopyGrid grid = {box, std::vector<int>(box.volume(), kNoCopy)};
  for (int y = 0; y < box.y; ++y) {
    for (int z = 0; z < box.z; ++z) {
      for (int x = 0; x < box.x; ++x) {
        char c = rows[box.y - 1 - y][z * box.x + x];
        if (c != '.') grid.copies[box.indexOf({x, y, z})] = c - '0';
      }
    }
  }
  return grid;
}

// Hollows and overhangs: a bridge over a gap must wait for both its piers, and a piece over a hole
// rests on its other cubes.
TEST(AssemblyOrder, targetsWithHolesAndBridges) {
  const struct {
    const char* name;
    Box box;
    std::vector<std::string> rows;  // top row first
  } kCases[] = {
      {"a bridge on two piers", {3, 2, 1}, {"000", "1.2"}},
      {"a cap over a hole", {2, 2, 2}, {"0000", "12.3"}},
      {"a tower of copies", {1, 4, 1}, {"3", "2", "1", "0"}},
  };
  for (const auto& c : kCases) {
    CopyGrid grid = gridOf(c.box, c.rows);
    int copies = 0;
    for (int copy : grid.copies) copies = std::max(copies, copy + 1);
    expectEveryStepLowersAndRests(grid, copies, c.name);
    EXPECT_EQ(planAssembly(grid, copies).up_choice, 0) << c.name << ": y up works";
  }
}

// Copy 0 is a C around a cube of copy 1 in every direction: whichever side the puzzle stands on,
// one of the two has a cube of the other above it, so no lowering order exists.
TEST(AssemblyOrder, interlockedPiecesFallBackToBottomFirst) {
  CopyGrid grid = {{3, 3, 3}, std::vector<int>(27)};
  for (int i = 0; i < 27; ++i) {
    Cell c = grid.box.cellAt(i);
    grid.copies[i] = 2 + (c.x * 9 + c.y * 3 + c.z) % 4;
  }
  // Copy 1 at the centre, copy 0 on the six cells beside it: each axis passes 0, 1, 0.
  grid.copies[grid.box.indexOf({1, 1, 1})] = 1;
  const Cell around[6] = {{0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {1, 1, 2}};
  for (const Cell& c : around) grid.copies[grid.box.indexOf(c)] = 0;
  AssemblyPlan plan = planAssembly(grid, 6);
  EXPECT_EQ(plan.lowerable, 0);
  EXPECT_EQ(plan.up_choice, 0);
  // Lowest cubes: copies 2 to 5 reach the table, copy 0 too (cell (1, 0, 1)); copy 1 is at y 1.
  const std::vector<int> kBottomFirst = {0, 2, 3, 4, 5, 1};
  EXPECT_EQ(plan.order, kBottomFirst);
}

// The turn that stands the puzzle on a side is a rotation: the up direction becomes +y and the
// axes stay right-handed, so the drawings never show the mirror image of the real puzzle. A box
// of three different sides shows that each side lands on the right axis.
TEST(AssemblyOrder, standingTurnsThePuzzleWithoutMirroring) {
  const Box box = {2, 3, 4};
  CopyGrid grid = {box, std::vector<int>(box.volume())};
  for (int i = 0; i < box.volume(); ++i) grid.copies[i] = i;
  for (const UpDirection& up : kUpChoices) {
    CopyGrid standing = standOnTable(grid, up);
    const int sides[3] = {box.x, box.y, box.z};
    EXPECT_EQ(standing.box.y, sides[up.axis]);
    std::vector<Cell> where(box.volume());
    for (int i = 0; i < box.volume(); ++i) where[standing.copies[i]] = standing.box.cellAt(i);
    // Images of the unit steps from the cell (0, 0, 0).
    int e[3][3];
    const Cell origin = where[box.indexOf({0, 0, 0})];
    const Cell steps[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
      Cell to = where[box.indexOf(steps[axis])];
      e[axis][0] = to.x - origin.x, e[axis][1] = to.y - origin.y, e[axis][2] = to.z - origin.z;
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

}  // namespace korvandel::pictures
