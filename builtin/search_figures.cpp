// Printing where a search stands.
#include "builtin/search_figures.h"

#include <cinttypes>

namespace korvandel::builtin {

namespace {

// Each entry as "%02d " (so -1 prints as "-1 ").
void printPositionEntries(FILE* stream, const PositionTable& entries) {
  for (const int32_t entry : entries) std::fprintf(stream, "%02d ", entry);
}

}  // namespace

// The stream must not be null: nothing here falls back to standard output, so printSolutionReport
// resolves its stream first.
void printSearchFigures(FILE* stream, const SearchFigures& figures, const char* order_label,
                        const char* cursors_label) {
  std::fprintf(stream, "%s: ", order_label);
  printPositionEntries(stream, figures.piece_order);
  // Entries from -1 to 99 take three characters each, so labels of equal length, such as
  // "Permutation" and "Orientation", put a position's piece and its orientation in the same
  // column.
  std::fprintf(stream, "\n%s: ", cursors_label);
  printPositionEntries(stream, figures.cursors);
  const SearchCounters& c = figures.counters;
  // The leading newline ends the cursors line, which printPositionEntries leaves open.
  std::fprintf(stream,
               "\npermutations = %" PRId64 ", tiles attempted = %" PRId64
               ", tiles succeeded = %" PRId64 ", solutions = %d, duplicates = %d\n",
               c.permutations, c.tiles_attempted, c.tiles_succeeded, c.solutions, c.duplicates);
}

}  // namespace korvandel::builtin
