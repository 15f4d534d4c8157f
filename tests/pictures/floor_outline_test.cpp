// The floor's outline: its loops, filled with the nonzero rule, cover exactly the footprint. The
// shoelace areas of the loops add up to the number of covered cells, every loop going round its
// cells the same way, so a hole's loop subtracts; and a loop keeps only the corners where it turns.
#include "pictures/floor_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvandel::pictures {

namespace {

// Twice the loop's signed area.
int doubledArea(const FloorLoop& loop) {
  int area = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const FloorPoint& p = loop[i];
    const FloorPoint& q = loop[(i + 1) % loop.size()];
    area += p[0] * q[1] - q[0] * p[1];
  }
  return area;
}

TEST(FloorOutline, theLoopsEncloseTheFootprintWithTheirTurnsAlone) {
  const struct {
    const char* name;
    std::vector<std::string> rows;  // z from 0 down, x to the right
    int loops, corners;
  } kCases[] = {
      {"nothing", {"..", ".."}, 0, 0},         {"one cell", {"#"}, 1, 4},
      {"rectangle", {"###", "###"}, 1, 4},     {"L", {"#.", "##"}, 1, 6},
      {"ring", {"###", "#.#", "###"}, 2, 8},   {"cells touching at a corner", {"#.", ".#"}, 2, 8},
      {"cross", {".#.", "###", ".#."}, 1, 12},
  };
  for (const auto& c : kCases) {
    const int depth = static_cast<int>(c.rows.size()), width = static_cast<int>(c.rows[0].size());
    std::vector<char> footprint(static_cast<size_t>(width) * depth, 0);
    int cells = 0;
    for (int z = 0; z < depth; ++z) {
      for (int x = 0; x < width; ++x) {
        footprint[x + width * z] = c.rows[z][x] == '#';
        cells += c.rows[z][x] == '#';
      }
    }
    const std::vector<FloorLoop> loops = floorLoops(footprint, width, depth);
    EXPECT_EQ(static_cast<int>(loops.size()), c.loops) << c.name;
    int corners = 0, area = 0;
    for (const FloorLoop& loop : loops) {
      corners += static_cast<int>(loop.size());
      area += doubledArea(loop);
    }
    EXPECT_EQ(corners, c.corners) << c.name;
    EXPECT_EQ(area, 2 * cells) << c.name;
  }
}

// The footprint of a standing grid: the columns holding a copy in any layer.
TEST(FloorOutline, theFootprintIsTheColumnsHoldingACopy) {
  CopyGrid grid = {{2, 2, 2}, std::vector<int>(8, kNoCopy)};
  grid.copies[grid.box.indexOf({1, 1, 0})] = 0;  // up in the air over column (1, 0)
  grid.copies[grid.box.indexOf({0, 0, 1})] = 3;
  EXPECT_EQ(footprintOf(grid), (std::vector<char>{0, 1, 1, 0}));
}

}  // namespace

}  // namespace korvandel::pictures
