// The reader of the solution file, as a table of good files and a table of bad ones, all derived
// from the section of a real run. Lines of that section: 1 banner, 3-8 piece list, 11-16
// orientation counts, 18 and 22 the solution headers with their grids below, 27 summary, 28 totals.
#include "pictures/solution_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/pictures/golden_section.h"

namespace {

// Cell of the grid by the text grid's 1-based coordinates.
int cellAt(const CubeGrid& grid, int x, int y, int z) { return grid.cells[x - 1][y - 1][z - 1]; }

std::string swapSolutions(const std::string& text) {
  std::string swapped = text;
  size_t first = swapped.find("Solution 1\n"), second = swapped.find("Solution 2\n");
  std::string grid1 = swapped.substr(first + 11, second - first - 11);
  std::string grid2 = swapped.substr(second + 11, grid1.size());
  swapped.replace(second + 11, grid1.size(), grid1);
  swapped.replace(first + 11, grid2.size(), grid2);
  return swapped;
}

// Pieces 3 'twist-right' and 5 'twist-left' are mirror images: traded in the grids of solution 1
// (lines 19 to 21), every count and connection still holds.
std::string withMirrorPairTraded(const std::string& text) {
  std::string traded = text;
  for (size_t at = traded.find("Solution 1\n") + 11; traded[at] != 'S'; ++at) {
    if (traded[at] == '3' || traded[at] == '5') traded[at] = traded[at] == '3' ? '5' : '3';
  }
  return traded;
}

std::string withCrlf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

TEST(SolutionFile, readsTheGoldenSection) {
  SolutionSection section;
  ParseError error;
  ASSERT_EQ(parseSolutionText(goldenSection(), &section, &error), 1) << error.message;
  EXPECT_EQ(section.banner_line, 1);
  ASSERT_EQ(section.solutions.size(), 2u);
  const int counts[6] = {5, 5, 5, 4, 4, 4};
  for (int piece = 0; piece < 6; ++piece)
    EXPECT_EQ(section.pieces[piece].cube_count, counts[piece]);
  EXPECT_EQ(section.pieces[0].label, "'Z-twisted'");
  EXPECT_EQ(section.pieces[4].label, "'L'");
  // The corners of " 5 5 3    5 3 3    1 1 2" / ... / " 4 4 4    4 0 2    0 0 2".
  const CubeGrid& first = section.solutions[0];
  EXPECT_EQ(cellAt(first, 1, 3, 3), 5);
  EXPECT_EQ(cellAt(first, 3, 3, 1), 2);
  EXPECT_EQ(cellAt(first, 1, 1, 3), 4);
  EXPECT_EQ(cellAt(first, 1, 1, 1), 0);
  EXPECT_EQ(cellAt(first, 2, 2, 2), 0);
  EXPECT_EQ(cellAt(section.solutions[1], 2, 3, 3), 1);
}

// Files that hold the golden section as their last complete one, possibly after another run.
TEST(SolutionFile, findsTheLastCompleteSection) {
  const std::string golden = goldenSection();
  const struct {
    const char* name;
    std::string text;
    int banner_line;
    int first_solution_x2y3z3;  // cell (2, 3, 3) of solution 1: 5 in the golden run, 1 in its 2
  } kCases[] = {
      {"golden", golden, 1, 5},
      {"CRLF line ends", withCrlf(golden), 1, 5},
      {"no line end on the last line", golden.substr(0, golden.size() - 1), 1, 5},
      {"two runs: the last one wins", swapSolutions(golden) + golden, 29, 5},
      {"two runs, grids swapped in the last", golden + swapSolutions(golden), 29, 1},
      {"a run cut short after a complete one", golden + firstLines(golden, 20), 1, 5},
      {"empty lines after the totals", golden + "\n\n", 1, 5},
  };
  for (const auto& c : kCases) {
    SolutionSection section;
    ParseError error{};
    ASSERT_EQ(parseSolutionText(c.text, &section, &error), 1)
        << c.name << ": line " << error.line << ": " << error.message;
    EXPECT_EQ(section.banner_line, c.banner_line) << c.name;
    ASSERT_EQ(section.solutions.size(), 2u) << c.name;
    EXPECT_EQ(cellAt(section.solutions[0], 2, 3, 3), c.first_solution_x2y3z3) << c.name;
  }
}

TEST(SolutionFile, badInputNamesLineAndFault) {
  const std::string golden = goldenSection();
  const struct {
    const char* name;
    std::string text;
    int line;
    std::string message;
  } kCases[] = {
      {"empty file", "", 1, "no complete section: the file is empty"},
      {"no banner", "hello\nworld\n", 1,
       "no complete section: no line starts with \"Korvandel Cube Solver\""},
      {"totals without banner", withoutLines(golden, 1, 1), 27,
       "no complete section: no \"Korvandel Cube Solver\" line before these totals"},
      {"run stopped inside a grid", firstLines(golden, 20), 20,
       "section cut short: the section starting at line 1 has no \"Total permutations\" line"},
      {"grid lines missing before the totals", withoutLines(golden, 23, 27), 23,
       "section cut short: expected grid line 1 of solution 2 before the \"Total permutations\" "
       "line"},
      {"grid line too short", withLine(golden, 19, " 5 5 3    5 3 3    1 1 2"), 19,
       "grid line 1 of solution 1 has 24 characters, expected 26"},
      {"grid line too long", withLine(golden, 24, " 5 1 4    3 0 0    3 2 2   "), 24,
       "grid line 2 of solution 2 has 27 characters, expected 26"},
      {"digit outside the pieces", withChar(golden, 19, 2, '7'), 19,
       "grid line 1 of solution 1: column 2 holds '7', expected a piece number 0 to 5"},
      {"letter in a cell", withChar(golden, 25, 24, 'A'), 25,
       "grid line 3 of solution 2: column 24 holds 'A', expected a piece number 0 to 5"},
      {"mark in the wall column", withChar(golden, 20, 8, 'x'), 20,
       "grid line 2 of solution 1: column 8 holds 'x', expected a blank"},
      {"control character", withChar(golden, 21, 9, '\t'), 21,
       "grid line 3 of solution 1: column 9 holds '\\x09', expected a blank"},
      {"a piece with too many cells", withChar(golden, 19, 2, '3'), 18,
       "solution 1: piece 3 covers 5 cells, but the piece list gives it 4 cubes"},
      {"two pieces trade cells", withChar(withChar(golden, 19, 6, '4'), 21, 2, '3'), 18,
       "solution 1: the cells of piece 3 are not one connected shape"},
      {"the mirror pair traded", withMirrorPairTraded(golden), 18,
       "solution 1: the cells of piece 3 are not the shape of 'twist-right' in any rotation"},
      {"piece list line garbled", withLine(golden, 5, "Piece  2 has five cubes, labeled 'T-bump'"),
       5, "expected the piece list line of piece 2: \"Piece  2 has N cubes, labeled LABEL\""},
      {"a piece list count that is not the puzzle's",
       withLine(golden, 8, "Piece  5 has 5 cubes, labeled 'twist-left'"), 8,
       "piece 5 is listed with 5 cubes, but the puzzle's piece 5 has 4"},
      {"counts traded between two pieces",
       withLine(withLine(golden, 3, "Piece  0 has 4 cubes, labeled 'Z-twisted'"), 6,
                "Piece  3 has 5 cubes, labeled 'twist-right'"),
       3, "piece 0 is listed with 4 cubes, but the puzzle's piece 0 has 5"},
      {"orientation line garbled", withLine(golden, 13, "Piece  2 has 24 unique orientations"), 13,
       "expected the orientation count line of piece 2: \"Piece  2 has N unique rotational "
       "orientations\""},
      {"solutions numbered wrongly", withLine(golden, 22, "Solution 3"), 22,
       "expected the header \"Solution 2\""},
      {"summary disagrees with the grids",
       withLine(golden, 27,
                "All permutations exhausted, 3 unique solutions found, 46 duplicate rotations "
                "discarded"),
       27, "the summary counts 3 solutions, the section holds 2"},
      {"text after the totals", golden + "garbage\n", 29,
       "unexpected text after the last section's totals line"},
  };
  for (const auto& c : kCases) {
    SolutionSection section;
    ParseError error{};
    EXPECT_EQ(parseSolutionText(c.text, &section, &error), 0) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_EQ(error.message, c.message) << c.name;
  }
}

}  // namespace
