/*
 * Checks how the search steps through piece orders and when a progress report is printed. The
 * tests set the globals pieceOrder, orientationCursors and searchCounters directly, make a move,
 * then compare the resulting order, the permutation count and the captured output. advancePieceAt
 * puts a larger piece at a position and sorts what follows, while resetOrderTail only sorts.
 * advancePieceWithin works from a set of pieces and leaves the tail to writeOrderTail, so it is
 * compared with advancePieceAt over the orders. SetUp resets the shared state before each test.
 */
#include "search/piece_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pieces/run_state.h"
#include "tests/test_support.h"

namespace {

class PieceOrderTest : public testing::Test {
 protected:
  void SetUp() override { resetRunState(); }
};

// One position advanced results.size() times in a row from start; end and permutations_added
// describe the state after the last call. A call that returns 0 adds nothing to the count.
struct AdvanceCase {
  const char* name;
  PieceOrder start;
  int position;
  std::vector<int> results;  // of successive advancePieceAt calls
  PieceOrder end;
  int64_t permutations_added;
};

// In the second case piece 3 gives way to 4, making {0, 1, 2, 4, 3, 5}, then to 5, making {0, 1,
// 2, 5, 3, 4}; the third call finds nothing larger behind 5. In the third case 5 stands right
// behind 3, but 4 is the smallest larger piece, so 4 is taken and the rest is sorted.
const AdvanceCase kAdvanceCases[] = {
    {"position 5 never advances", {0, 1, 2, 3, 4, 5}, 5, {0}, {0, 1, 2, 3, 4, 5}, 0},
    {"position 3 through its larger pieces",
     {0, 1, 2, 3, 4, 5},
     3,
     {1, 1, 0},
     {0, 1, 2, 5, 3, 4},
     2},
    {"the next larger piece, not the next entry",
     {3, 5, 1, 0, 4, 2},
     0,
     {1},
     {4, 0, 1, 2, 3, 5},
     1},
    {"the largest piece has nothing after it", {0, 5, 1, 2, 3, 4}, 1, {0}, {0, 5, 1, 2, 3, 4}, 0},
};

TEST_F(PieceOrderTest, AdvanceTakesTheNextLargerPieceAndSortsTheTail) {
  for (const AdvanceCase& c : kAdvanceCases) {
    pieceOrder = c.start;
    searchCounters.permutations = 1;
    std::vector<int> results;
    for (size_t i = 0; i < c.results.size(); ++i) results.push_back(advancePieceAt(c.position));
    EXPECT_EQ(results, c.results) << c.name;
    EXPECT_EQ(pieceOrder, c.end) << c.name;
    EXPECT_EQ(searchCounters.permutations, 1 + c.permutations_added) << c.name;
  }
}

TEST_F(PieceOrderTest, ResetOrderTailSortsAfterThePositionAndAlwaysCounts) {
  pieceOrder = {2, 5, 4, 3, 1, 0};
  resetOrderTail(0);
  EXPECT_EQ(pieceOrder, (PieceOrder{2, 0, 1, 3, 4, 5}));
  EXPECT_EQ(searchCounters.permutations, 2);
  pieceOrder = {2, 5, 4, 3, 1, 0};
  // Only one piece follows position 4, so the order cannot change, yet the count still rises from
  // 2 to 3.
  resetOrderTail(4);
  EXPECT_EQ(pieceOrder, (PieceOrder{2, 5, 4, 3, 1, 0}));
  EXPECT_EQ(searchCounters.permutations, 3);
}

TEST_F(PieceOrderTest, ProgressReportPrintsCursorsOfMinusOneAsIs) {
  pieceOrder = {0, 2, 3, 1, 4, 5};
  orientationCursors = {2, 8, -1, -1, -1, -1};
  searchCounters = {100000, 1234567, 45678, 2, 17};
  EXPECT_EQ(capturedStdout(printProgressReport),
            "permutation: 00 02 03 01 04 05 \n"
            "orientation: 02 08 -1 -1 -1 -1 \n"
            "permutations = 100000, tiles attempted = 1234567, tiles succeeded = 45678, "
            "solutions = 2, duplicates = 17\n");
}

TEST_F(PieceOrderTest, ProgressReportIsDueOnlyWhenAnAdvanceReachesTheInterval) {
  searchCounters.permutations = kProgressInterval - 1;
  orientationCursors = {2, 8, -1, -1, -1, -1};
  EXPECT_EQ(capturedStdout([] { advancePieceAt(2); }),
            "permutation: 00 01 03 02 04 05 \n"
            "orientation: 02 08 -1 -1 -1 -1 \n"
            "permutations = 100000, tiles attempted = 0, tiles succeeded = 0, solutions = 0, "
            "duplicates = 0\n");
  EXPECT_EQ(capturedStdout([] { advancePieceAt(2); }), "");  // 100001
  searchCounters.permutations = 2 * kProgressInterval - 1;
  EXPECT_EQ(capturedStdout([] { resetOrderTail(3); }), "");  // a back-out reaching 200000
  searchCounters.permutations = int64_t{1} << 40;            // 64-bit values print in full
  // 2^40 is 1099511627776, which leaves 27776 when divided by the interval of 100000. Taking off
  // 27777 gives 1099511599999, so the next advance lands on a multiple and must print a count that
  // 32 bits cannot hold.
  searchCounters.permutations -= searchCounters.permutations % kProgressInterval + 1;
  const std::string report = capturedStdout([] { advancePieceAt(0); });
  EXPECT_NE(report.find("permutations = " + std::to_string(searchCounters.permutations) + ","),
            std::string::npos)
      << report;
}

// Collects the pieces at positions k to the end: for {3, 5, 1, 0, 4, 2} and k = 4 the set holds 4
// and 2.
PieceSet piecesFrom(const PieceOrder& order, int k) {
  PieceSet pieces = 0;
  for (int i = k; i < kPieceCount; ++i) pieces |= pieceBit(order[i]);
  return pieces;
}

// The search's twins must leave what the plain moves leave, for every order whose tail after the
// position is ascending (the only kind the search advances), once writeOrderTail has written the
// tail; position k itself is right at once.
TEST_F(PieceOrderTest, AdvanceWithinASetMatchesAdvanceOnAnAscendingTail) {
  PieceOrder order = kPieceOrderAtStart;
  do {
    for (int k = 0; k < kPieceCount; ++k) {
      // A set carries no order, so a tail written from it cannot reproduce an unsorted one.
      // Positions 4 and 5 pass for every order, having at most one piece behind them.
      if (!std::is_sorted(order.begin() + k + 1, order.end())) continue;
      SCOPED_TRACE(testing::Message() << "position " << k << ", order " << order[0] << order[1]
                                      << order[2] << order[3] << order[4] << order[5]);
      searchCounters.permutations = 1;
      pieceOrder = order;
      const int expected = advancePieceAt(k);
      const PieceOrder expected_order = pieceOrder;
      pieceOrder = order;
      EXPECT_EQ(advancePieceWithin(k, piecesFrom(order, k)), expected);
      EXPECT_EQ(pieceOrder[k], expected_order[k]);
      // Both advances add to the same counter, one each on success, so it ends at 3, or at 1 if
      // neither moved.
      EXPECT_EQ(searchCounters.permutations, 1 + 2 * expected);
      writeOrderTail(k, piecesFrom(order, k) & ~pieceBit(pieceOrder[k]));
      EXPECT_EQ(pieceOrder, expected_order);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// The tail is not written on every advance, so the report must write it first.
TEST_F(PieceOrderTest, ProgressReportAfterAnAdvanceWithinShowsTheWholeOrder) {
  searchCounters.permutations = kProgressInterval - 1;
  orientationCursors = {2, 8, -1, -1, -1, -1};
  pieceOrder = {0, 1, 2, 5, 4, 3};  // a tail the search has not written back yet
  EXPECT_EQ(capturedStdout([] {
              // Piece 3 replaces 2, leaving 2, 4 and 5 for the tail. Printed without rewriting the
              // tail, the order would read 0 1 3 5 4 3, with piece 3 twice.
              advancePieceWithin(2, pieceBit(2) | pieceBit(3) | pieceBit(4) | pieceBit(5));
            }),
            "permutation: 00 01 03 02 04 05 \n"
            "orientation: 02 08 -1 -1 -1 -1 \n"
            "permutations = 100000, tiles attempted = 0, tiles succeeded = 0, solutions = 0, "
            "duplicates = 0\n");
}

}  // namespace
