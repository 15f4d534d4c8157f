// The puzzle model's one computed figure.
#include "puzzle/puzzle.h"

namespace korvandel::puzzle {

int copyCount(const Puzzle& puzzle) {
  int copies = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) copies += piece.copies;
  return copies;
}

}  // namespace korvandel::puzzle
