// The entry-by-entry moves of the piece order, and the search's moves on a tail kept as a set,
// which must leave what they leave.
#include "builtin/piece_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builtin/step_counts.h"
#include "tests/builtin/reference_order.h"
#include "tests/builtin/builtin_support.h"
#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace test_support;

namespace {

// order_ and counters_ are references into figures_, so functions that take the whole
// SearchFigures and those that take only one part work on the same state.
class PieceOrderTest : public testing::Test {
 protected:
  SearchFigures figures_;
  PieceOrder& order_ = figures_.piece_order;
  SearchCounters& counters_ = figures_.counters;
};

struct AdvanceCase {
  const char* name;
  PieceOrder start;
  int position;
  std::vector<int> results;  // of successive advancePieceAt calls
  PieceOrder end;
  int64_t permutations_added;
};

// In the second case position 3 goes from 3 to 4 with tail 3 5, then to 5 with tail 3 4, and the
// third call finds nothing larger, returns 0 and changes nothing. In the third case piece 3 is
// followed by 4, although 5 is the next entry, and the rest is sorted to 0 1 2 3 5.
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
    order_ = c.start;
    // The cases share one figures_, so the count is set again for each; only calls that return 1
    // may add to it.
    counters_.permutations = 1;
    std::vector<int> results;
    for (size_t i = 0; i < c.results.size(); ++i) {
      results.push_back(advancePieceAt(figures_, c.position));
    }
    EXPECT_EQ(results, c.results) << c.name;
    EXPECT_EQ(order_, c.end) << c.name;
    EXPECT_EQ(counters_.permutations, 1 + c.permutations_added) << c.name;
  }
}

TEST_F(PieceOrderTest, ResetOrderTailSortsAfterThePositionAndAlwaysCounts) {
  order_ = {2, 5, 4, 3, 1, 0};
  resetOrderTail(figures_, 0);
  EXPECT_EQ(order_, (PieceOrder{2, 0, 1, 3, 4, 5}));
  EXPECT_EQ(counters_.permutations, 2);
  order_ = {2, 5, 4, 3, 1, 0};
  // Only one entry follows position 4, so there is nothing to sort, yet the permutation is still
  // counted.
  resetOrderTail(figures_, 4);
  EXPECT_EQ(order_, (PieceOrder{2, 5, 4, 3, 1, 0}));
  EXPECT_EQ(counters_.permutations, 3);
}

TEST_F(PieceOrderTest, ResetTablesGivesTheStartValuesAndLeavesTheCounters) {
  // A built table has no row with a count of 0, so the zeros checked below can only come from the
  // reset.
  OrientationTable table = builtOrientationTable();
  order_ = {5, 4, 3, 2, 1, 0};
  figures_.cursors = {2, 8, 21, 15, 6, 7};
  counters_ = {233, 4109, 150, 1, 0};
  resetTables(table, figures_);
  EXPECT_EQ(order_, kPieceOrderAtStart);
  EXPECT_EQ(figures_.cursors, kCursorsAtStart);
  EXPECT_EQ(counters_.permutations, 233);
  for (const OrientationRow& row : table.rows) EXPECT_EQ(row.count, 0);
}

TEST_F(PieceOrderTest, ProgressReportPrintsCursorsOfMinusOneAsIs) {
  order_ = {0, 2, 3, 1, 4, 5};
  figures_.cursors = {2, 8, -1, -1, -1, -1};
  counters_ = {100000, 1234567, 45678, 2, 17};
  EXPECT_EQ(capturedStdout([&] { printProgressReport(figures_); }),
            "permutation: 00 02 03 01 04 05 \n"
            "orientation: 02 08 -1 -1 -1 -1 \n"
            "permutations = 100000, tiles attempted = 1234567, tiles succeeded = 45678, "
            "solutions = 2, duplicates = 17\n");
}

TEST_F(PieceOrderTest, ProgressReportIsDueOnlyWhenAnAdvanceReachesTheInterval) {
  counters_.permutations = kProgressInterval - 1;
  figures_.cursors = {2, 8, -1, -1, -1, -1};
  EXPECT_EQ(capturedStdout([&] { advancePieceAt(figures_, 2); }),
            "permutation: 00 01 03 02 04 05 \n"
            "orientation: 02 08 -1 -1 -1 -1 \n"
            "permutations = 100000, tiles attempted = 0, tiles succeeded = 0, solutions = 0, "
            "duplicates = 0\n");
  // One step past the interval prints nothing: the count has to land exactly on a multiple.
  EXPECT_EQ(capturedStdout([&] { advancePieceAt(figures_, 2); }), "");  // 100001
  counters_.permutations = 2 * kProgressInterval - 1;
  EXPECT_EQ(capturedStdout([&] { resetOrderTail(figures_, 3); }), "");  // a back-out to 200000
  counters_.permutations = int64_t{1} << 40;  // 64-bit values print in full
  // Brings the count to one below a multiple of the interval, so that the next advance lands on
  // it. With an interval of 100000, 2^40 = 1099511627776 drops by 27777 to 1099511599999, and the
  // report shows 1099511600000.
  counters_.permutations -= counters_.permutations % kProgressInterval + 1;
  const std::string report = capturedStdout([&] { advancePieceAt(figures_, 0); });
  EXPECT_NE(report.find("permutations = " + std::to_string(counters_.permutations) + ","),
            std::string::npos)
      << report;
}

// The set includes the piece at position k itself, not just the tail after it.
PieceSet piecesFrom(const PieceOrder& order, int k) {
  PieceSet pieces = 0;
  for (int i = k; i < kPieceCount; ++i) pieces |= pieceBit(order[i]);
  return pieces;
}

// The search's twin, with its counting, must leave what the plain move leaves, for every order
// whose tail after the position is ascending (the only kind the search advances), once
// writeOrderTail has written the tail; position k itself is right at once.
TEST_F(PieceOrderTest, AdvanceWithinASetMatchesAdvanceOnAnAscendingTail) {
  // next_permutation stops after the last order, so the loop covers all 720 orders only because it
  // starts from the ascending one.
  PieceOrder order = kPieceOrderAtStart;
  do {
    for (int k = 0; k < kPieceCount; ++k) {
      // A set cannot record the order of its pieces, and writeOrderTail writes them ascending.
      // When the advance returns 0 the plain move leaves the tail as it was, so the two results
      // can agree only if that tail was ascending already.
      if (!std::is_sorted(order.begin() + k + 1, order.end())) continue;
      SCOPED_TRACE(testing::Message() << "position " << k << ", order " << order[0] << order[1]
                                      << order[2] << order[3] << order[4] << order[5]);
      SearchFigures expected;
      expected.piece_order = order;
      const int advanced = advancePieceAt(expected, k);
      order_ = order;
      counters_.permutations = 1;
      const int within = advancePieceWithin(order_, k, piecesFrom(order, k));
      // advancePieceWithin does not count, unlike advancePieceAt; its caller must call
      // countAdvance after a result of 1.
      if (within == 1) countAdvance(counters_);
      EXPECT_EQ(within, advanced);
      EXPECT_EQ(order_[k], expected.piece_order[k]);
      EXPECT_EQ(counters_.permutations, expected.counters.permutations);
      // The piece now at k is taken out of the set, and the one it replaced goes back into the
      // tail. For 0 1 2 3 4 5 at k = 2, piece 3 moves in and 2 4 5 is written after it.
      writeOrderTail(order_, k, piecesFrom(order, k) & ~pieceBit(order_[k]));
      EXPECT_EQ(order_, expected.piece_order);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// The tail is not written on every advance, so the report must write it first.
TEST_F(PieceOrderTest, ProgressReportAfterAnAdvanceWithinShowsTheWholeOrder) {
  counters_.permutations = kProgressInterval - 1;
  figures_.cursors = {2, 8, -1, -1, -1, -1};
  order_ = {0, 1, 2, 5, 4, 3};  // a tail the search has not written back yet
  // The same set, with the piece at position 2 included, goes to both the advance and the report,
  // whereas writeOrderTail takes the tail alone. Piece 2 gives way to 3, and the report must show
  // 2 4 5 after it rather than the stale 5 4 3 in order_.
  const PieceSet remaining = pieceBit(2) | pieceBit(3) | pieceBit(4) | pieceBit(5);
  EXPECT_EQ(capturedStdout([&] {
              ASSERT_EQ(advancePieceWithin(order_, 2, remaining), 1);
              ASSERT_TRUE(countAdvance(counters_));
              printProgressReportWithin(figures_, 2, remaining);
            }),
            "permutation: 00 01 03 02 04 05 \n"
            "orientation: 02 08 -1 -1 -1 -1 \n"
            "permutations = 100000, tiles attempted = 0, tiles succeeded = 0, solutions = 0, "
            "duplicates = 0\n");
}

}  // namespace

}  // namespace korvandel::builtin
