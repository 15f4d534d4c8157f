// The mask operations of the search must do exactly what the cell operations do for the record and
// anchor each placement was worked out from. Every table entry is checked against them on a few
// boards built through the cell operations.
#include "search/placement_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "pieces/run_state.h"
#include "search/board.h"
#include "tests/test_support.h"

namespace {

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

CellMask bitOfIndex(int index) { return cellBit(index / 25, index / 5 % 5, index % 5); }

bool sameCounters(const SearchCounters& a, const SearchCounters& b) {
  return a.tiles_attempted == b.tiles_attempted && a.tiles_succeeded == b.tiles_succeeded;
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

TEST_F(PlacementTableTest, EveryPlacementPlacesAndRemovesAsTheCellOperationsDo) {
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    const BoardState start = saved();
    for (int p = 0; p < kPieceCount; ++p) {
      const OrientationRow& row = orientationTable.rows[p];
      for (int n = 0; n < kInteriorCells; ++n) {
        for (int o = 0; o < row.count; ++o) {
          SCOPED_TRACE(testing::Message() << "board " << pieces_placed << ", piece " << p
                                          << ", anchor " << n << ", orientation " << o);
          const int by_cells = tryPlacePiece(row.records[o], interiorCell(n));
          const BoardState expected = saved();
          restore(start);
          const Placement* entry = &placementTable.at[p][n][o];
          const bool placed = placeFirstFitting(entry, entry + 1) == entry;
          EXPECT_EQ(placed, by_cells == 1);
          EXPECT_EQ(board, expected.cells);
          EXPECT_EQ(occupiedCells, expected.occupied);
          EXPECT_TRUE(sameCounters(searchCounters, expected.counters));
          if (placed) {
            EXPECT_EQ(removePlacement(*entry), 1);
            EXPECT_EQ(board, start.cells);
            EXPECT_EQ(occupiedCells, start.occupied);
          }
          restore(start);
        }
      }
    }
  }
}

TEST_F(PlacementTableTest, PlacesTheFirstFittingOfARangeAndCountsEveryTest) {
  prepareBoard(1);
  const CellPos anchor = nextEmptyCell();
  const Placement* row = placementTable.at[2][interiorNumber(anchor)];
  const int count = orientationTable.rows[2].count;
  int first_fit = 0;
  while (first_fit < count &&
         tryPlacePiece(orientationTable.rows[2].records[first_fit], anchor) == 0) {
    ++first_fit;
  }
  ASSERT_LT(first_fit, count);
  prepareBoard(1);
  const SearchCounters before = searchCounters;
  EXPECT_EQ(placeFirstFitting(row, row + count), row + first_fit);
  EXPECT_EQ(searchCounters.tiles_attempted, before.tiles_attempted + first_fit + 1);
  EXPECT_EQ(searchCounters.tiles_succeeded, before.tiles_succeeded + 1);

  // Now every one up to the placed one is refused: each is still counted, and nothing changes.
  const BoardState placed = saved();
  EXPECT_EQ(placeFirstFitting(row, row + first_fit + 1), row + first_fit + 1);
  EXPECT_EQ(board, placed.cells);
  EXPECT_EQ(occupiedCells, placed.occupied);
  EXPECT_EQ(searchCounters.tiles_attempted, placed.counters.tiles_attempted + first_fit + 1);
  EXPECT_EQ(searchCounters.tiles_succeeded, placed.counters.tiles_succeeded);
}

TEST_F(PlacementTableTest, RemovalStopsAtAMismatchAndFreesOnlyTheClearedCells) {
  const Placement* row = placementTable.at[0][0];  // piece 0 at (1, 1, 1)
  const Placement* entry = placeFirstFitting(row, row + orientationTable.rows[0].count);
  ASSERT_NE(entry, row + orientationTable.rows[0].count);
  board[entry->cells[2]] = 5;  // another piece where slot 2 should be
  EXPECT_EQ(removePlacement(*entry), 0);
  for (int k = 0; k < entry->cube_count; ++k) {
    SCOPED_TRACE(testing::Message() << "slot " << k);
    EXPECT_EQ(board[entry->cells[k]], k < 2 ? kEmpty : (k == 2 ? 5 : 0));
    EXPECT_EQ((occupiedCells & bitOfIndex(entry->cells[k])) != 0, k >= 2);
  }
}

TEST_F(PlacementTableTest, MaskScanFindsWhatTheCellScanFinds) {
  for (int pieces_placed = 0; pieces_placed <= 2; ++pieces_placed) {
    prepareBoard(pieces_placed);
    for (int n = 0; n < kInteriorCells; ++n) {
      SCOPED_TRACE(testing::Message() << "board " << pieces_placed << ", anchor " << n);
      CellPos by_cells = interiorCell(n);
      int by_mask = n;
      const int expected = findNextEmptyCell(by_cells);
      EXPECT_EQ(findNextFreeCell(by_mask), expected);
      EXPECT_EQ(interiorCell(by_mask).x, by_cells.x);
      EXPECT_EQ(interiorCell(by_mask).y, by_cells.y);
      EXPECT_EQ(interiorCell(by_mask).z, by_cells.z);
    }
  }
}

// Reachable boards and masks no search builds: each bit of fittingOrientations must be the one
// AND of placeFirstFitting, and no bit may stand for an empty orientation slot or padding slot.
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
      const PieceOrientations fitting = fittingOrientations(n, mask);
      for (int p = 0; p < kPieceSlots; ++p) {
        SCOPED_TRACE(testing::Message() << "mask " << mask << ", anchor " << n << ", piece " << p);
        OrientationSet expected = 0;
        for (int o = 0; p < kPieceCount && o < orientationTable.rows[p].count; ++o) {
          if ((placementTable.at[p][n][o].covered & mask) == 0) expected |= OrientationSet{1} << o;
        }
        EXPECT_EQ(fitting[p], expected);
      }
    }
  }
}

// From every start in the row, including the row's end: the same placement, board and counts as
// placeFirstFitting over the rest of the row; and the lift takes the placement off again.
TEST_F(PlacementTableTest, PlaceFirstOfCountsAndPlacesAsPlaceFirstFitting) {
  prepareBoard(1);
  const int n = interiorNumber(nextEmptyCell());
  const BoardState start = saved();
  const PieceOrientations fitting = fittingOrientations(n, occupiedCells);
  for (int p = 0; p < kPieceCount; ++p) {
    const Placement* const row = placementTable.at[p][n];
    const int count = orientationTable.rows[p].count;
    for (int first = 0; first <= count; ++first) {
      SCOPED_TRACE(testing::Message() << "piece " << p << ", first " << first);
      const Placement* const expected = placeFirstFitting(row + first, row + count);
      const BoardState expected_state = saved();
      restore(start);
      const int o = placeFirstOf(fitting[p], p, n, first);
      EXPECT_EQ(o < 0 ? row + count : row + o, expected);
      EXPECT_EQ(board, expected_state.cells);
      EXPECT_EQ(occupiedCells, expected_state.occupied);
      EXPECT_TRUE(sameCounters(searchCounters, expected_state.counters));
      if (o >= 0) {
        liftPlacement(row[o]);
        EXPECT_EQ(board, start.cells);
        EXPECT_EQ(occupiedCells, start.occupied);
      }
      restore(start);
    }
  }
}

}  // namespace
