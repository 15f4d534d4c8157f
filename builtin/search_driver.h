// The exhaustive backtracking search over piece order, orientation and position. Each full board
// goes to the caller's handler, which tells new solutions from rotated repetitions, counts them and
// reports them.
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "builtin/board_grid.h"
#include "builtin/orientation_table.h"
#include "builtin/search_figures.h"
#include "builtin/board.h"

namespace korvandel::builtin {

// What one search owns: the board it fills and where it stands.
struct SearchState {
  SearchBoard board;
  SearchFigures figures;
};

class FullBoardHandler;

// A callable that takes a full board's cells and the search's figures; a handler itself is none,
// so that copying a handler copies it.
template <class Handler>
concept HandlesFullBoards = std::invocable<Handler&, const Board&, SearchFigures&> &&
    !std::same_as<std::remove_cv_t<Handler>, FullBoardHandler>;

// Called with each full board's cells and the figures of that moment; the handler counts solutions
// and duplicates in the figures' counters and changes nothing else. It refers to a callable of the
// caller's, which must outlive the search: a function pointer and the callable's address, so that
// the search owns nothing and allocates nothing.
class FullBoardHandler {
 public:
  // Implicit, so that a callable of that form can be passed wherever a handler is asked for.
  template <HandlesFullBoards Handler>
  FullBoardHandler(Handler& handler)
      : handler_(const_cast<void*>(static_cast<const void*>(std::addressof(handler)))),
        call_(&callOn<Handler>) {}

  void operator()(const Board& cells, SearchFigures& figures) const {
    call_(handler_, cells, figures);
  }

 private:
  template <class Handler>
  static void callOn(void* handler, const Board& cells, SearchFigures& figures) {
    (*static_cast<Handler*>(handler))(cells, figures);
  }

  void* handler_;
  void (*call_)(void* handler, const Board& cells, SearchFigures& figures);
};

// Sets up the board and the tables of the built orientations, and searches, from the start values
// of the piece order and the cursors, until position 0 has tried every piece. The figures then hold
// the run's totals; the board and the cursors have their start values again.
void runSearch(const OrientationTable& orientations, SearchState& state, FullBoardHandler handler);

}  // namespace korvandel::builtin
