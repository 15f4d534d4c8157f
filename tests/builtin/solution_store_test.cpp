/*
 * Checks that a solution is stored once however it is turned, while its mirror image counts as
 * another solution. The tests build a board whose cells all differ, turn it with the matrices of
 * the tests' own geometry rather than with rotateBoard, and pass the images to registerSolution.
 * Its result, the store's size and the solution counter must then agree. rotateBoard itself is
 * checked separately, by where it sends a corner and by four turns restoring the board.
 */
#include "builtin/solution_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/oracle/lattice.h"
#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace oracle;
using namespace test_support;

namespace {

// A board of walls around an interior of empty cells.
Board emptyBoard() {
  Board b;
  for (int x = 0; x < kBoardSide; ++x) {
    for (int y = 0; y < kBoardSide; ++y) {
      for (int z = 0; z < kBoardSide; ++z)
        b[cellIndex(x, y, z)] = isInterior(x, y, z) ? kEmpty : kWall;
    }
  }
  return b;
}

// A full board whose 27 interior cells all differ, so no rotation or reflection maps it onto
// itself.
Board distinctCellsBoard() {
  // Values count up from 0 with z fastest: cell (1, 1, 1) holds 0, (1, 1, 2) holds 1, the centre
  // 13 and (3, 3, 3) 26.
  Board b = emptyBoard();
  int value = 0;
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      for (int z = 1; z <= 3; ++z) b[cellIndex(x, y, z)] = value++;
    }
  }
  return b;
}

// The board's interior turned about its centre cell by a matrix of the tests' own geometry.
Board transformed(const Board& b, const Matrix& m) {
  // The copy supplies the walls; the loops then overwrite the interior.
  Board image = b;
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      for (int z = 1; z <= 3; ++z) {
        // Subtracting 2 puts the centre cell at the origin, so (1, 1, 3) becomes (-1, -1, 1). The
        // matrix must map the cube onto itself, or the index below would leave the interior.
        const Point d = applied(m, {x - 2, y - 2, z - 2});
        image[cellIndex(2 + d[0], 2 + d[1], 2 + d[2])] = b[cellIndex(x, y, z)];
      }
    }
  }
  return image;
}

Board mirroredInX(const Board& b) { return transformed(b, kReflection); }

std::vector<Board> allRotationsOf(const Board& start) {
  std::vector<Board> rotations;
  for (const Matrix& m : kRotations) rotations.push_back(transformed(start, m));
  return rotations;
}

class SolutionStoreTest : public testing::Test {
 protected:
  SolutionStore store_;
  SearchCounters counters_ = kCountersAtStart;
};

TEST_F(SolutionStoreTest, QuarterTurnsMoveInteriorCellsOnly) {
  struct Case {
    int axis;
    CellPos corner_to;
  };
  // The axis is the coordinate that stays fixed, and the corner also pins the direction: a turn
  // the other way about axis 0 would send (1, 1, 1) to (1, 3, 1), not (1, 1, 3).
  for (const Case& c : {Case{0, {1, 1, 3}}, Case{1, {3, 1, 1}}, Case{2, {1, 3, 1}}}) {
    const Board start = distinctCellsBoard();
    Board board = start;
    rotateBoard(board, c.axis);
    EXPECT_EQ(board[cellIndex(c.corner_to.x, c.corner_to.y, c.corner_to.z)],
              start[cellIndex(1, 1, 1)])
        << "axis " << c.axis;
    EXPECT_EQ(board[cellIndex(2, 2, 2)], start[cellIndex(2, 2, 2)]) << "axis " << c.axis;
    for (int i = 0; i < kBoardCells; ++i) {
      if (start[i] == kWall) {
        EXPECT_EQ(board[i], kWall) << "axis " << c.axis << " cell " << i;
      }
    }
    // Counting starts at 1 because one turn has already been made above; three more complete the
    // circle.
    for (int turn = 1; turn < 4; ++turn) rotateBoard(board, c.axis);
    EXPECT_EQ(board, start) << "axis " << c.axis << ": four turns";
  }
}

TEST_F(SolutionStoreTest, FirstBoardIsStoredAsFound) {
  const Board found = distinctCellsBoard();
  EXPECT_EQ(registerSolution(store_, found, counters_), Registration::kNew);
  EXPECT_EQ(counters_.solutions, 1);
  ASSERT_EQ(store_.size(), 1);
  EXPECT_EQ(store_[0], found);
}

TEST_F(SolutionStoreTest, EveryRotationOfAStoredBoardIsADuplicate) {
  const Board stored = distinctCellsBoard();
  ASSERT_EQ(registerSolution(store_, stored, counters_), Registration::kNew);
  const std::vector<Board> rotations = allRotationsOf(stored);
  for (size_t r = 0; r < rotations.size(); ++r) {
    EXPECT_EQ(registerSolution(store_, rotations[r], counters_), Registration::kRotation)
        << "rotation " << r;
  }
  EXPECT_EQ(counters_.solutions, 1);
  EXPECT_EQ(store_.size(), 1);
}

TEST_F(SolutionStoreTest, AMirrorImageIsNew) {
  const Board stored = distinctCellsBoard();
  ASSERT_EQ(registerSolution(store_, stored, counters_), Registration::kNew);
  const Board mirror = mirroredInX(stored);
  EXPECT_EQ(registerSolution(store_, mirror, counters_), Registration::kNew);
  ASSERT_EQ(store_.size(), 2);
  EXPECT_EQ(store_[1], mirror);
  EXPECT_EQ(counters_.solutions, 2);
  // Every image under a reflection, each beside the board alone.
  for (const Matrix& m : kRotations) {
    // Each image needs a fresh store: the images are rotations of one another, so in a shared
    // store all after the first would be duplicates.
    SolutionStore store;
    SearchCounters counters = kCountersAtStart;
    ASSERT_EQ(registerSolution(store, stored, counters), Registration::kNew);
    EXPECT_EQ(registerSolution(store, transformed(stored, product(m, kReflection)), counters),
              Registration::kNew);
  }
}

// Filled with all-zero boards, which match no real board, and one rotation of a found board.
TEST_F(SolutionStoreTest, AFullStoreTakesNothingMore) {
  const Board found = distinctCellsBoard();
  for (int i = 0; i < kMaxSolutions - 1; ++i) ASSERT_TRUE(store_.add(Board{}));
  // The rotation takes the last slot, so the final check below succeeds only if the search for
  // duplicates reaches the end of the store.
  ASSERT_TRUE(store_.add(allRotationsOf(found)[5]));
  EXPECT_FALSE(store_.add(Board{}));
  // Calling add directly leaves counters_ alone, so the count is set by hand to match the full
  // store.
  counters_.solutions = kMaxSolutions;

  EXPECT_EQ(registerSolution(store_, mirroredInX(found), counters_), Registration::kStoreFull);
  EXPECT_EQ(counters_.solutions, kMaxSolutions);
  EXPECT_EQ(store_.size(), kMaxSolutions);
  EXPECT_EQ(registerSolution(store_, found, counters_),
            Registration::kRotation);  // duplicates are still recognised
}

}  // namespace

}  // namespace korvandel::builtin
