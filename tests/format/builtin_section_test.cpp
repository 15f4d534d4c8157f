// The built-in run's section, read from the golden section a real run wrote, and a table of
// damaged ones, each refused at its line with its message. Lines of the golden section: 1 banner,
// 3-8 piece list, 11-16 orientation counts, 18 and 22 the solution lines with their grids below,
// 27 summary, 28 totals.
#include "format/builtin_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/format/section_fixtures.h"
#include "tests/test_support.h"

namespace korvandel::format {

namespace {

// Reads the golden section of the built-in run and checks its counts, line numbers and some cells,
// then damages a fresh copy of its lines for each entry of a table and checks the refusal.
// goldenLines supplies both tests, which join the lines again for readBuiltInSection. The edits
// address lines by fixed index from 0 while the expected lines count from 1, so the table depends
// on the golden file's exact layout.
std::vector<std::string> goldenLines() {
  return test_support::linesOf(
      test_support::readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / "section.txt"));
}

// The piece in board cell (X, Y, Z), each 1..3, of a solution.
int pieceAt(const BuiltInGrid& grid, int x, int y, int z) {
  // X runs fastest, then Y, then Z: (1, 3, 3) is index 0 + 6 + 18 = 24, and (3, 3, 3) is the last,
  // 26.
  return grid[static_cast<size_t>((x - 1) + 3 * (y - 1) + 9 * (z - 1))];
}

TEST(BuiltInSection, ReadsTheGoldenSection) {
  BuiltInSection section;
  io::FileError error;
  ASSERT_TRUE(readBuiltInSection(joined(goldenLines()), 1, &section, &error)) << error.message;
  // Fatal on a mismatch, because solutions[0] and solutions[1] are indexed below.
  ASSERT_EQ(section.solutions.size(), 2u);
  EXPECT_EQ(section.solution_lines, (std::vector<int>{18, 22}));
  EXPECT_EQ(section.banner_line, 1);
  EXPECT_EQ(section.duplicates, 46);
  EXPECT_EQ(section.permutations, 83334);
  EXPECT_EQ(section.tiles_attempted, 1335360);
  EXPECT_EQ(section.tiles_succeeded, 49028);
  // The corners of " 5 5 3    5 3 3    1 1 2" / ... / " 4 4 4    4 0 2    0 0 2": slices Z = 3,
  // 2, 1 left to right, the row of Y = 3 on top.
  const BuiltInGrid& first = section.solutions[0];
  // X = 1 in the top row of the leftmost slice is the row's first digit, 5. The next check takes
  // the same row's last digit, 2, for X = 3 in slice Z = 1. Together with the corners of the
  // bottom row they would catch a reader that flips an axis.
  EXPECT_EQ(pieceAt(first, 1, 3, 3), 5);
  EXPECT_EQ(pieceAt(first, 3, 3, 1), 2);
  EXPECT_EQ(pieceAt(first, 1, 1, 3), 4);
  EXPECT_EQ(pieceAt(first, 1, 1, 1), 0);
  EXPECT_EQ(pieceAt(first, 2, 2, 2), 0);
  EXPECT_EQ(pieceAt(section.solutions[1], 2, 3, 3), 1);
  ASSERT_EQ(builtInPieces().size(), 6u);
  // The single quotes belong to the label itself.
  EXPECT_EQ(builtInPieces()[3].label, "'twist-right'");
  EXPECT_EQ(builtInPieces()[3].shape.size(), 4u);
}

struct Damage {
  const char* name;
  // Changes the lines in place and may add or remove some; the line expected below is counted
  // after the edit.
  std::function<void(std::vector<std::string>&)> edit;  // lines indexed from 0
  int line;
  const char* message;
};

// Pieces 3 'twist-right' and 5 'twist-left' are mirror images: traded in the grid of solution 1,
// every count and connection still holds.
void tradeMirrorPair(std::vector<std::string>& lines) {
  for (int r = 18; r < 21; ++r) {
    for (char& c : lines[static_cast<size_t>(r)]) {
      // Both directions are settled in one step per character; replacing all 3s first and all 5s
      // after would turn the new 5s back into 3s.
      if (c == '3' || c == '5') c = c == '3' ? '5' : '3';
    }
  }
}

const Damage kDamages[] = {
    {"a banner not the run's", [](auto& l) { l[0] += "!"; }, 1,
     "expected 'Korvandel Cube Solver - every assembly of the 3x3x3 cube from its six pieces'"},
    {"no empty line after the banner", [](auto& l) { l[1] += 'x'; }, 2,
     "an empty line belongs here"},
    {"a piece list line garbled",
     [](auto& l) { l[4] = "Piece  2 has five cubes, labeled 'T-bump'"; }, 5,
     "expected 'Piece  2 has 5 cubes, labeled 'T-bump''"},
    {"a cube count not the piece's",
     [](auto& l) { l[7] = "Piece  5 has 5 cubes, labeled 'twist-left'"; }, 8,
     "expected 'Piece  5 has 4 cubes, labeled 'twist-left''"},
    {"an orientation line garbled", [](auto& l) { l[12] = "Piece  2 has 24 unique orientations"; },
     13, "expected 'Piece  2 has 24 unique rotational orientations'"},
    {"an orientation count not the piece's",
     [](auto& l) { l[12] = "Piece  2 has 12 unique rotational orientations"; }, 13,
     "expected 'Piece  2 has 24 unique rotational orientations'"},
    {"a solution numbered out of turn", [](auto& l) { l[21] = "Solution 3"; }, 22,
     "expected 'Solution 2'"},
    {"a grid row too short", [](auto& l) { l[18] = " 5 5 3    5 3 3    1 1 2"; }, 19,
     "solution 1: expected ' 5 5 3    5 3 3    1 1 2  '"},
    {"a grid row too long", [](auto& l) { l[23] += " "; }, 24,
     "solution 2: expected ' 5 1 4    3 0 0    3 2 2  '"},
    {"a digit outside the pieces", [](auto& l) { l[18][1] = '7'; }, 19,
     "solution 1: no piece number 0 to 5 in column 2"},
    {"a letter in a cell", [](auto& l) { l[24][23] = 'A'; }, 25,
     "solution 2: no piece number 0 to 5 in column 24"},
    {"a mark in the wall's column", [](auto& l) { l[19][7] = 'x'; }, 20,
     "solution 1: expected ' 1 5 3    1 0 0    1 2 2  '"},
    {"a piece with too many cells", [](auto& l) { l[18][1] = '3'; }, 18,
     "solution 1: piece 3 covers 5 cells, but 'twist-right' has 4 cubes"},
    {"two pieces trading cells",
     [](auto& l) {
       // Piece 3 gives up its cell (3, 3, 3) to piece 4 and takes (1, 1, 3) from it. Both still
       // have four cells, so the count check passes and the connection check must find the stray
       // one.
       l[18][5] = '4';
       l[20][1] = '3';
     },
     18, "solution 1: the cells of piece 3 are not face-connected"},
    {"the mirror pair traded", tradeMirrorPair, 18,
     "solution 1: the cells of piece 3 are not 'twist-right' turned"},
    {"a summary that disagrees with the grids",
     [](auto& l) {
       // The rest of the line keeps its form, so that the number 3 against two grids is what gets
       // refused.
       l[26] =
           "All permutations exhausted, 3 unique solutions found, 46 duplicate rotations discarded";
     },
     27, "the summary gives 3 solutions, the section shows 2"},
    {"a summary garbled", [](auto& l) { l[26] = "All permutations exhausted"; }, 27,
     "expected 'All permutations exhausted, S unique solutions found, D duplicate rotations "
     "discarded'"},
    {"totals garbled", [](auto& l) { l[27] = "Total permutations = 83334"; }, 28,
     "expected 'Total permutations = P, tiles attempted = A, tiles succeeded = S'"},
    {"counts traded between two pieces",
     [](auto& l) {
       l[2] = "Piece  0 has 4 cubes, labeled 'Z-twisted'";
       l[5] = "Piece  3 has 5 cubes, labeled 'twist-right'";
     },
     3, "expected 'Piece  0 has 5 cubes, labeled 'Z-twisted''"},
    {"a control character in a blank column", [](auto& l) { l[20][8] = '\t'; }, 21,
     "solution 1: expected ' 4 4 4    4 0 2    0 0 2  '"},
    {"grid rows missing before the summary",
     [](auto& l) { l.erase(l.begin() + 22, l.begin() + 25); }, 23,
     "solution 2: no piece number 0 to 5 in column 2"},
    {"a line after the totals", [](auto& l) { l.push_back("garbage"); }, 29,
     "a line after the section's closing line"},
    {"an empty line after the totals", [](auto& l) { l.push_back(""); }, 29,
     "a line after the section's closing line"},
};

TEST(BuiltInSection, RefusesADamagedSectionAtItsLine) {
  const std::vector<std::string> good = goldenLines();
  // The edits index lines without checking a bound; this stops the test before they could reach
  // past the end of a shorter golden file.
  ASSERT_EQ(good.size(), 28u);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    // A fresh copy for each entry, so that no damage carries over to the next.
    std::vector<std::string> lines = good;
    d.edit(lines);
    BuiltInSection section;
    io::FileError error;
    ASSERT_FALSE(readBuiltInSection(joined(lines), 1, &section, &error));
    EXPECT_EQ(error.line, d.line);
    // The whole message is compared, so a change of its wording must be made in the table too.
    EXPECT_EQ(error.message, d.message);
  }
}

}  // namespace

}  // namespace korvandel::format
