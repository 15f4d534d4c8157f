// Solution grids, reports and notices.
//
// A grid shows the three Z slices side by side, Z = 3, 2, 1 from left to right; within a slice X
// grows to the right and Y falls from top (Y = 3) to bottom (Y = 1). Each group also prints the
// wall cell X = 4 as a blank, so every line is 26 characters and ends with two blanks:
//
//     " 5 5 3   5 3 3   1 1 2  "
#include "solutions/solution_report.h"

#include <cinttypes>

#include "pieces/run_state.h"
#include "search/board.h"
#include "search/piece_order.h"

namespace {

char glyphOf(int32_t cell) { return cellGlyphs[cell + 2]; }

void printGridLine(FILE* out, int y) {
  for (int z = 3; z >= 1; --z) {
    for (int x = 1; x <= 4; ++x) std::fprintf(out, " %1c", glyphOf(board[cellIndex(x, y, z)]));
    if (z > 1) std::fprintf(out, " ");
  }
  std::fprintf(out, "\n");
}

}  // namespace

void printSolutionGrid(FILE* stream, int with_header) {
  FILE* out = streamOrStdout(stream);
  if (with_header != 0) std::fprintf(out, "Solution %d\n", searchCounters.solutions);
  for (int y = 3; y >= 1; --y) printGridLine(out, y);
  std::fflush(out);
}

void printSolutionReport(FILE* stream) {
  FILE* out = streamOrStdout(stream);
  printSolutionGrid(out, 0);
  std::fprintf(out, "Permutation: ");
  printPositionEntries(out, pieceOrder);
  std::fprintf(out, "\nOrientation: ");
  printPositionEntries(out, orientationCursors);
  const SearchCounters& c = searchCounters;
  std::fprintf(out,
               "\npermutations = %" PRId64 ", tiles attempted = %" PRId64
               ", tiles succeeded = %" PRId64 ", solutions = %d, duplicates = %d\n\n",
               c.permutations, c.tiles_attempted, c.tiles_succeeded, c.solutions, c.duplicates);
}

void printFoundNotice() { std::printf("\nFound solution %d!\n", searchCounters.solutions); }

void printDuplicateNotice() {
  std::printf("Discarded duplicate rotated solution %d\n", searchCounters.duplicates);
}
