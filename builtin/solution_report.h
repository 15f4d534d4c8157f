// Text rendering of a full board and the console notices printed when the search meets one.
#pragma once

#include <cstdio>

#include "builtin/board_grid.h"
#include "builtin/search_figures.h"

namespace korvandel::builtin {

// Glyph of a cell value v at index v + 2: blanks for kEmpty and kWall, then digits and A..C.
inline constexpr const char cellGlyphs[] = "  0123456789ABC";

// Writes the optional "Solution n" header (with the solutions counter) and the three grid lines of
// the board, then flushes the stream (null: standard output).
void printSolutionGrid(FILE* stream, int with_header, const Board& cells,
                       const SearchCounters& counters);

// Writes the grid without header, then the piece order, the cursors and the counters.
void printSolutionReport(FILE* stream, const Board& cells, const SearchFigures& figures);

// Console notice for a new solution, numbered with the solutions counter.
void printFoundNotice(const SearchCounters& counters);

// Console notice for a rotated repetition, numbered with the duplicates counter.
void printDuplicateNotice(const SearchCounters& counters);

}  // namespace korvandel::builtin
