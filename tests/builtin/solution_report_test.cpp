/*
 * Compares the printed form of a solution, character for character, with text written out by hand.
 * The fixture builds a known board anew for each test, and the tests hand it and its figures to
 * the printers, capturing standard output when the file argument is null. One test passes an open
 * file instead and reads it back before closing it.
 */
#include "builtin/solution_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace test_support;

namespace {

// Rows of "Z=3 | Z=2 | Z=1" slices for Y = 3, 2, 1, three X values each: the first solution found.
const int kSolution[3][3][3] = {
    {{5, 5, 3}, {5, 3, 3}, {1, 1, 2}},
    {{1, 5, 3}, {1, 0, 0}, {1, 2, 2}},
    {{4, 4, 4}, {4, 0, 2}, {0, 0, 2}},
};

const char kGrid[] =
    " 5 5 3    5 3 3    1 1 2  \n"
    " 1 5 3    1 0 0    1 2 2  \n"
    " 4 4 4    4 0 2    0 0 2  \n";

// The walls, and the first solution found in the interior.
Board solutionBoard() {
  Board board;
  board.fill(kWall);
  for (int row = 0; row < 3; ++row) {
    for (int slice = 0; slice < 3; ++slice) {
      // Rows run down from y = 3 and slices from z = 3, while x rises from 1: kSolution[0][2][0],
      // a 1, lands in cell (1, 3, 1).
      for (int x = 1; x <= 3; ++x)
        board[cellIndex(x, 3 - row, 3 - slice)] = kSolution[row][slice][x - 1];
    }
  }
  return board;
}

class SolutionReportTest : public testing::Test {
 protected:
  std::string grid(int with_header) {
    return capturedStdout([&] { printSolutionGrid(nullptr, with_header, board_, counters_); });
  }

  Board board_ = solutionBoard();
  SearchFigures figures_;
  // Refers into figures_, so a test that assigns counters_ also changes what printSolutionReport
  // receives.
  SearchCounters& counters_ = figures_.counters;
};

TEST_F(SolutionReportTest, GridLinesAreTwentySixColumnsWithBlanksForWalls) {
  // The local variable hides the method of the same name even in its own initializer, so the call
  // needs this->.
  const std::string grid = this->grid(0);
  EXPECT_EQ(grid, kGrid);
  for (size_t start = 0; start < grid.size(); start += 27) {
    EXPECT_EQ(grid.substr(start + 24, 3), "  \n");
  }
}

TEST_F(SolutionReportTest, FileGridHasAHeaderAndIsFlushedAtOnce) {
  const ScratchDir dir;
  const auto path = dir.path() / "grid.txt";
  FILE* file = std::fopen(path.string().c_str(), "w");
  counters_.solutions = 7;
  printSolutionGrid(file, 1, board_, counters_);
  EXPECT_EQ(readFile(path),
            textModeBytes("Solution 7\n" + std::string(kGrid)));  // before any close
  std::fclose(file);
}

TEST_F(SolutionReportTest, ReportAddsOrderCursorsAndCounters) {
  figures_.piece_order = {0, 2, 1, 4, 5, 3};
  figures_.cursors = {2, 8, 21, 15, 6, 7};
  counters_ = {233, 4109, 150, 1, 0};
  EXPECT_EQ(capturedStdout([&] { printSolutionReport(nullptr, board_, figures_); }),
            std::string(kGrid) +
                "Permutation: 00 02 01 04 05 03 \n"
                "Orientation: 02 08 21 15 06 07 \n"
                "permutations = 233, tiles attempted = 4109, tiles succeeded = 150, "
                "solutions = 1, duplicates = 0\n\n");
}

TEST_F(SolutionReportTest, EmptyCellsPrintBlankAndLargeValuesAsLetters) {
  // These cells, x = 1 to 3 at y = 3 and z = 3, form the leftmost group of the first line.
  board_[cellIndex(1, 3, 3)] = kEmpty;
  board_[cellIndex(2, 3, 3)] = 10;
  board_[cellIndex(3, 3, 3)] = 12;
  EXPECT_EQ(grid(0).substr(0, 27), "   A C    5 3 3    1 1 2  \n");
}

TEST_F(SolutionReportTest, NoticesCarryTheirOwnCounters) {
  // The two counters differ, so a notice that printed the wrong one would fail.
  counters_.solutions = 2;
  counters_.duplicates = 1;
  EXPECT_EQ(capturedStdout([&] { printFoundNotice(counters_); }), "\nFound solution 2!\n");
  EXPECT_EQ(capturedStdout([&] { printDuplicateNotice(counters_); }),
            "Discarded duplicate rotated solution 1\n");
}

}  // namespace

}  // namespace korvandel::builtin
