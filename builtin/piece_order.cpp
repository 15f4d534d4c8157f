// Stepping the piece order, and the progress report.
#include "builtin/piece_order.h"

#include <bit>
#include <cstdio>

namespace korvandel::builtin {

// Steps positions through their pieces with bit-set arithmetic, and turns the set of remaining
// pieces back into array entries before a report reads the order.
void resetTables(OrientationTable& table, SearchFigures& figures) {
  resetOrientationTable(table);
  figures.piece_order = kPieceOrderAtStart;
  figures.cursors = kCursorsAtStart;
}

int advancePieceWithin(PieceOrder& order, int k, PieceSet remaining) {
  // With piece 2 at k and {1, 2, 4, 5} remaining, the mask clears bits 0 to 2, leaving {4, 5}; 4
  // goes to k.
  const PieceSet larger = remaining & ~(pieceBit(order[k] + 1) - 1);
  if (larger == 0) return 0;
  order[k] = std::countr_zero(larger);
  return 1;
}

void writeOrderTail(PieceOrder& order, int k, PieceSet tail) {
  for (int i = k + 1; tail != 0; ++i, tail &= tail - 1) order[i] = std::countr_zero(tail);
}

void printProgressReport(const SearchFigures& figures) {
  printSearchFigures(stdout, figures, "permutation", "orientation");
}

void printProgressReportWithin(SearchFigures& figures, int k, PieceSet remaining) {
  PieceOrder& order = figures.piece_order;
  // The piece at k is taken out first, or it would appear again in the tail.
  writeOrderTail(order, k, remaining & ~pieceBit(order[k]));
  printProgressReport(figures);
}

}  // namespace korvandel::builtin
