// The search loop, as four steps that hand control to one another:
//
//   scan       find the first empty cell at or after the anchor          -> candidate | back out
//   candidate  try the next orientation (or next piece) at position L+1  -> scan | full board |
//                                                                           back out | finished
//   back out   take the piece at level L off again                       -> candidate
//   full board register the board, report it                             -> scan
//
// The invariant that makes a forward-only scan sound: every cell before the anchor in scan order
// is covered or a wall. A placement puts the reference cube, the piece's smallest cube in scan
// order, on the anchor, so all its other cubes lie after it; a back-out restores the anchor at
// which the removed piece was placed.
//
// The steps work on the occupancy mask and the placement table (search/placement_table.h): the
// anchor is an interior cell number, and a placement is found by its piece, anchor and cursor.
#include "search/search_driver.h"

#include <array>
#include <cstdio>

#include "pieces/orientation_table.h"
#include "pieces/run_state.h"
#include "search/board.h"
#include "search/piece_order.h"
#include "search/placement_table.h"
#include "solutions/solution_report.h"
#include "solutions/solution_store.h"

namespace {

// Scan result the driver sets itself when the position after the level has nothing left.
constexpr int kExhausted = -2;
constexpr int kLastPosition = kPieceCount - 1;

enum class Step { kScan, kBackOut, kCandidate, kFullBoard, kFinished, kStoreFull };

// Entry L: the anchor at which the piece at position L was placed, and its placement there.
struct PlacedPiece {
  int anchor;
  const Placement* placement;
};
using AnchorStack = std::array<PlacedPiece, kPieceCount>;

struct DriverState {
  int level = -1;  // position of the last piece placed; -1 while the board is empty
  // Interior number of the anchor. The scan starts from cell (1, 1, 1), number 0: every cell
  // before it in scan order is a wall.
  int anchor = 0;
  AnchorStack anchor_stack = {};
  int scan_result = 0;  // findNextFreeCell's result, or kExhausted
};

Step scanStep(DriverState& s) {
  s.scan_result = findNextFreeCell(s.anchor);
  return s.scan_result == 0 ? Step::kCandidate : Step::kBackOut;
}

// Only an exhausted position puts the order after the level back; after an isolated cell or a
// full board the same piece goes on with its next orientation.
Step backOutStep(DriverState& s) {
  const PlacedPiece& placed = s.anchor_stack[s.level];
  s.anchor = placed.anchor;
  removePlacement(*placed.placement);
  if (s.scan_result == kExhausted) resetOrderTail(s.level);
  --s.level;
  return Step::kCandidate;
}

// Tries the orientations left at position q in table order, one counted placement attempt each,
// until one fits or the row is used up; the anchor is the same for all of them. The cursor is
// stored once the step ends, since nothing reads it in between.
Step candidateStep(DriverState& s) {
  const int q = s.level + 1;
  const int32_t piece = pieceOrder[q];
  const Placement* const row = placementTable.at[piece][s.anchor];
  const Placement* const row_end = row + orientationTable.rows[piece].count;
  const Placement* const placed = placeFirstFitting(row + orientationCursors[q] + 1, row_end);
  if (placed != row_end) {
    orientationCursors[q] = static_cast<int32_t>(placed - row);
    s.level = q;
    s.anchor_stack[q] = {s.anchor, placed};
    return q == kLastPosition ? Step::kFullBoard : Step::kScan;
  }
  orientationCursors[q] = -1;
  if (advancePieceAt(q) == 1) return Step::kCandidate;
  if (s.level <= -1) return Step::kFinished;
  s.scan_result = kExhausted;
  return Step::kBackOut;
}

// A full board then scans to 1, so the back-out takes the last piece off without touching the
// order.
Step fullBoardStep() {
  switch (registerSolution()) {
    case 1:
      printFoundNotice();
      printSolutionReport(nullptr);
      printSolutionGrid(solutionFile, 1);
      return Step::kScan;
    case 0:
      ++searchCounters.duplicates;
      printDuplicateNotice();
      return Step::kScan;
    default:
      std::printf(
          "Solution store full at %d solutions: search stopped, since a new solution can no "
          "longer be told from a rotation\n",
          searchCounters.solutions);
      return Step::kStoreFull;
  }
}

Step perform(Step step, DriverState& s) {
  switch (step) {
    case Step::kScan: return scanStep(s);
    case Step::kBackOut: return backOutStep(s);
    case Step::kCandidate: return candidateStep(s);
    case Step::kFullBoard: return fullBoardStep();
    default: return step;
  }
}

}  // namespace

int runSearch() {
  initBoard();
  buildPlacementTable();
  DriverState state;
  Step step = Step::kScan;
  while (step != Step::kFinished && step != Step::kStoreFull) step = perform(step, state);
  return step == Step::kFinished ? 1 : 0;
}
