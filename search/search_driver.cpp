// The search loop. Position q is the next one to fill; the pieces at positions 0 .. q-1 are on the
// board. Each turn of the loop tries the next orientation of the piece at q at q's anchor:
//
//   it fits      scan for the first empty cell after it     -> position q+1 there | take it off
//   none left    the next larger piece at q, same anchor    -> try again | back out to q-1
//
// Taking a piece off keeps position q and goes on with its next orientation; that is what follows
// an isolated cell and every full board (which has no empty cell left to scan for). Backing out
// takes the piece at q-1 off and goes on with its next orientation.
//
// The invariant that makes a forward-only scan sound: every cell before the anchor in scan order
// is covered or a wall. A placement puts the reference cube, the piece's smallest cube in scan
// order, on the anchor, so all its other cubes lie after it; a back-out restores the anchor at
// which the removed piece was placed.
//
// The loop works on the occupancy mask and the placement table (search/placement_table.h): the
// anchor is an interior cell number, and a placement is found by its piece, anchor and cursor.
// The pieces after position q are always ascending (see advancePieceWithin), so each position keeps
// its piece and the later ones as a set, and pieceOrder holds positions 0 .. q; the tail is written
// out before a report prints it and when the search ends.
#include "search/search_driver.h"

#include <array>
#include <bit>
#include <cstdio>

#include "pieces/run_state.h"
#include "search/board.h"
#include "search/piece_order.h"
#include "search/placement_table.h"
#include "solutions/solution_report.h"
#include "solutions/solution_store.h"

namespace {

constexpr int kLastPosition = kPieceCount - 1;
constexpr PieceSet kAllPieces = pieceBit(kPieceCount) - 1;

// What the loop keeps for one position while it is filled.
struct Position {
  int anchor;          // interior number of the cell its piece goes on
  PieceSet remaining;  // its piece and the pieces after it
  // The orientations of each piece that fit at the anchor, tested when the loop came to the
  // position. Every piece placed after it is off again whenever the loop is back at the position,
  // so the board they were tested on is the board there.
  PieceOrientations fitting;
  const Placement* placed;  // its piece's placement while on the board
};

// Position q, newly reached, at the anchor.
Position arriveAt(int anchor, PieceSet remaining) {
  return {anchor, remaining, fittingOrientations(anchor, occupiedCells), nullptr};
}

// Registers the full board and reports it. A new solution that finds the store full is neither
// stored nor counted; the first one is announced, and store_overflowed is set.
void fullBoard(bool& store_overflowed) {
  switch (registerSolution()) {
    case 1:
      printFoundNotice();
      printSolutionReport(nullptr);
      printSolutionGrid(solutionFile, 1);
      break;
    case 0:
      ++searchCounters.duplicates;
      printDuplicateNotice();
      break;
    default:
      if (!store_overflowed) {
        std::printf(
            "Solution store full at %d solutions: later new solutions can be neither stored nor "
            "told from rotations, and are not counted\n",
            searchCounters.solutions);
      }
      store_overflowed = true;
  }
}

}  // namespace

// The empty board's first cell is (1, 1, 1), number 0: every cell before it in scan order is a
// wall, and its forward neighbours are empty.
int runSearch() {
  initBoard();
  buildPlacementTable();
  std::array<Position, kPieceCount> at = {};
  int q = 0;
  at[0] = arriveAt(0, kAllPieces);
  bool store_overflowed = false;
  for (;;) {
    Position& position = at[q];
    const int32_t piece = pieceOrder[q];
    const int o =
        placeFirstOf(position.fitting[piece], piece, position.anchor, orientationCursors[q] + 1);
    if (o >= 0) {
      orientationCursors[q] = o;
      position.placed = &placementTable.at[piece][position.anchor][o];
      if (q == kLastPosition) {
        fullBoard(store_overflowed);
        liftPlacement(*position.placed);
        continue;
      }
      int next = position.anchor;
      if (findNextFreeCell(next) != 0) {
        liftPlacement(*position.placed);
        continue;
      }
      const PieceSet later = position.remaining & ~pieceBit(piece);
      ++q;
      at[q] = arriveAt(next, later);
      pieceOrder[q] = std::countr_zero(later);
      continue;
    }
    orientationCursors[q] = -1;
    if (advancePieceWithin(q, position.remaining) == 1) continue;
    if (q == 0) break;
    --q;
    liftPlacement(*at[q].placed);
    resetOrderTailWithin();
  }
  writeOrderTail(0, kAllPieces & ~pieceBit(pieceOrder[0]));
  return store_overflowed ? 0 : 1;
}
