// Piece order, orientation cursors and the progress report.
#include "search/piece_order.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "pieces/orientation_table.h"
#include "pieces/run_state.h"

PieceOrder pieceOrder = kPieceOrderAtStart;
OrientationCursors orientationCursors = kCursorsAtStart;

namespace {

// One above the largest piece number: no candidate found yet.
constexpr int32_t kNoLargerPiece = kPieceCount;

}  // namespace

void resetTables() {
  resetOrientationTable();
  pieceOrder = kPieceOrderAtStart;
  orientationCursors = kCursorsAtStart;
}

// Sorts the positions after k in ascending order by exchange, so the pieces left over start from
// their smallest arrangement; position k and those before it stay.
void resetOrderTail(int k) {
  for (int o = k + 1; o < kPieceCount; ++o) {
    for (int i = o + 1; i < kPieceCount; ++i) {
      if (pieceOrder[i] < pieceOrder[o]) std::swap(pieceOrder[i], pieceOrder[o]);
    }
  }
  ++searchCounters.permutations;
}

int advancePieceAt(int k) {
  if (k + 1 >= kPieceCount) return 0;
  const int32_t current = pieceOrder[k];
  int best = kNoLargerPiece;
  int best_position = -1;
  // The smallest tail piece above the current one comes next, so position k steps through its
  // choices in ascending order. With 2 at k and 5 3 1 after it, 3 is swapped in, leaving 5 2 1,
  // which resetOrderTail sorts to 1 2 5.
  for (int i = k + 1; i < kPieceCount; ++i) {
    if (pieceOrder[i] > current && pieceOrder[i] < best) {
      best = pieceOrder[i];
      best_position = i;
    }
  }
  if (best == kNoLargerPiece) return 0;
  std::swap(pieceOrder[k], pieceOrder[best_position]);
  resetOrderTail(k);
  if (searchCounters.permutations % kProgressInterval == 0) printProgressReport();
  return 1;
}

int advancePieceWithin(int k, PieceSet remaining) {
  // The mask clears the piece numbers up to the current one: with 2 at k and 1, 3 and 5 remaining,
  // 3 and 5 are left and 3 is taken.
  const PieceSet larger = remaining & ~(pieceBit(pieceOrder[k] + 1) - 1);
  if (larger == 0) return 0;
  pieceOrder[k] = std::countr_zero(larger);
  ++searchCounters.permutations;
  if (searchCounters.permutations % kProgressInterval == 0) [[unlikely]] {
    // The step above changes position k alone; the tail is written out just for the report, which
    // prints the whole order.
    writeOrderTail(k, remaining & ~pieceBit(pieceOrder[k]));
    printProgressReport();
  }
  return 1;
}

void writeOrderTail(int k, PieceSet tail) {
  // Each round drops the lowest set bit of tail, so the pieces land in ascending order.
  for (int i = k + 1; tail != 0; ++i, tail &= tail - 1) pieceOrder[i] = std::countr_zero(tail);
}

void printProgressReport() {
  std::printf("permutation: ");
  printPositionEntries(stdout, pieceOrder);
  std::printf("\norientation: ");
  printPositionEntries(stdout, orientationCursors);
  std::printf("\n");
  const SearchCounters& c = searchCounters;
  std::printf("permutations = %" PRId64 ", tiles attempted = %" PRId64
              ", tiles succeeded = %" PRId64 ", solutions = %d, duplicates = %d\n",
              c.permutations, c.tiles_attempted, c.tiles_succeeded, c.solutions, c.duplicates);
}

void printPositionEntries(FILE* stream, const PositionTable& entries) {
  for (const int32_t entry : entries) std::fprintf(stream, "%02d ", entry);
}
