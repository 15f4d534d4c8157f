// Solution grids, reports and notices.
//
// A grid shows the three Z slices side by side, Z = 3, 2, 1 from left to right; within a slice X
// grows to the right and Y falls from top (Y = 3) to bottom (Y = 1). Each group also prints the
// wall cell X = 4 as a blank, so every line is 26 characters and ends with two blanks:
//
//     " 5 5 3    5 3 3    1 1 2  "
#include "builtin/solution_report.h"

#include "builtin/console.h"

namespace korvandel::builtin {

namespace {

char glyphOf(int32_t cell) { return cellGlyphs[cell + 2]; }

void printGridLine(FILE* out, const Board& cells, int y) {
  for (int z = 3; z >= 1; --z) {
    for (int x = 1; x <= 4; ++x) std::fprintf(out, " %1c", glyphOf(cells[cellIndex(x, y, z)]));
    if (z > 1) std::fprintf(out, " ");
  }
  std::fprintf(out, "\n");
}

}  // namespace

void printSolutionGrid(FILE* stream, int with_header, const Board& cells,
                       const SearchCounters& counters) {
  FILE* out = streamOrStdout(stream);
  if (with_header != 0) std::fprintf(out, "Solution %d\n", counters.solutions);
  for (int y = 3; y >= 1; --y) printGridLine(out, cells, y);
  std::fflush(out);
}

void printSolutionReport(FILE* stream, const Board& cells, const SearchFigures& figures) {
  FILE* out = streamOrStdout(stream);
  printSolutionGrid(out, 0, cells, figures.counters);
  printSearchFigures(out, figures, "Permutation", "Orientation");
  std::fputs("\n", out);
}

void printFoundNotice(const SearchCounters& counters) {
  std::printf("\nFound solution %d!\n", counters.solutions);
}

void printDuplicateNotice(const SearchCounters& counters) {
  std::printf("Discarded duplicate rotated solution %d\n", counters.duplicates);
}

}  // namespace korvandel::builtin
