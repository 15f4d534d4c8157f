// The search loop. Position q is the next one to fill; the pieces at positions 0 .. q-1 are on the
// board. Each turn of the loop tries the next orientation of the piece at q at q's anchor:
//
//   it fits      scan for the first empty cell after it     -> position q+1 there | take it off
//   none left    the next larger piece at q, same anchor    -> try again | back out to q-1
//
// Taking a piece off keeps position q and goes on with its next orientation; that is what follows
// an isolated cell, a dead end (no piece left fits at the next anchor) and every full board (which
// has no empty cell left to scan for). Backing out takes the piece at q-1 off and goes on with its
// next orientation.
//
// The invariant that makes a forward-only scan sound: every cell before the anchor in scan order
// is covered or a wall. A placement puts the reference cube, the piece's smallest cube in scan
// order, on the anchor, so all its other cubes lie after it; a back-out restores the anchor at
// which the removed piece was placed.
//
// The loop works on the occupancy mask and the placement table (builtin/placement_table.h): the
// anchor is an interior cell number, and a placement is found by its piece, anchor and cursor.
// The pieces after position q are always ascending (builtin/piece_order.h), so each position keeps
// its piece and the later ones as a set, and the piece order holds positions 0 .. q; the tail is
// written out before a report prints it and when the search ends.
//
// A placement is first judged on the mask it would leave. When that mask has an isolated cell
// next, or a dead end, all the loop would do is place the piece, take the fixed steps that follow,
// which print nothing, and take it off again. Those steps are counted at once and the cells are
// never written: a placement is written to the board only when the loop goes on to position q+1 on
// it, or fills the board. The one exception is a dead end on whose advances a progress report falls
// (see passDeadEnd): it is visited step by step. What the skipped steps count is stated with the
// counting operations, in builtin/step_counts.h.
#include "builtin/search_driver.h"

#include <array>
#include <bit>

#include "builtin/piece_order.h"
#include "builtin/placement_table.h"
#include "builtin/step_counts.h"

namespace korvandel::builtin {

namespace {

constexpr int kLastPosition = kPieceCount - 1;

// What the loop keeps for one position while it is filled.
struct alignas(16) Position {
  // The orientations of each of its pieces that fit at the anchor, tested on the mask the
  // placement before it leaves, just before the loop came to the position. Every piece placed
  // after it is off again whenever the loop is back at the position, so that is the board there.
  // First, so that its two words load and store as one aligned vector.
  PieceOrientations fitting;
  OrientationSet untried;  // those of its piece after its cursor
  int anchor;              // interior number of the cell its piece goes on
  PieceSet remaining;      // its piece and the pieces after it
};

// A position as the loop comes to it: its piece is the lowest of `pieces`, with no orientation
// tried yet.
Position positionAt(const PlacementTable& table, int anchor, PieceSet pieces,
                    const PieceOrientations& fitting) {
  return {fitting, orientationsOf(table, fitting, std::countr_zero(pieces)), anchor, pieces};
}

bool noneFits(const PieceOrientations& fitting) { return (fitting[0] | fitting[1]) == 0; }

}  // namespace

// The empty board's first cell is (1, 1, 1), number 0: every cell before it in scan order is a
// wall, and its forward neighbours are empty.
void runSearch(const OrientationTable& orientations, SearchState& state, FullBoardHandler handler) {
  const PlacementTable table = buildPlacementTable(orientations);
  const StepCounts counts = buildStepCounts(orientations);
  SearchBoard& board = state.board;
  PieceOrder& order = state.figures.piece_order;
  OrientationCursors& cursors = state.figures.cursors;
  SearchCounters& counters = state.figures.counters;
  initBoard(board);
  int64_t next_report = 0;
  std::array<Position, kPieceCount> at = {};
  int q = 0;
  at[0] =
      positionAt(table, 0, kAllPieces, fittingOrientations(table, 0, board.occupied, kAllPieces));
  for (;;) {
    Position& position = at[q];
    const int32_t piece = order[q];
    const int o = takeLowest(position.untried);
    countAttempts(counters, counts, piece, cursors[q], o);
    if (o >= 0) {
      cursors[q] = o;
      if (q == kLastPosition) [[unlikely]] {
        const Placement placement = placementWithin(table, piece, position.anchor, o);
        placeOnBoard(board, placement);
        countPlacement(counters);
        handler(board.cells, state.figures);
        liftPlacement(board, placement);
        continue;
      }
      const InteriorMask after = board.occupied | coveredWithin(table, piece, position.anchor, o);
      int next = position.anchor;
      if (findNextFreeCell(after, next) != 0) {
        countPlacement(counters);  // made, and taken off at once
        continue;
      }
      const PieceSet later = position.remaining & ~pieceBit(piece);
      const PieceOrientations fitting = fittingOrientations(table, next, after, later);
      if (noneFits(fitting) && passDeadEnd(counters, counts, later, next_report)) continue;
      placeOnBoard(board, placementWithin(table, piece, position.anchor, o));
      countPlacement(counters);
      ++q;
      at[q] = positionAt(table, next, later, fitting);
      order[q] = std::countr_zero(later);
      continue;
    }
    cursors[q] = -1;
    if (advancePieceWithin(order, q, position.remaining) == 1) {
      if (countAdvance(counters)) [[unlikely]]
        printProgressReportWithin(state.figures, q, position.remaining);
      position.untried = orientationsOf(table, position.fitting, order[q]);
      continue;
    }
    if (q == 0) break;
    --q;
    liftPlacement(board, placementWithin(table, order[q], at[q].anchor, cursors[q]));
    countBackOut(counters);
  }
  writeOrderTail(order, 0, kAllPieces & ~pieceBit(order[0]));
}

}  // namespace korvandel::builtin
