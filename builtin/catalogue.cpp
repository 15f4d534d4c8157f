// The built-in pieces: three of five unit cubes and three of four, 27 cubes in all, the volume of
// the 3x3x3 cube.
#include "builtin/catalogue.h"

#include "builtin/console.h"

namespace korvandel::builtin {

namespace {

constexpr CubeOffset kFiller = {9, 9, 9};

}  // namespace

const PieceRecord pieceCatalogue[kPieceCount] = {
    {0, 0, 5, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {-1, 1, 1}}},
    {1, 0, 5, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 1}}},
    {2, 0, 5, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 1, 0}, {0, 2, 1}}},
    {3, 0, 4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 1}, kFiller}},
    {4, 0, 4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, kFiller}},
    {5, 0, 4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, kFiller}},
};

const char pieceLabels[kPieceCount][kLabelSize] = {
    "'Z-twisted'", "'L-bump'", "'T-bump'", "'twist-right'", "'L'", "'twist-left'",
};

void printPieceList(FILE* stream) {
  FILE* out = streamOrStdout(stream);
  for (const PieceRecord& piece : pieceCatalogue) {
    std::fprintf(out, "Piece %2d has %d cubes, labeled %s\n", piece.piece_number, piece.cube_count,
                 pieceLabels[piece.piece_number]);
  }
  std::fprintf(out, "\n\n");
}

}  // namespace korvandel::builtin
