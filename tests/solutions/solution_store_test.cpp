/*
 * Checks that full boards are stored once per set of rotations, with mirror images counted as
 * different. registerSolution reads the global board and compares it with the entries of
 * solutionStore, while searchCounters.solutions says how many are in use. The helpers also work on
 * the global board, so tests keep copies and assign the board again before registering it.
 */
#include "solutions/solution_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pieces/run_state.h"
#include "tests/test_support.h"

namespace {

// A full board whose 27 interior cells all differ, so no rotation or reflection maps it onto
// itself.
Board distinctCellsBoard() {
  initBoard();
  int value = 0;
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      for (int z = 1; z <= 3; ++z) board[cellIndex(x, y, z)] = value++;
    }
  }
  return board;
}

// 4 - x swaps layers 1 and 3 and keeps layer 2; the walls come from the copy.
Board mirroredInX(const Board& b) {
  Board mirrored = b;
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      for (int z = 1; z <= 3; ++z) mirrored[cellIndex(4 - x, y, z)] = b[cellIndex(x, y, z)];
    }
  }
  return mirrored;
}

// Every distinct state that quarter turns about the three axes reach from the given board.
std::vector<Board> allRotationsOf(const Board& start) {
  std::vector<Board> found = {start};
  for (size_t next = 0; next < found.size(); ++next) {
    for (int axis = 0; axis < 3; ++axis) {
      board = found[next];
      rotateBoard(axis);
      if (std::find(found.begin(), found.end(), board) == found.end()) found.push_back(board);
    }
  }
  return found;
}

class SolutionStoreTest : public testing::Test {
 protected:
  void SetUp() override { resetRunState(); }
};

TEST_F(SolutionStoreTest, QuarterTurnsMoveInteriorCellsOnly) {
  struct Case {
    int axis;
    CellPos corner_to;
  };
  // The corner fixes the direction of each turn: about axis 0, (1, 1, 1) goes to (1, 1, 3), while
  // the opposite turn would take it to (1, 3, 1).
  for (const Case& c : {Case{0, {1, 1, 3}}, Case{1, {3, 1, 1}}, Case{2, {1, 3, 1}}}) {
    const Board start = distinctCellsBoard();
    rotateBoard(c.axis);
    EXPECT_EQ(board[cellIndex(c.corner_to.x, c.corner_to.y, c.corner_to.z)],
              start[cellIndex(1, 1, 1)])
        << "axis " << c.axis;
    EXPECT_EQ(board[cellIndex(2, 2, 2)], start[cellIndex(2, 2, 2)]) << "axis " << c.axis;
    for (int i = 0; i < kBoardCells; ++i) {
      if (start[i] == kWall) {
        EXPECT_EQ(board[i], kWall) << "axis " << c.axis << " cell " << i;
      }
    }
    for (int turn = 1; turn < 4; ++turn) rotateBoard(c.axis);
    EXPECT_EQ(board, start) << "axis " << c.axis << ": four turns";
  }
}

TEST_F(SolutionStoreTest, FirstBoardIsStoredAsFound) {
  const Board found = distinctCellsBoard();
  EXPECT_EQ(registerSolution(), 1);
  EXPECT_EQ(searchCounters.solutions, 1);
  EXPECT_EQ(solutionStore[0], found);
  EXPECT_EQ(board, found);
}

TEST_F(SolutionStoreTest, EveryRotationOfAStoredBoardIsADuplicate) {
  const Board stored = distinctCellsBoard();
  ASSERT_EQ(registerSolution(), 1);
  const std::vector<Board> rotations = allRotationsOf(stored);
  // A cube has 24 rotations, and with 27 distinct cells no two of them give the same board.
  ASSERT_EQ(rotations.size(), 24u);
  for (size_t r = 0; r < rotations.size(); ++r) {
    board = rotations[r];
    EXPECT_EQ(registerSolution(), 0) << "rotation " << r;
    // Looking for a match must leave the board as found, even when one turns up.
    EXPECT_EQ(board, rotations[r]) << "rotation " << r << ": board changed";
  }
  EXPECT_EQ(searchCounters.solutions, 1);
}

TEST_F(SolutionStoreTest, AMirrorImageIsNew) {
  const Board stored = distinctCellsBoard();
  ASSERT_EQ(registerSolution(), 1);
  const Board mirror = mirroredInX(stored);
  board = mirror;
  EXPECT_EQ(registerSolution(), 1);
  EXPECT_EQ(board, mirror);
  EXPECT_EQ(solutionStore[1], mirror);
  EXPECT_EQ(searchCounters.solutions, 2);
}

TEST_F(SolutionStoreTest, AFullStoreTakesNothingMore) {
  searchCounters.solutions = kMaxSolutions;  // entries of all-zero boards match no real board
  const Board found = distinctCellsBoard();
  EXPECT_EQ(registerSolution(), kStoreFull);
  EXPECT_EQ(searchCounters.solutions, kMaxSolutions);
  EXPECT_EQ(board, found);

  // The match sits in the last slot, so the search for duplicates has to cover the whole store and
  // come before the answer that it is full. Entry 0 of the list is the start itself, so entry 5 is
  // a real rotation. Building the list changed the board, hence the assignment below.
  solutionStore[kMaxSolutions - 1] = allRotationsOf(found)[5];
  board = found;
  EXPECT_EQ(registerSolution(), 0);  // duplicates are still recognised
}

}  // namespace
