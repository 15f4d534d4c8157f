// The distinct solutions found so far, and the test that tells a new full board from a rotation of
// a stored one. Only rotations are filtered: a mirror image counts as new.
#pragma once

#include "builtin/board_grid.h"
#include "builtin/search_figures.h"

namespace korvandel::builtin {

inline constexpr int kMaxSolutions = 10000;

// The boards of the distinct solutions in the order found, each exactly as found. It takes memory
// as they come, never for more than kMaxSolutions; the solutions counter is kept equal to its
// size. Its own small container, not a standard one, so that the program links no exception
// support: a full store is a status, not an exception.
class SolutionStore {
 public:
  SolutionStore() = default;
  ~SolutionStore();
  SolutionStore(const SolutionStore&) = delete;
  SolutionStore& operator=(const SolutionStore&) = delete;

  int size() const { return count_; }
  const Board& operator[](int i) const { return boards_[i]; }
  const Board* begin() const { return boards_; }
  const Board* end() const { return boards_ + count_; }

  // Returns true after storing a copy of the board at the end; false, with nothing stored, when
  // the store holds kMaxSolutions boards or no memory for another one can be had.
  bool add(const Board& board);

  // Forgets every board, keeping the memory taken.
  void clear() { count_ = 0; }

 private:
  Board* boards_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

// What registerSolution made of a full board.
enum class Registration {
  kNew,        // stored, and counted as a solution
  kRotation,   // a rotation of a stored board
  kStoreFull,  // new, but no room for it: nothing stored, nothing counted
};

// Turns the board's interior a quarter turn about axis 0, 1 or 2 in place; walls never move.
void rotateBoard(Board& board, int axis);

// Compares the full board, in every rotation, with every stored board, and stores it when it is
// new.
Registration registerSolution(SolutionStore& store, const Board& board, SearchCounters& counters);

}  // namespace korvandel::builtin
