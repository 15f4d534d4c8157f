// The board's set-up, and the cell-by-cell operations that the search's mask operations are
// checked against.
#include "builtin/board.h"

#include <gtest/gtest.h>

#include "tests/builtin/reference_board.h"
#include "tests/builtin/builtin_support.h"
#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace test_support;

namespace {

// Each test gets a freshly initialised board and counters at their start values. cells_ is a
// reference into board_, so it still shows the right cells after a whole-board assignment such as
// the one in the removal test. Writing through it changes the cells alone and leaves the occupied
// mask as it was.
class BoardTest : public testing::Test {
 protected:
  void SetUp() override { initBoard(board_); }

  // Covers every interior cell except the listed ones with piece 0.
  void coverAllBut(std::initializer_list<CellPos> empty_cells) {
    // Only cells are written, not board_.occupied, so a board made here suits functions that read
    // the cells.
    for (int x = 1; x <= 3; ++x) {
      for (int y = 1; y <= 3; ++y) {
        for (int z = 1; z <= 3; ++z) board_.cells[cellIndex(x, y, z)] = 0;
      }
    }
    for (const CellPos& c : empty_cells) board_.cells[cellIndex(c.x, c.y, c.z)] = kEmpty;
  }

  SearchBoard board_;
  SearchCounters counters_ = kCountersAtStart;
  Board& cells_ = board_.cells;
};

bool samePos(const CellPos& a, const CellPos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(BoardTest, InitSurroundsTwentySevenEmptyCellsWithWall) {
  int empty = 0, wall = 0;
  for (int x = 0; x < kBoardSide; ++x) {
    for (int y = 0; y < kBoardSide; ++y) {
      for (int z = 0; z < kBoardSide; ++z) {
        // Interior coordinates run from 1 to 3 on each axis, so a side of 5 gives 27 interior
        // cells and 125 - 27 = 98 wall cells.
        const bool interior = x >= 1 && x <= 3 && y >= 1 && y <= 3 && z >= 1 && z <= 3;
        EXPECT_EQ(cells_[cellIndex(x, y, z)], interior ? kEmpty : kWall);
        (interior ? empty : wall)++;
      }
    }
  }
  EXPECT_EQ(empty, 27);
  EXPECT_EQ(wall, 98);
  EXPECT_EQ(board_.occupied, kOutsideInterior);
}

struct ScanCase {
  const char* name;
  std::initializer_list<CellPos> empty_cells;  // every other interior cell covered; none: fresh
  bool fresh_board;
  CellPos anchor;
  // 0 means an empty cell with an empty neighbour was found and the anchor moved to it, 1 that no
  // cell from the anchor on is empty, and -1 that the first empty cell has no empty neighbour. The
  // anchor stays put on 1 and -1.
  int result;
  CellPos anchor_after;
};

// In the last case (3,1,1) is the first empty cell from (1,1,1), but X = 4 is wall and (2,1,1),
// (3,2,1) and (3,1,2) are covered, so the result is -1 even though (1,2,1) and (2,2,1) lie further
// on.
const ScanCase kScanCases[] = {
    {"fresh board, from the first wall cell", {}, true, {0, 0, 0}, 0, {1, 1, 1}},
    {"full board", {}, false, {1, 1, 1}, 1, {1, 1, 1}},
    {"(3,3,3) has only walls ahead", {{3, 3, 3}}, false, {1, 1, 1}, -1, {1, 1, 1}},
    {"an empty cell before the anchor is never found", {{2, 1, 2}}, false, {3, 1, 2}, 1, {3, 1, 2}},
    {"the anchor's own cell is looked at first",
     {{2, 2, 2}, {2, 3, 2}},
     false,
     {2, 2, 2},
     0,
     {2, 2, 2}},
    {"the scan runs X fastest, then Y, then Z",
     {{1, 3, 1}, {2, 3, 1}, {1, 1, 2}},
     false,
     {3, 1, 1},
     0,
     {1, 3, 1}},
    {"an isolated cell stops the scan before later empty ones",
     {{3, 1, 1}, {1, 2, 1}, {2, 2, 1}},
     false,
     {1, 1, 1},
     -1,
     {1, 1, 1}},
};

TEST_F(BoardTest, FindNextEmptyCellScansForwardOnly) {
  for (const ScanCase& c : kScanCases) {
    initBoard(board_);
    if (!c.fresh_board) coverAllBut(c.empty_cells);
    CellPos anchor = c.anchor;
    EXPECT_EQ(findNextEmptyCell(board_, anchor), c.result) << c.name;
    EXPECT_TRUE(samePos(anchor, c.anchor_after))
        << c.name << ": anchor at " << anchor.x << "," << anchor.y << "," << anchor.z;
  }
}

const PieceRecord kL = makeRecord(4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}});

TEST_F(BoardTest, SuccessfulPlacementWritesExactlyTheCubesAndCountsBoth) {
  const Board before = cells_;
  ASSERT_EQ(tryPlacePiece(board_, counters_, kL, {1, 1, 1}), 1);
  EXPECT_EQ(counters_.tiles_attempted, 1);
  EXPECT_EQ(counters_.tiles_succeeded, 1);
  int changed = 0;
  for (int i = 0; i < kBoardCells; ++i) {
    if (cells_[i] != before[i]) {
      ++changed;
      EXPECT_EQ(before[i], kEmpty);
      EXPECT_EQ(cells_[i], 4);
    }
  }
  EXPECT_EQ(changed, 4);
  // The expected mask is the wall bits plus the four covered cells, which holds placement to
  // updating the mask along with the cells.
  InteriorMask covered = kOutsideInterior;
  for (const CellPos c : {CellPos{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 3, 1}}) {
    EXPECT_EQ(cells_[cellIndex(c.x, c.y, c.z)], 4);
    covered |= interiorBit(c.x, c.y, c.z);
  }
  EXPECT_EQ(board_.occupied, covered);
}

TEST_F(BoardTest, RefusedPlacementCountsAnAttemptOnlyAndLeavesTheBoard) {
  // The first three cubes of overhangs land on empty cells and only the fourth, at X = 1 + 3, is
  // refused, so a refusal must leave no earlier cubes behind.
  const PieceRecord overhangs = makeRecord(4, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  const PieceRecord off_grid = makeRecord(4, {{0, 0, 0}, {0, 0, 9}});
  cells_[cellIndex(1, 1, 1)] = 2;
  const Board before = cells_;
  EXPECT_EQ(tryPlacePiece(board_, counters_, kL, {1, 1, 1}), 0);         // slot 0 covered
  EXPECT_EQ(tryPlacePiece(board_, counters_, overhangs, {1, 2, 1}), 0);  // meets the wall, X = 4
  EXPECT_EQ(tryPlacePiece(board_, counters_, off_grid, {2, 2, 2}), 0);   // beyond the grid
  EXPECT_EQ(counters_.tiles_attempted, 3);
  EXPECT_EQ(counters_.tiles_succeeded, 0);
  EXPECT_EQ(cells_, before);
}

// Removal works through the slots in order and does not undo what it has cleared: with slot 2
// changed to 3, slots 0 and 1 end empty while slot 3 keeps its 4.
TEST_F(BoardTest, RemovalClearsThePieceAndStopsAtAMismatch) {
  ASSERT_EQ(tryPlacePiece(board_, counters_, kL, {1, 1, 1}), 1);
  const SearchBoard placed = board_;
  EXPECT_EQ(removePiece(board_, kL, {1, 1, 1}), 1);
  SearchBoard fresh;
  initBoard(fresh);
  EXPECT_EQ(cells_, fresh.cells);
  EXPECT_EQ(board_.occupied, fresh.occupied);

  board_ = placed;
  cells_[cellIndex(1, 2, 1)] = 3;  // slot 2 no longer holds the piece
  EXPECT_EQ(removePiece(board_, kL, {1, 1, 1}), 0);
  EXPECT_EQ(cells_[cellIndex(1, 1, 1)], kEmpty);
  EXPECT_EQ(cells_[cellIndex(2, 1, 1)], kEmpty);
  EXPECT_EQ(cells_[cellIndex(1, 2, 1)], 3);
  EXPECT_EQ(cells_[cellIndex(1, 3, 1)], 4);
  EXPECT_EQ(counters_.tiles_attempted, 1);
}

}  // namespace

}  // namespace korvandel::builtin
