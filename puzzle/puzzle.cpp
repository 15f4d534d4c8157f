// The puzzle model's one computed figure.
#include "puzzle/puzzle.h"

bool lessInScanOrder(const Cell& a, const Cell& b) {
  if (a.z != b.z) return a.z < b.z;
  if (a.y != b.y) return a.y < b.y;
  return a.x < b.x;
}

int copyCount(const Puzzle& puzzle) {
  int copies = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) copies += piece.copies;
  return copies;
}
