// The six built-in puzzle pieces, the only source of piece shapes, and their listing.
#pragma once

#include <cstdio>

#include "pieces/piece_record.h"

inline constexpr int kLabelSize = 30;

// Indexed by piece number. Mutable: the orientation phase normalises and turns each entry in place
// while it builds that piece's orientations, and nothing reads an entry afterwards.
extern PieceRecord pieceCatalogue[kPieceCount];

// Gives every entry its built-in value again, for benchmarks and tests that repeat the orientation
// phase in one process; a run itself never calls it.
void restoreCatalogue();

// Each label a terminated string; the single quotes are part of the text.
extern const char pieceLabels[kPieceCount][kLabelSize];

// Writes one line per piece, then two empty lines, to the stream (null: standard output).
void printPieceList(FILE* stream);
