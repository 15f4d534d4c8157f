// The exhaustive backtracking search over piece order, orientation and position. Each full board
// goes to the caller's handler, which tells new solutions from rotated repetitions, counts them and
// reports them.
#pragma once

#include <functional>

#include "pieces/board_grid.h"
#include "pieces/orientation_table.h"
#include "pieces/search_figures.h"
#include "search/board.h"

// What one search owns: the board it fills and where it stands.
struct SearchState {
  SearchBoard board;
  SearchFigures figures;
};

// Called with each full board's cells and the figures of that moment. The handler counts solutions
// and duplicates in the figures' counters and changes nothing else.
using FullBoardHandler = std::function<void(const Board& cells, SearchFigures& figures)>;

// Sets up the board and the tables of the built orientations, and searches, from the start values
// of the piece order and the cursors, until position 0 has tried every piece. The figures then hold
// the run's totals; the board and the cursors have their start values again.
void runSearch(const OrientationTable& orientations, SearchState& state,
               const FullBoardHandler& handler);
