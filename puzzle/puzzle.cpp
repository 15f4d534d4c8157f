// The puzzle model's computed figures.
#include "puzzle/puzzle.h"

#include <algorithm>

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

// A piece with min_copies equal to copies has a fixed count and does not make this true, so with
// no such range each piece is used exactly `copies` times.
bool hasCopyRanges(const Puzzle& puzzle) {
  for (const PuzzlePiece& piece : puzzle.pieces) {
    if (piece.min_copies < piece.copies) return true;
  }
  return false;
}

// Order matters in a pair: {1, 2} lets a cube of colour 1 cover a cell of colour 2, not the
// reverse.
bool colourFits(const std::vector<ColourPair>& pairs, int cube, int cell) {
  if (cube == 0 || cell == 0) return true;
  return std::find(pairs.begin(), pairs.end(), ColourPair{cube, cell}) != pairs.end();
}

// A list holding only zeros counts as uncoloured, just like an empty one.
bool hasColours(const Puzzle& puzzle) {
  const auto coloured = [](const std::vector<int>& colours) {
    return std::any_of(colours.begin(), colours.end(), [](int c) { return c != 0; });
  };
  return coloured(puzzle.target_colour) ||
         std::any_of(puzzle.pieces.begin(), puzzle.pieces.end(),
                     [&](const PuzzlePiece& piece) { return coloured(piece.colours); });
}

}  // namespace korvandel::puzzle
