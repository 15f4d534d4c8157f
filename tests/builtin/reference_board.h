// The board operations of a plain step-by-step search, cell by cell on the record's offsets: the
// reference that the search's mask operations (builtin/board.h, builtin/placement_table.h) are
// checked against. They keep the occupancy mask in step with the cells, so both kinds mix.
#pragma once

#include "builtin/piece_record.h"
#include "builtin/search_figures.h"
#include "builtin/board.h"

namespace korvandel::builtin {

// Looks for the first empty cell at or after the anchor in scan order, never before it.
// Returns 0 after moving the anchor there; 1 when there is none; -1 when that cell has no empty
// forward neighbour and so can never be covered (the anchor is left unchanged).
int findNextEmptyCell(const SearchBoard& board, CellPos& anchor);

// Counts one attempt. Returns 1 after writing the piece number into every cell the record covers
// at the anchor (and counting a success), 0 when any of those cells is not empty or off the grid.
int tryPlacePiece(SearchBoard& board, SearchCounters& counters, const PieceRecord& record,
                  const CellPos& anchor);

// Clears the record's cells at the anchor in slot order, and their bits in the occupancy mask.
// Returns 1 when all were cleared, 0 at the first cell that does not hold the piece (earlier cells
// stay cleared, later ones untouched).
int removePiece(SearchBoard& board, const PieceRecord& record, const CellPos& anchor);

}  // namespace korvandel::builtin
