// Text rendering of a full board and the console notices printed when the search meets one.
#pragma once

#include <cstdio>

// Glyph of a cell value v at index v + 2: blanks for kEmpty and kWall, then digits and A..C.
inline constexpr const char cellGlyphs[] = "  0123456789ABC";

// Writes the optional "Solution n" header (with the solutions counter) and the three grid lines,
// then flushes the stream (null: standard output).
void printSolutionGrid(FILE* stream, int with_header);

// Writes the grid without header, then the piece order, the cursors and the counters.
void printSolutionReport(FILE* stream);

// Console notice for a new solution, numbered with the solutions counter.
void printFoundNotice();

// Console notice for a rotated repetition, numbered with the duplicates counter.
void printDuplicateNotice();
