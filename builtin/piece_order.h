// How the search steps a position through its pieces, and the progress report that shows where it
// stands. The order and the cursors themselves are plain position tables (builtin/search_figures.h).
//
// The search keeps the pieces after a position as a set, since they are always ascending there:
// an advance keeps a tail ascending, and a back-out from an exhausted position sorts it so. Only
// position k is written as the search goes; writeOrderTail writes the tail out whenever something
// reads it.
#pragma once

#include <cstdint>

#include "builtin/orientation_table.h"
#include "builtin/piece_record.h"
#include "builtin/search_figures.h"

namespace korvandel::builtin {

inline constexpr PieceSet kAllPieces = pieceBit(kPieceCount) - 1;

// A progress report is printed whenever an advance brings the permutations counter to a multiple
// of this.
inline constexpr int64_t kProgressInterval = 100000;

// Empties the orientation table and gives the piece order and the cursors their start values.
void resetTables(OrientationTable& table, SearchFigures& figures);

// For position k, `remaining` holding the piece at k and the pieces after it: returns 1 after
// putting at k the smallest of them larger than the piece there (the tail, the rest of
// `remaining`, is then ascending as before); 0, with nothing changed, when none is larger.
int advancePieceWithin(PieceOrder& order, int k, PieceSet remaining);

// Writes the pieces of `tail` ascending into the positions after k, one per position.
void writeOrderTail(PieceOrder& order, int k, PieceSet tail);

// Writes the piece order, the cursors and the five counters to standard output.
void printProgressReport(const SearchFigures& figures);

// printProgressReport for an order whose tail after position k is kept as a set, `remaining`
// holding the piece at k and the tail: writes the tail first, so that the report shows the whole
// order.
void printProgressReportWithin(SearchFigures& figures, int k, PieceSet remaining);

}  // namespace korvandel::builtin
