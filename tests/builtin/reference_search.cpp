/*
 * Runs a backtracking search as a loop over steps, each returning the step to run next. A scan
 * moves the anchor to the next empty cell, and a candidate step tries one orientation there at the
 * position after the last placed piece. Success leads to another scan or a full board, failure to
 * the next orientation, then the next piece, then a back-out. The search finishes when the first
 * position has nothing left.
 */
#include "tests/builtin/reference_search.h"

#include <array>

#include "tests/builtin/reference_board.h"
#include "tests/builtin/reference_order.h"

namespace korvandel::builtin {

namespace {

constexpr int kExhausted = -2;  // the scan result set when a position has nothing left

enum class Step { kScan, kBackOut, kCandidate, kFullBoard, kFinished };

struct State {
  State(const OrientationTable& o, SearchBoard& b, SearchFigures& f)
      : orientations(o), board(b), figures(f) {}

  const OrientationTable& orientations;
  SearchBoard& board;
  SearchFigures& figures;
  int level = -1;  // position of the last piece placed
  CellPos anchor = {0, 0, 0};
  std::array<CellPos, kPieceCount> anchor_stack = {};
  int scan_result = 0;
  ReferenceTrace trace;
};

const PieceRecord& recordInUse(const State& s, int position) {
  return s.orientations.rows[s.figures.piece_order[position]].records[s.figures.cursors[position]];
}

Step scan(State& s) {
  s.scan_result = findNextEmptyCell(s.board, s.anchor);
  if (s.scan_result == 0) ++s.trace.scans_found;
  if (s.scan_result == -1) ++s.trace.scans_isolated;
  if (s.scan_result == 1) ++s.trace.scans_full;
  return s.scan_result == 0 ? Step::kCandidate : Step::kBackOut;
}

Step backOut(State& s) {
  s.anchor = s.anchor_stack[s.level];
  // The cursor at this level is kept, so the next candidate step goes on with the orientation
  // after the lifted one.
  removePiece(s.board, recordInUse(s, s.level), s.anchor);
  if (s.scan_result == kExhausted) {
    // Advances at the next position have reordered the tail; it must be ascending again before
    // another placement here. After a failed scan the tail is untouched.
    resetOrderTail(s.figures, s.level);
    ++s.trace.exhausted_backouts;
  }
  --s.level;
  return Step::kCandidate;
}

Step candidate(State& s) {
  const int q = s.level + 1;
  PieceOrder& order = s.figures.piece_order;
  OrientationCursors& cursors = s.figures.cursors;
  // Cursors rest at -1, so the first increment gives orientation 0; with 8 orientations, reaching
  // 8 means all were tried.
  if (++cursors[q] == s.orientations.rows[order[q]].count) {
    cursors[q] = -1;
    if (advancePieceAt(s.figures, q) == 1) {
      ++s.trace.advances;
      return Step::kCandidate;
    }
    if (s.level <= -1) return Step::kFinished;
    s.scan_result = kExhausted;
    return Step::kBackOut;
  }
  if (tryPlacePiece(s.board, s.figures.counters, recordInUse(s, q), s.anchor) == 0) {
    return Step::kCandidate;
  }
  s.level = q;
  // Later scans move the anchor, so backOut needs this copy.
  s.anchor_stack[q] = s.anchor;
  return q == kPieceCount - 1 ? Step::kFullBoard : Step::kScan;
}

Step fullBoard(State& s, FullBoardHandler handler) {
  s.trace.full_board_orders.push_back(s.figures.piece_order);
  s.trace.full_board_cursors.push_back(s.figures.cursors);
  handler(s.board.cells, s.figures);
  // The scan finds no empty cell and so leads to a back-out.
  return Step::kScan;
}

}  // namespace

ReferenceTrace runReferenceSearch(const OrientationTable& orientations, SearchState& state,
                                  FullBoardHandler handler) {
  initBoard(state.board);
  State s(orientations, state.board, state.figures);
  for (Step step = Step::kScan; step != Step::kFinished;) {
    switch (step) {
      case Step::kScan: step = scan(s); break;
      case Step::kBackOut: step = backOut(s); break;
      case Step::kCandidate: step = candidate(s); break;
      case Step::kFullBoard: step = fullBoard(s, handler); break;
      case Step::kFinished: break;
    }
  }
  return s.trace;
}

}  // namespace korvandel::builtin
