// Board rotation and the solution store.
//
// Each turned state is compared cell by cell with every stored board: with a handful of solutions
// that is cheaper and simpler than computing a canonical form.
#include "builtin/solution_store.h"

#include <algorithm>
#include <cstdlib>

namespace korvandel::builtin {

namespace {

constexpr int kTurnsPerAxis = 4;

// Where the value at interior cell (x, y, z) goes; measured from the centre cell these are the same
// quarter turns that rotatePiece applies to a piece's offsets.
int turnedCellIndex(int axis, int x, int y, int z) {
  switch (axis) {
    case 0: return cellIndex(x, z, 4 - y);
    case 1: return cellIndex(4 - z, y, x);
    default: return cellIndex(y, 4 - x, z);
  }
}

constexpr int kFirstCapacity = 16;

bool matchesStoredBoard(const SolutionStore& store, const Board& board) {
  for (const Board& stored : store) {
    if (board == stored) return true;
  }
  return false;
}

// Walks the 64 states i turns about axis 2, j about axis 1, k about axis 0 of a copy of the board.
// They cover all 24 rotations and no mirror image.
bool matchesAnyRotation(const SolutionStore& store, Board turned) {
  for (int i = 0; i < kTurnsPerAxis; ++i) {
    for (int j = 0; j < kTurnsPerAxis; ++j) {
      for (int k = 0; k < kTurnsPerAxis; ++k) {
        if (matchesStoredBoard(store, turned)) return true;
        rotateBoard(turned, 0);
      }
      rotateBoard(turned, 1);
    }
    rotateBoard(turned, 2);
  }
  return false;
}

}  // namespace

SolutionStore::~SolutionStore() { std::free(boards_); }

// Room doubles as boards come, up to kMaxSolutions. A Board is plain data, so realloc moves it.
bool SolutionStore::add(const Board& board) {
  if (count_ == capacity_) {
    if (capacity_ == kMaxSolutions) return false;
    const int capacity = std::min(capacity_ == 0 ? kFirstCapacity : 2 * capacity_, kMaxSolutions);
    void* room = std::realloc(boards_, sizeof(Board) * capacity);
    if (room == nullptr) return false;
    boards_ = static_cast<Board*>(room);
    capacity_ = capacity;
  }
  boards_[count_++] = board;
  return true;
}

// Reads all from the board and writes all to the scratch copy, so visiting order does not matter.
void rotateBoard(Board& board, int axis) {
  Board turned = board;
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      for (int z = 1; z <= 3; ++z)
        turned[turnedCellIndex(axis, x, y, z)] = board[cellIndex(x, y, z)];
    }
  }
  board = turned;
}

Registration registerSolution(SolutionStore& store, const Board& board, SearchCounters& counters) {
  if (matchesAnyRotation(store, board)) return Registration::kRotation;
  if (!store.add(board)) return Registration::kStoreFull;
  counters.solutions = store.size();
  return Registration::kNew;
}

}  // namespace korvandel::builtin
