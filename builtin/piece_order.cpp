// Stepping the piece order, and the progress report.
#include "builtin/piece_order.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

namespace korvandel::builtin {

void resetTables(OrientationTable& table, SearchFigures& figures) {
  resetOrientationTable(table);
  figures.piece_order = kPieceOrderAtStart;
  figures.cursors = kCursorsAtStart;
}

int advancePieceWithin(PieceOrder& order, int k, PieceSet remaining) {
  const PieceSet larger = remaining & ~(pieceBit(order[k] + 1) - 1);
  if (larger == 0) return 0;
  order[k] = std::countr_zero(larger);
  return 1;
}

void writeOrderTail(PieceOrder& order, int k, PieceSet tail) {
  for (int i = k + 1; tail != 0; ++i, tail &= tail - 1) order[i] = std::countr_zero(tail);
}

void printProgressReport(const SearchFigures& figures) {
  std::printf("permutation: ");
  printPositionEntries(stdout, figures.piece_order);
  std::printf("\norientation: ");
  printPositionEntries(stdout, figures.cursors);
  std::printf("\n");
  const SearchCounters& c = figures.counters;
  std::printf("permutations = %" PRId64 ", tiles attempted = %" PRId64
              ", tiles succeeded = %" PRId64 ", solutions = %d, duplicates = %d\n",
              c.permutations, c.tiles_attempted, c.tiles_succeeded, c.solutions, c.duplicates);
}

void printProgressReportWithin(SearchFigures& figures, int k, PieceSet remaining) {
  PieceOrder& order = figures.piece_order;
  writeOrderTail(order, k, remaining & ~pieceBit(order[k]));
  printProgressReport(figures);
}

}  // namespace korvandel::builtin
