// The puzzle model's computed figures.
#include "puzzle/puzzle.h"

namespace korvandel::puzzle {

int copyCount(const Puzzle& puzzle) {
  int copies = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) copies += piece.copies;
  return copies;
}

int cellsOfKind(const Puzzle& puzzle, int kind) {
  int cells = 0;
  for (const int k : puzzle.target_kind) cells += k == kind ? 1 : 0;
  return cells;
}

bool hasCopyRanges(const Puzzle& puzzle) {
  for (const PuzzlePiece& piece : puzzle.pieces) {
    if (piece.min_copies < piece.copies) return true;
  }
  return false;
}

}  // namespace korvandel::puzzle
