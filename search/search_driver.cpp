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
#include "search/search_driver.h"

#include <array>
#include <cstdio>

#include "pieces/orientation_table.h"
#include "pieces/run_state.h"
#include "search/board.h"
#include "search/piece_order.h"
#include "solutions/solution_report.h"
#include "solutions/solution_store.h"

namespace {

// Scan result the driver sets itself when the position after the level has nothing left.
constexpr int kExhausted = -2;
constexpr int kLastPosition = kPieceCount - 1;

enum class Step { kScan, kBackOut, kCandidate, kFullBoard, kFinished, kStoreFull };

// Entry L: the anchor at which the piece at position L was placed.
using AnchorStack = std::array<CellPos, kPieceCount>;

struct DriverState {
  int level = -1;  // position of the last piece placed; -1 while the board is empty
  CellPos anchor = {0, 0, 0};
  AnchorStack anchor_stack = {};
  int scan_result = 0;  // findNextEmptyCell's result, or kExhausted
};

const PieceRecord& recordInUse(int position) {
  const OrientationRow& row = orientationTable.rows[pieceOrder[position]];
  return row.records[orientationCursors[position]];
}

Step scanStep(DriverState& s) {
  s.scan_result = findNextEmptyCell(s.anchor);
  return s.scan_result == 0 ? Step::kCandidate : Step::kBackOut;
}

// Only an exhausted position puts the order after the level back; after an isolated cell or a
// full board the same piece goes on with its next orientation.
Step backOutStep(DriverState& s) {
  s.anchor = s.anchor_stack[s.level];
  removePiece(recordInUse(s.level), s.anchor);
  if (s.scan_result == kExhausted) resetOrderTail(s.level);
  --s.level;
  return Step::kCandidate;
}

Step candidateStep(DriverState& s) {
  const int q = s.level + 1;
  int32_t& cursor = orientationCursors[q];
  ++cursor;
  if (cursor == orientationTable.rows[pieceOrder[q]].count) {
    cursor = -1;
    if (advancePieceAt(q) == 1) return Step::kCandidate;
    if (s.level <= -1) return Step::kFinished;
    s.scan_result = kExhausted;
    return Step::kBackOut;
  }
  if (tryPlacePiece(recordInUse(q), s.anchor) == 0) return Step::kCandidate;
  s.level = q;
  s.anchor_stack[q] = s.anchor;
  return q == kLastPosition ? Step::kFullBoard : Step::kScan;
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
  DriverState state;
  Step step = Step::kScan;
  while (step != Step::kFinished && step != Step::kStoreFull) step = perform(step, state);
  return step == Step::kFinished ? 1 : 0;
}
