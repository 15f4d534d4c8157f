// The mask operations of the search must do exactly what the cell operations do for the record and
// anchor each placement was worked out from. Every orientation at every anchor is checked against
// them on a few boards built through the cell operations.
#include "builtin/placement_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "builtin/board.h"
#include "builtin/step_counts.h"
#include "tests/builtin/reference_board.h"
#include "tests/builtin/builtin_support.h"
#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace test_support;

namespace {

// A board with the counters of the placements on it, as the cell operations keep them.
struct Snapshot {
  SearchBoard board;
  SearchCounters counters;
};

// The cells the record covers at the anchor, worked out from its offsets alone.
InteriorMask coveredByRecord(const PieceRecord& record, int anchor) {
  const CellPos a = interiorCell(anchor);
  InteriorMask covered = 0;
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    covered |= interiorBit(a.x + c.x, a.y + c.y, a.z + c.z);
  }
  return covered;
}

class PlacementTableTest : public testing::Test {
 protected:
  // The boards of the cases: fresh, or with pieces 4 and then 1 placed as the search would place
  // them, by tryPlacePiece with the first orientation that fits at the next empty cell.
  void prepareBoard(int pieces_placed) {
    constexpr int kPlacedPieces[] = {4, 1};
    initBoard(now_.board);
    now_.counters = kCountersAtStart;
    for (int i = 0; i < pieces_placed; ++i) {
      const OrientationRow& row = orientations_.rows[kPlacedPieces[i]];
      const CellPos anchor = nextEmptyCell();
      int o = 0;
      while (o < row.count && tryPlace(row.records[o], anchor) == 0) ++o;
      ASSERT_LT(o, row.count);
    }
  }

  CellPos nextEmptyCell() {
    CellPos anchor = {0, 0, 0};
    EXPECT_EQ(findNextEmptyCell(now_.board, anchor), 0);
    return anchor;
  }

  int tryPlace(const PieceRecord& record, const CellPos& anchor) {
    return tryPlacePiece(now_.board, now_.counters, record, anchor);
  }

  const OrientationTable orientations_ = builtOrientationTable();
  const PlacementTable table_ = buildPlacementTable(orientations_);
  Snapshot now_;
  SearchBoard& board_ = now_.board;
};

// Each fitting bit must be tryPlacePiece's answer for its record and anchor, and placing and
// lifting the placement must change the cells and the mask exactly as the cell operations do.
TEST_F(PlacementTableTest, EveryPlacementFitsPlacesAndLiftsAsTheCellOperationsDo) {
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    const Snapshot start = now_;
    for (int n = 0; n < kInteriorCells; ++n) {
      const PieceOrientations fitting = fittingOrientations(table_, n, board_.occupied, kAllPieces);
      for (int p = 0; p < kPieceCount; ++p) {
        const OrientationRow& row = orientations_.rows[p];
        for (int o = 0; o < row.count; ++o) {
          SCOPED_TRACE(testing::Message() << "board " << pieces_placed << ", piece " << p
                                          << ", anchor " << n << ", orientation " << o);
          const int by_cells = tryPlace(row.records[o], interiorCell(n));
          const Snapshot expected = now_;
          now_ = start;
          const bool fits = (orientationsOf(table_, fitting, p) >> o & 1) != 0;
          ASSERT_EQ(fits, by_cells == 1);
          if (!fits) continue;
          const Placement placement = placementWithin(table_, p, n, o);
          EXPECT_EQ(board_.occupied | coveredWithin(table_, p, n, o), expected.board.occupied);
          placeOnBoard(board_, placement);
          countPlacement(now_.counters);
          EXPECT_EQ(board_.cells, expected.board.cells);
          EXPECT_EQ(board_.occupied, expected.board.occupied);
          EXPECT_EQ(now_.counters.tiles_succeeded, expected.counters.tiles_succeeded);
          liftPlacement(board_, placement);
          EXPECT_EQ(board_.cells, start.board.cells);
          EXPECT_EQ(board_.occupied, start.board.occupied);
          now_ = start;
        }
      }
    }
  }
}

// The scan reads whatever mask it is given: the board's own, or the one a placement would leave.
TEST_F(PlacementTableTest, MaskScanFindsWhatTheCellScanFinds) {
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    const InteriorMask occupied = board_.occupied;
    board_.occupied = kOutsideInterior;  // the cell scan must not read it
    for (int n = 0; n < kInteriorCells; ++n) {
      SCOPED_TRACE(testing::Message() << "board " << pieces_placed << ", anchor " << n);
      CellPos by_cells = interiorCell(n);
      int by_mask = n;
      const int expected = findNextEmptyCell(board_, by_cells);
      EXPECT_EQ(findNextFreeCell(occupied, by_mask), expected);
      EXPECT_EQ(interiorCell(by_mask).x, by_cells.x);
      EXPECT_EQ(interiorCell(by_mask).y, by_cells.y);
      EXPECT_EQ(interiorCell(by_mask).z, by_cells.z);
    }
  }
}

// Reachable boards and masks no search builds, and every subset of the pieces: each bit of
// fittingOrientations must be the one AND of its record's cells with the mask, for the pieces asked
// about only, and no bit may stand for an empty orientation slot or lie outside the lanes.
TEST_F(PlacementTableTest, FittingOrientationsAreTheOneAndTestOfEveryPlacement) {
  std::vector<InteriorMask> masks;
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    masks.push_back(board_.occupied);
  }
  for (const InteriorMask scattered : {0x0000001u, 0x2AAAAAAu, 0x5555555u, 0x7FFFFFEu, 0x0F0F0F0u}) {
    masks.push_back(scattered | kOutsideInterior);
  }
  for (const InteriorMask mask : masks) {
    for (int n = 0; n < kInteriorCells; ++n) {
      OrientationSet expected[kPieceCount] = {};
      for (int p = 0; p < kPieceCount; ++p) {
        for (int o = 0; o < orientations_.rows[p].count; ++o) {
          const InteriorMask covered = coveredByRecord(orientations_.rows[p].records[o], n);
          if ((covered & mask) == 0) expected[p] |= OrientationSet{1} << o;
        }
      }
      for (PieceSet pieces = 0; pieces <= kAllPieces; ++pieces) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << mask << ", anchor " << n << ", pieces " << pieces);
        const PieceOrientations fitting = fittingOrientations(table_, n, mask, pieces);
        int in_lanes = 0;
        for (int p = 0; p < kPieceCount; ++p) {
          const bool asked = (pieces & pieceBit(p)) != 0;
          ASSERT_EQ(orientationsOf(table_, fitting, p), asked ? expected[p] : 0) << "piece " << p;
          in_lanes += std::popcount(orientationsOf(table_, fitting, p));
        }
        ASSERT_EQ(std::popcount(fitting[0]) + std::popcount(fitting[1]), in_lanes);
      }
    }
  }
}

// Every orientation has a bit of its own: the lanes lie within their words and do not overlap.
TEST_F(PlacementTableTest, LanesGiveEveryOrientationABitOfItsOwn) {
  PieceOrientations taken = {};
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationLane& lane = table_.lanes[p];
    const int count = orientations_.rows[p].count;
    SCOPED_TRACE(testing::Message() << "piece " << p);
    EXPECT_EQ(lane.all, (OrientationSet{1} << count) - 1);
    ASSERT_TRUE(lane.word >= 0 && lane.word < kOrientationWords);
    ASSERT_TRUE(lane.shift >= 0 && lane.shift + count <= 64);
    const uint64_t bits = uint64_t{lane.all} << lane.shift;
    EXPECT_EQ(taken[lane.word] & bits, 0u);
    taken[lane.word] |= bits;
  }
}

// Pieces with more orientations than two words hold stop the run before the search.
using PlacementTableDeathTest = PlacementTableTest;

TEST_F(PlacementTableDeathTest, PiecesWhoseOrientationsFindNoRoomStopTheRun) {
  const DeathTestFile console("console.txt");
  EXPECT_EXIT(
      {
        std::freopen(console.path().string().c_str(), "w", stdout);
        OrientationTable too_many = orientations_;
        for (OrientationRow& row : too_many.rows) row.count = kMaxOrientations;
        buildPlacementTable(too_many);
      },
      testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EQ(readFile(console.path()),
            textModeBytes("no room for the orientations of piece 4 in the placement table\n"));
}

// From every cursor in the row, including its last orientation: the same orientation and counts as
// tryPlacePiece called on each orientation after the cursor in turn until one is placed, only that
// one taken out of the untried set; the board stays as it was.
TEST_F(PlacementTableTest, TakingTheLowestUntriedCountsAsSuccessiveTryPlacePiece) {
  const StepCounts counts = buildStepCounts(orientations_);
  prepareBoard(1);
  const CellPos anchor = nextEmptyCell();
  const int n = interiorNumber(anchor);
  const Snapshot start = now_;
  const PieceOrientations fitting = fittingOrientations(table_, n, board_.occupied, kAllPieces);
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientations_.rows[p];
    for (int cursor = -1; cursor < row.count; ++cursor) {
      SCOPED_TRACE(testing::Message() << "piece " << p << ", cursor " << cursor);
      int expected = cursor + 1;
      while (expected < row.count && tryPlace(row.records[expected], anchor) == 0) ++expected;
      SearchCounters expected_counters = now_.counters;
      const bool found = expected < row.count;
      if (found) --expected_counters.tiles_succeeded;  // counted by the placing
      now_ = start;
      const OrientationSet after_cursor = orientationsOf(table_, fitting, p) >> (cursor + 1)
                                                                                    << (cursor + 1);
      OrientationSet untried = after_cursor;
      const int taken = takeLowest(untried);
      countAttempts(now_.counters, counts, p, cursor, taken);
      EXPECT_EQ(taken, found ? expected : -1);
      EXPECT_EQ(untried, found ? after_cursor & ~(OrientationSet{1} << expected) : 0u);
      EXPECT_EQ(board_.cells, start.board.cells);
      EXPECT_EQ(board_.occupied, start.board.occupied);
      EXPECT_EQ(now_.counters.tiles_attempted, expected_counters.tiles_attempted);
      EXPECT_EQ(now_.counters.tiles_succeeded, expected_counters.tiles_succeeded);
      now_ = start;
    }
  }
}

}  // namespace

}  // namespace korvandel::builtin
