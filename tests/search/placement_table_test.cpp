// The mask operations of the search must do exactly what the cell operations do for the record and
// anchor each placement was worked out from. Every orientation at every anchor is checked against
// them on a few boards built through the cell operations.
#include "search/placement_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pieces/run_state.h"
#include "search/board.h"
#include "tests/test_support.h"

namespace {

constexpr PieceSet kAllPieces = pieceBit(kPieceCount) - 1;

struct BoardState {
  Board cells;
  CellMask occupied;
  SearchCounters counters;
};

BoardState saved() { return {board, occupiedCells, searchCounters}; }

void restore(const BoardState& state) {
  board = state.cells;
  occupiedCells = state.occupied;
  searchCounters = state.counters;
}

bool sameCounters(const SearchCounters& a, const SearchCounters& b) {
  return a.tiles_attempted == b.tiles_attempted && a.tiles_succeeded == b.tiles_succeeded;
}

// The cells the record covers at the anchor, worked out from its offsets alone.
CellMask coveredByRecord(const PieceRecord& record, int anchor) {
  const CellPos a = interiorCell(anchor);
  CellMask covered = 0;
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    covered |= cellBit(a.x + c.x, a.y + c.y, a.z + c.z);
  }
  return covered;
}

class PlacementTableTest : public testing::Test {
 protected:
  void SetUp() override {
    prepareSearchTables();
    buildPlacementTable();
  }

  // The boards of the cases: fresh, or with pieces 4 and then 1 placed as the search would place
  // them, by tryPlacePiece with the first orientation that fits at the next empty cell.
  static void prepareBoard(int pieces_placed) {
    constexpr int kPlacedPieces[] = {4, 1};
    initBoard();
    for (int i = 0; i < pieces_placed; ++i) {
      const OrientationRow& row = orientationTable.rows[kPlacedPieces[i]];
      const CellPos anchor = nextEmptyCell();
      int o = 0;
      while (o < row.count && tryPlacePiece(row.records[o], anchor) == 0) ++o;
      ASSERT_LT(o, row.count);
    }
  }

  static CellPos nextEmptyCell() {
    CellPos anchor = {0, 0, 0};
    EXPECT_EQ(findNextEmptyCell(anchor), 0);
    return anchor;
  }
};

// Each fitting bit must be tryPlacePiece's answer for its record and anchor, and placing and
// lifting the placement must change the cells and the mask exactly as the cell operations do.
TEST_F(PlacementTableTest, EveryPlacementFitsPlacesAndLiftsAsTheCellOperationsDo) {
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    const BoardState start = saved();
    for (int n = 0; n < kInteriorCells; ++n) {
      const PieceOrientations fitting = fittingOrientations(n, occupiedCells, kAllPieces);
      for (int p = 0; p < kPieceCount; ++p) {
        const OrientationRow& row = orientationTable.rows[p];
        for (int o = 0; o < row.count; ++o) {
          SCOPED_TRACE(testing::Message() << "board " << pieces_placed << ", piece " << p
                                          << ", anchor " << n << ", orientation " << o);
          const int by_cells = tryPlacePiece(row.records[o], interiorCell(n));
          const BoardState expected = saved();
          restore(start);
          const bool fits = (orientationsOf(fitting, p) >> o & 1) != 0;
          ASSERT_EQ(fits, by_cells == 1);
          if (!fits) continue;
          const Placement placement = placementWithin(p, n, o);
          EXPECT_EQ(occupiedCells | coveredWithin(p, n, o), expected.occupied);
          placeOnBoard(placement);
          EXPECT_EQ(board, expected.cells);
          EXPECT_EQ(occupiedCells, expected.occupied);
          EXPECT_EQ(searchCounters.tiles_succeeded, expected.counters.tiles_succeeded);
          liftPlacement(placement);
          EXPECT_EQ(board, start.cells);
          EXPECT_EQ(occupiedCells, start.occupied);
          restore(start);
        }
      }
    }
  }
}

// The scan reads whatever mask it is given: the board's own, or the one a placement would leave.
TEST_F(PlacementTableTest, MaskScanFindsWhatTheCellScanFinds) {
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    const CellMask occupied = occupiedCells;
    occupiedCells = kOutsideInterior;
    for (int n = 0; n < kInteriorCells; ++n) {
      SCOPED_TRACE(testing::Message() << "board " << pieces_placed << ", anchor " << n);
      CellPos by_cells = interiorCell(n);
      int by_mask = n;
      const int expected = findNextEmptyCell(by_cells);
      EXPECT_EQ(findNextFreeCell(occupied, by_mask), expected);
      EXPECT_EQ(interiorCell(by_mask).x, by_cells.x);
      EXPECT_EQ(interiorCell(by_mask).y, by_cells.y);
      EXPECT_EQ(interiorCell(by_mask).z, by_cells.z);
    }
    occupiedCells = occupied;
  }
}

// Reachable boards and masks no search builds, and every subset of the pieces: each bit of
// fittingOrientations must be the one AND of its record's cells with the mask, for the pieces asked
// about only, and no bit may stand for an empty orientation slot or lie outside the lanes.
TEST_F(PlacementTableTest, FittingOrientationsAreTheOneAndTestOfEveryPlacement) {
  std::vector<CellMask> masks;
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    masks.push_back(occupiedCells);
  }
  for (const CellMask scattered : {0x0000001u, 0x2AAAAAAu, 0x5555555u, 0x7FFFFFEu, 0x0F0F0F0u}) {
    masks.push_back(scattered | kOutsideInterior);
  }
  for (const CellMask mask : masks) {
    for (int n = 0; n < kInteriorCells; ++n) {
      OrientationSet expected[kPieceCount] = {};
      for (int p = 0; p < kPieceCount; ++p) {
        for (int o = 0; o < orientationTable.rows[p].count; ++o) {
          const CellMask covered = coveredByRecord(orientationTable.rows[p].records[o], n);
          if ((covered & mask) == 0) expected[p] |= OrientationSet{1} << o;
        }
      }
      for (PieceSet pieces = 0; pieces <= kAllPieces; ++pieces) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << mask << ", anchor " << n << ", pieces " << pieces);
        const PieceOrientations fitting = fittingOrientations(n, mask, pieces);
        int in_lanes = 0;
        for (int p = 0; p < kPieceCount; ++p) {
          const bool asked = (pieces & pieceBit(p)) != 0;
          ASSERT_EQ(orientationsOf(fitting, p), asked ? expected[p] : 0) << "piece " << p;
          in_lanes += std::popcount(orientationsOf(fitting, p));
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
    const OrientationLane& lane = placementTable.lanes[p];
    const int count = orientationTable.rows[p].count;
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
        for (OrientationRow& row : orientationTable.rows) row.count = kMaxOrientations;
        buildPlacementTable();
      },
      testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EQ(readFile(console.path()),
            textModeBytes("no room for the orientations of piece 4 in the placement table\n"));
}

// From every cursor in the row, including its last orientation: the same orientation and counts as
// tryPlacePiece called on each orientation after the cursor in turn until one is placed, only that
// one taken out of the untried set; the board stays as it was.
TEST_F(PlacementTableTest, TryOrientationsAfterCountsAsSuccessiveTryPlacePiece) {
  prepareBoard(1);
  const CellPos anchor = nextEmptyCell();
  const int n = interiorNumber(anchor);
  const BoardState start = saved();
  const PieceOrientations fitting = fittingOrientations(n, occupiedCells, kAllPieces);
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientationTable.rows[p];
    for (int cursor = -1; cursor < row.count; ++cursor) {
      SCOPED_TRACE(testing::Message() << "piece " << p << ", cursor " << cursor);
      int expected = cursor + 1;
      while (expected < row.count && tryPlacePiece(row.records[expected], anchor) == 0) ++expected;
      SearchCounters expected_counters = searchCounters;
      const bool found = expected < row.count;
      if (found) --expected_counters.tiles_succeeded;  // counted by the placing
      restore(start);
      const OrientationSet after_cursor = orientationsOf(fitting, p) >> (cursor + 1)
                                                                            << (cursor + 1);
      OrientationSet untried = after_cursor;
      EXPECT_EQ(tryOrientationsAfter(untried, p, cursor), found ? expected : -1);
      EXPECT_EQ(untried, found ? after_cursor & ~(OrientationSet{1} << expected) : 0u);
      EXPECT_EQ(board, start.cells);
      EXPECT_EQ(occupiedCells, start.occupied);
      EXPECT_TRUE(sameCounters(searchCounters, expected_counters));
      restore(start);
    }
  }
}

}  // namespace
