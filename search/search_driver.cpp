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
// The loop works on the occupancy mask and the placement table (search/placement_table.h): the
// anchor is an interior cell number, and a placement is found by its piece, anchor and cursor.
// The pieces after position q are always ascending (see advancePieceWithin), so each position keeps
// its piece and the later ones as a set, and pieceOrder holds positions 0 .. q; the tail is written
// out before a report prints it and when the search ends.
//
// A placement is first judged on the mask it would leave. When that mask has an isolated cell
// next, or a dead end, all the loop would do is place the piece, take the fixed steps that follow,
// which print nothing, and take it off again. Those steps are counted at once and the cells are
// never written: a placement is written to the board only when the loop goes on to position q+1 on
// it, or fills the board. The one exception is a dead end on whose advances a progress report falls
// (see passDeadEnd): it is visited step by step.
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
Position positionAt(int anchor, PieceSet pieces, const PieceOrientations& fitting) {
  return {fitting, orientationsOf(fitting, std::countr_zero(pieces)), anchor, pieces};
}

// What a dead end's fixed steps count, per set of the pieces left.
struct DeadEndCounts {
  int64_t attempts;      // every orientation of every piece, each refused in full
  int32_t permutations;  // one per piece: an advance to each but the first, and the back-out
};

std::array<DeadEndCounts, kAllPieces + 1> deadEndCounts = {};

void buildDeadEndCounts() {
  for (PieceSet s = 1; s <= kAllPieces; ++s) {
    const int last = std::bit_width(s) - 1;
    const DeadEndCounts& rest = deadEndCounts[s & ~pieceBit(last)];
    deadEndCounts[s] = {rest.attempts + placementTable.orientation_counts[last],
                        rest.permutations + 1};
  }
}

bool noneFits(const PieceOrientations& fitting) { return (fitting[0] | fitting[1]) == 0; }

// Whether one of the next `advances` advances would bring the counter to a progress report.
// next_report is the first multiple of kProgressInterval above the counter as last worked out; the
// counter also moves elsewhere, so it may lag behind, which only makes this work it out again.
bool reportDueWithin(int advances, int64_t& next_report) {
  const int64_t last = searchCounters.permutations + advances;
  if (last < next_report) return false;
  next_report = (searchCounters.permutations / kProgressInterval + 1) * kProgressInterval;
  return last >= next_report;
}

// A dead end: no piece left fits at the next anchor of a placement. The loop would make the
// placement (a success), try each piece left in full there with an advance from each to the next,
// back out (a permutation) and take the placement off again. Counts all of that and returns true,
// unless one of those advances is due for a progress report: then it counts nothing and returns
// false, and the loop visits the dead end step by step, so that the report shows its moment.
bool passDeadEnd(PieceSet later, int64_t& next_report) {
  const DeadEndCounts& counts = deadEndCounts[later];
  if (reportDueWithin(counts.permutations - 1, next_report)) [[unlikely]]
    return false;
  searchCounters.tiles_attempted += counts.attempts;
  searchCounters.permutations += counts.permutations;
  ++searchCounters.tiles_succeeded;
  return true;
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
  buildDeadEndCounts();
  int64_t next_report = 0;
  std::array<Position, kPieceCount> at = {};
  int q = 0;
  at[0] = positionAt(0, kAllPieces, fittingOrientations(0, occupiedCells, kAllPieces));
  bool store_overflowed = false;
  for (;;) {
    Position& position = at[q];
    const int32_t piece = pieceOrder[q];
    const int o = tryOrientationsAfter(position.untried, piece, orientationCursors[q]);
    if (o >= 0) {
      orientationCursors[q] = o;
      if (q == kLastPosition) [[unlikely]] {
        const Placement placement = placementWithin(piece, position.anchor, o);
        placeOnBoard(placement);
        fullBoard(store_overflowed);
        liftPlacement(placement);
        continue;
      }
      const CellMask after = occupiedCells | coveredWithin(piece, position.anchor, o);
      int next = position.anchor;
      if (findNextFreeCell(after, next) != 0) {
        ++searchCounters.tiles_succeeded;  // made, and taken off at once
        continue;
      }
      const PieceSet later = position.remaining & ~pieceBit(piece);
      const PieceOrientations fitting = fittingOrientations(next, after, later);
      if (noneFits(fitting) && passDeadEnd(later, next_report)) continue;
      placeOnBoard(placementWithin(piece, position.anchor, o));
      ++q;
      at[q] = positionAt(next, later, fitting);
      pieceOrder[q] = std::countr_zero(later);
      continue;
    }
    orientationCursors[q] = -1;
    if (advancePieceWithin(q, position.remaining) == 1) {
      position.untried = orientationsOf(position.fitting, pieceOrder[q]);
      continue;
    }
    if (q == 0) break;
    --q;
    liftPlacement(placementWithin(pieceOrder[q], at[q].anchor, orientationCursors[q]));
    resetOrderTailWithin();
  }
  writeOrderTail(0, kAllPieces & ~pieceBit(pieceOrder[0]));
  return store_overflowed ? 0 : 1;
}
