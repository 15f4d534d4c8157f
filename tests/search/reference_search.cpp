/*
 * Runs the whole search as a loop over steps, using the plain cell operations, and returns a trace
 * of what happened. A scan finds the next cell to fill, a candidate step tries one orientation
 * there, and a back-out lifts the last piece. State holds the depth and anchors, while the board,
 * piece order, cursors and counters are globals that the steps change in place.
 */
#include "tests/search/reference_search.h"

#include <array>

#include "pieces/orientation_table.h"
#include "pieces/run_state.h"
#include "search/board.h"
#include "solutions/solution_report.h"
#include "solutions/solution_store.h"

namespace {

constexpr int kExhausted = -2;  // the scan result set when a position has nothing left

enum class Step { kScan, kBackOut, kCandidate, kFullBoard, kFinished };

struct State {
  int level = -1;  // position of the last piece placed
  CellPos anchor = {0, 0, 0};
  std::array<CellPos, kPieceCount> anchor_stack = {};
  int scan_result = 0;
  ReferenceTrace trace;
};

const PieceRecord& recordInUse(int position) {
  return orientationTable.rows[pieceOrder[position]].records[orientationCursors[position]];
}

Step scan(State& s) {
  s.scan_result = findNextEmptyCell(s.anchor);
  if (s.scan_result == 0) ++s.trace.scans_found;
  if (s.scan_result == -1) ++s.trace.scans_isolated;
  if (s.scan_result == 1) ++s.trace.scans_full;
  return s.scan_result == 0 ? Step::kCandidate : Step::kBackOut;
}

// Lifts the piece at level and restores its anchor, so the next candidate step tries its following
// orientation in the same cell. The level drops last because the steps before it need the old
// value. Only an exhausted position has run through its pieces, so only then is the tail sorted
// again.
Step backOut(State& s) {
  s.anchor = s.anchor_stack[s.level];
  removePiece(recordInUse(s.level), s.anchor);
  if (s.scan_result == kExhausted) {
    resetOrderTail(s.level);
    ++s.trace.exhausted_backouts;
  }
  --s.level;
  return Step::kCandidate;
}

Step candidate(State& s) {
  const int q = s.level + 1;
  // The cursor moves before it is used, so -1 means that orientation 0 comes next.
  if (++orientationCursors[q] == orientationTable.rows[pieceOrder[q]].count) {
    orientationCursors[q] = -1;
    if (advancePieceAt(q) == 1) {
      ++s.trace.advances;
      return Step::kCandidate;
    }
    if (s.level <= -1) return Step::kFinished;
    s.scan_result = kExhausted;
    return Step::kBackOut;
  }
  if (tryPlacePiece(recordInUse(q), s.anchor) == 0) return Step::kCandidate;
  s.level = q;
  s.anchor_stack[q] = s.anchor;
  return q == kPieceCount - 1 ? Step::kFullBoard : Step::kScan;
}

// Traces duplicates too. A result other than 1 or 0, such as kStoreFull, prints and counts
// nothing.
Step fullBoard(State& s) {
  s.trace.full_board_orders.push_back(pieceOrder);
  s.trace.full_board_cursors.push_back(orientationCursors);
  const int result = registerSolution();
  if (result == 1) {
    printFoundNotice();
    printSolutionReport(nullptr);
    printSolutionGrid(solutionFile, 1);
  } else if (result == 0) {
    ++searchCounters.duplicates;
    printDuplicateNotice();
  }
  return Step::kScan;
}

}  // namespace

ReferenceTrace runReferenceSearch() {
  initBoard();
  State s;
  for (Step step = Step::kScan; step != Step::kFinished;) {
    switch (step) {
      case Step::kScan: step = scan(s); break;
      case Step::kBackOut: step = backOut(s); break;
      case Step::kCandidate: step = candidate(s); break;
      case Step::kFullBoard: step = fullBoard(s); break;
      case Step::kFinished: break;
    }
  }
  return s.trace;
}
