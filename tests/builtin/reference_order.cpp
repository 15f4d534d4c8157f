/*
 * Walks a piece order through its permutations in ascending order: one function picks the next
 * piece for a position, then has the other sort and count what follows it.
 */
#include "tests/builtin/reference_order.h"

#include <utility>

#include "builtin/piece_order.h"

namespace korvandel::builtin {

namespace {

// One above the largest piece number: no candidate found yet.
constexpr int32_t kNoLargerPiece = kPieceCount;

}  // namespace

void resetOrderTail(SearchFigures& figures, int k) {
  PieceOrder& order = figures.piece_order;
  for (int o = k + 1; o < kPieceCount; ++o) {
    for (int i = o + 1; i < kPieceCount; ++i) {
      if (order[i] < order[o]) std::swap(order[i], order[o]);
    }
  }
  ++figures.counters.permutations;
}

int advancePieceAt(SearchFigures& figures, int k) {
  PieceOrder& order = figures.piece_order;
  if (k + 1 >= kPieceCount) return 0;
  const int32_t current = order[k];
  int best = kNoLargerPiece;
  int best_position = -1;
  for (int i = k + 1; i < kPieceCount; ++i) {
    // Equal pieces never qualify. With order 0 2 1 4 5 3 and k = 1, piece 3 is chosen; the swap
    // and sort leave 0 3 1 2 4 5.
    if (order[i] > current && order[i] < best) {
      best = order[i];
      best_position = i;
    }
  }
  if (best == kNoLargerPiece) return 0;
  std::swap(order[k], order[best_position]);
  resetOrderTail(figures, k);
  if (figures.counters.permutations % kProgressInterval == 0) printProgressReport(figures);
  return 1;
}

}  // namespace korvandel::builtin
