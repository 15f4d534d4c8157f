// The six built-in puzzle pieces, the only source of piece shapes, and their listing.
#pragma once

#include <cstdio>

#include "builtin/piece_record.h"

namespace korvandel::builtin {

inline constexpr int kLabelSize = 30;

// Indexed by piece number, each entry as built in: the orientation phase turns copies of them.
extern const PieceRecord pieceCatalogue[kPieceCount];

// Each label a terminated string; the single quotes are part of the text.
extern const char pieceLabels[kPieceCount][kLabelSize];

// Writes one line per piece, then two empty lines, to the stream (null: standard output).
void printPieceList(FILE* stream);

}  // namespace korvandel::builtin
