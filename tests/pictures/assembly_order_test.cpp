// The assembly order, checked step by step in the puzzle's own coordinates by a rule written here
// independently of the planner: nothing placed lies above a cube of the new piece along the up
// direction, and some cube of it stands on the table or on a placed piece.
#include "pictures/assembly_order.h"

#include <gtest/gtest.h>

#include "disassembly/disassembly.h"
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

ApartMove move(std::vector<int> copies, int axis, int sign, int steps) {
  return {std::move(copies), axis, sign, steps};
}

constexpr int kOut = ApartMove::kRemoval;

// The page's script finds each step's moves without the tree: the moves run in separations, each
// ending with its removing move, and a separation is undone, the last move first, at the step of
// the last placed of the copies its removal takes out. The build must agree.
std::vector<std::vector<int>> stepMovesFromRuns(const std::vector<ApartMove>& moves,
                                                const std::vector<int>& order) {
  std::vector<std::vector<int>> steps(order.size());
  std::vector<int> run;
  for (size_t m = 0; m < moves.size(); ++m) {
    run.push_back(static_cast<int>(m));
    if (moves[m].steps != kOut) continue;
    size_t last = 0;
    for (int copy : moves[m].copies) {
      last = std::max<size_t>(last, std::find(order.begin(), order.end(), copy) - order.begin());
    }
    steps[last].insert(steps[last].end(), run.rbegin(), run.rend());
    run.clear();
  }
  for (std::vector<int>& step : steps) std::sort(step.rbegin(), step.rend());
  return steps;
}

// The build follows the disassembly's tree: the part left, then the part removed, then the
// separation's moves undone, the removing one first. The lock's bar goes out first, then the
// cube moves and the case goes off the cube; so the cube is placed, the case comes back over
// it, the cube moves back, and the bar comes in. A group removed and taken apart later is put
// together before it goes in, its moves with its last piece; pieces that stay together are
// placed in the order given.
TEST(BuildFromDisassembly, partLeftThenPartRemovedThenTheSeparationUndone) {
  const struct {
    const char* name;
    std::vector<ApartMove> moves;
    std::vector<int> given;  // the order for pieces that stay together
    std::vector<int> order;
    std::vector<std::vector<int>> step_moves;
  } kCases[] = {
      {"the lock",
       {move({1}, 0, -1, kOut), move({2}, 1, 1, 1), move({0}, 0, 1, kOut)},
       {0, 1, 2},
       {2, 0, 1},
       {{}, {2, 1}, {0}}},
      {"a group taken out, then apart",
       {move({2, 3}, 0, 1, kOut), move({1}, 1, 1, kOut), move({3}, 2, 1, 1), move({3}, 2, 1, kOut)},
       {0, 1, 2, 3},
       {0, 1, 2, 3},
       {{}, {1}, {}, {3, 2, 0}}},
      {"three that stay together, then one by one",
       {move({0}, 0, -1, 1), move({4}, 2, -1, kOut), move({3}, 1, 1, kOut)},
       {2, 0, 1, 3, 4},
       {2, 0, 1, 3, 4},
       {{}, {}, {}, {2}, {1, 0}}},
  };
  for (const auto& c : kCases) {
    ApartBuild build;
    ASSERT_EQ(buildFromDisassembly(c.moves, c.given, static_cast<int>(c.given.size()), &build), 1)
        << c.name;
    EXPECT_EQ(build.order, c.order) << c.name;
    EXPECT_EQ(build.step_moves, c.step_moves) << c.name;
    EXPECT_EQ(stepMovesFromRuns(c.moves, build.order), c.step_moves) << c.name;
  }
}

// Moves that do not take the copies apart part by part are refused, and the plan is then the
// lowering one.
TEST(BuildFromDisassembly, movesThatDoNotTakeThePartsApartAreRefused) {
  const struct {
    const char* name;
    std::vector<ApartMove> moves;
  } kCases[] = {
      {"a copy the assembly does not hold", {move({3}, 0, 1, kOut), move({1}, 0, 1, kOut)}},
      {"no removing move", {move({0}, 0, 1, 1)}},
      {"the whole part removed", {move({0, 1, 2}, 0, 1, kOut)}},
      {"moves left over", {move({0}, 0, 1, kOut), move({1}, 0, 1, kOut), move({1}, 1, 1, 1)}},
      {"a move across two parts", {move({0}, 0, 1, kOut), move({0, 1}, 1, 1, kOut)}},
      {"no copy", {move({}, 0, 1, kOut)}},
  };
  const CopyGrid grid = gridOf({3, 1, 1}, {"012"});
  for (const auto& c : kCases) {
    ApartBuild build;
    EXPECT_EQ(buildFromDisassembly(c.moves, {0, 1, 2}, 3, &build), 0) << c.name;
    EXPECT_TRUE(build.order.empty()) << c.name;
    const AssemblyApart apart = {AssemblyApart::Outcome::kComesApart, "1", c.moves, ""};
    const AssemblyPlan plan = planBuild(grid, 3, &apart);
    EXPECT_EQ(plan.from_apart, 0) << c.name;
    EXPECT_EQ(plan.order, planAssembly(grid, 3).order) << c.name;
  }
}

// Without moves an assembly is planned as it is lowered in, exactly; with them it stands on the
// side out of which most parts come upwards.
TEST(BuildFromDisassembly, onlyAnAssemblyThatComesApartByMovesIsBuiltFromThem) {
  const CopyGrid grid = gridOf({2, 2, 1}, {"00", "12"});
  const AssemblyPlan lowered = planAssembly(grid, 3);
  const AssemblyApart none[] = {
      {AssemblyApart::Outcome::kDoesNotComeApart, "", {}, ""},
      {AssemblyApart::Outcome::kNotDecided, "", {}, "the limit of 1000000 states was reached"},
      {AssemblyApart::Outcome::kComesApart, "0", {}, ""},
  };
  for (const AssemblyApart& apart : none) {
    for (const AssemblyPlan& plan : {planBuild(grid, 3, &apart), planBuild(grid, 3, nullptr)}) {
      EXPECT_EQ(plan.from_apart, 0);
      EXPECT_EQ(plan.up_choice, lowered.up_choice);
      EXPECT_EQ(plan.order, lowered.order);
      EXPECT_EQ(plan.used, lowered.used);
      EXPECT_EQ(plan.lowerable, lowered.lowerable);
    }
  }
  // Copy 0 lies on 1 and 2: it comes out +y, then 2 goes out -x, twice out along x against once y.
  const AssemblyApart apart = {
      AssemblyApart::Outcome::kComesApart, "1", {move({0}, 0, 1, kOut), move({2}, 0, 1, kOut)}, ""};
  const AssemblyPlan plan = planBuild(grid, 3, &apart);
  EXPECT_EQ(plan.from_apart, 1);
  EXPECT_EQ(plan.order, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(kUpChoices[plan.up_choice].axis, 0);
  EXPECT_EQ(kUpChoices[plan.up_choice].sign, 1);
}

// The disassembly of each real assembly, played backwards as the build says: each step's copy
// is placed where the disassembly left it, clear of the copies placed, and each move undone slides
// its copies unit by unit past no placed cube; at the end every copy is in its place, as
// offsetsAfterSteps says after each step.
void expectBuildReplaysClear(const CopyGrid& grid, int copies, const std::vector<ApartMove>& moves,
                             const AssemblyPlan& plan, const std::string& name) {
  ASSERT_EQ(plan.from_apart, 1) << name;
  std::vector<std::vector<Cell>> cells(copies);
  for (int i = 0; i < grid.box.volume(); ++i) {
    if (grid.copies[i] != kNoCopy) cells[grid.copies[i]].push_back(grid.box.cellAt(i));
  }
  std::vector<Cell> at(copies, Cell{0, 0, 0});
  const int sides[3] = {grid.box.x, grid.box.y, grid.box.z};
  auto step = [](const ApartMove& m, int sides_along) {
    return m.steps == kOut ? sides_along + 1 : m.steps;
  };
  auto slide = [&at](int copy, int axis, int by) {
    (axis == 0 ? at[copy].x : axis == 1 ? at[copy].y : at[copy].z) += by;
  };
  for (const ApartMove& m : moves) {
    for (int copy : m.copies) slide(copy, m.axis, m.sign * step(m, sides[m.axis]));
  }
  std::vector<char> placed(copies, 0);
  auto clash = [&]() {
    std::vector<Cell> seen;
    for (int copy = 0; copy < copies; ++copy) {
      if (!placed[copy]) continue;
      for (const Cell& c : cells[copy]) {
        const Cell moved = {c.x + at[copy].x, c.y + at[copy].y, c.z + at[copy].z};
        if (std::find(seen.begin(), seen.end(), moved) != seen.end()) return 1;
        seen.push_back(moved);
      }
    }
    return 0;
  };
  for (int k = 0; k < plan.used; ++k) {
    placed[plan.order[k]] = 1;
    ASSERT_EQ(clash(), 0) << name << ": copy " << plan.order[k] << " placed on another";
    for (int index : plan.step_moves[k]) {
      const ApartMove& m = moves[index];
      for (int unit = 0; unit < step(m, sides[m.axis]); ++unit) {
        for (int copy : m.copies) {
          ASSERT_TRUE(placed[copy]) << name << ": move " << index << " of a copy not placed";
          slide(copy, m.axis, -m.sign);
        }
        ASSERT_EQ(clash(), 0) << name << ": move " << index << " undone runs into a piece";
      }
    }
    const std::vector<Cell> expected =
        offsetsAfterSteps(moves, plan.step_moves, grid.box, copies, k + 1);
    for (int copy = 0; copy < copies; ++copy) {
      if (placed[copy]) {
        EXPECT_EQ(at[copy], expected[copy]) << name << ": copy " << copy;
      }
    }
  }
  for (int copy = 0; copy < copies; ++copy) EXPECT_EQ(at[copy], (Cell{0, 0, 0})) << name;
}

// The disassembly library's moves for a grid, with its copies as the pieces, in the grid's axes.
std::vector<ApartMove> takenApart(const CopyGrid& grid, int copies) {
  std::vector<disassembly::DisassemblyPiece> pieces(copies);
  for (int i = 0; i < grid.box.volume(); ++i) {
    if (grid.copies[i] != kNoCopy) pieces[grid.copies[i]].cells.push_back(grid.box.cellAt(i));
  }
  const disassembly::Disassembly apart = disassembly::disassemble(pieces);
  EXPECT_EQ(apart.outcome, disassembly::Disassembly::Outcome::kComesApart);
  std::vector<ApartMove> moves;
  for (const disassembly::Move& m : apart.moves) {
    const Cell unit = disassembly::unitStep(m.direction);
    const int axis = unit.x != 0 ? 0 : unit.y != 0 ? 1 : 2;
    moves.push_back({m.pieces, axis, unit.x + unit.y + unit.z, m.removes ? kOut : m.steps});
  }
  return moves;
}

TEST(BuildFromDisassembly, theBuildOfRealDisassembliesReplaysWithoutACollision) {
  const struct {
    const char* name;
    std::string text;
  } kSections[] = {{"golden", goldenSection()},
                   {"corner", cornerPuzzleSection()},
                   {"lock", lockPuzzleSection()}};
  int moves_in_all = 0;
  for (const auto& c : kSections) {
    Section section;
    io::FileError error;
    ASSERT_EQ(parseSolutionText(c.text, &section, &error), 1) << c.name;
    for (int a = 0; a < section.assemblyCount(); ++a) {
      const CopyGrid grid = {section.box, assemblyGrid(section, a)};
      AssemblyApart apart = {AssemblyApart::Outcome::kComesApart, "1", {}, ""};
      apart.moves = takenApart(grid, section.copyCount());
      moves_in_all += static_cast<int>(apart.moves.size());
      const AssemblyPlan plan = planBuild(grid, section.copyCount(), &apart);
      const std::string name = std::string(c.name) + " " + std::to_string(a + 1);
      expectBuildReplaysClear(grid, section.copyCount(), apart.moves, plan, name);
      EXPECT_EQ(
          stepMovesFromRuns(apart.moves, {plan.order.begin(), plan.order.begin() + plan.used}),
          plan.step_moves)
          << name;
    }
  }
  EXPECT_GT(moves_in_all, 10);
}

}  // namespace

}  // namespace korvandel::pictures
