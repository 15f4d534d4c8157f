// The table of every distinct orientation of each piece, in canonical position and in the order in
// which the 64 rotation steps first reach them. The search walks a row by index, and the reports
// print those indices, so the order of each row is part of the program's output.
#pragma once

#include <cstdint>
#include <cstdio>

#include "builtin/piece_record.h"

namespace korvandel::builtin {

// A rigid piece has at most one orientation per rotation of the cube.
inline constexpr int kMaxOrientations = 24;

struct OrientationRow {
  int32_t count;  // slots 0 .. count-1 are filled
  PieceRecord records[kMaxOrientations];
};

// Row p belongs to piece p; slot o of it holds the record with piece_number p, orientation_number
// o.
struct OrientationTable {
  OrientationRow rows[kPieceCount];
};

// Empties the table: every count 0 and every field of every slot -1.
void resetOrientationTable(OrientationTable& table);

// Returns 1 when it stored a copy of the record in its piece's row, 0 when that row already holds
// the same set of cubes in any slot order.
int addOrientationIfNew(OrientationTable& table, const PieceRecord& record);

// Turns the entry, a catalogue piece already normalised and passed as a copy, through 64 rotation
// steps and stores each new orientation in its piece's row; returns the number stored. Stops the
// process if the unturned entry is refused.
int buildOrientations(OrientationTable& table, PieceRecord entry);

// Normalises a copy of every catalogue entry, builds its orientations and writes its count line to
// standard output and then to the solution file; ends with an empty line to both.
void runOrientationPhase(OrientationTable& table, FILE* solution_file);

// Returns only when every filled slot has the right piece and orientation number and is within
// bounds; otherwise reports the first fault and stops the process.
void validateOrientationTable(const OrientationTable& table);

}  // namespace korvandel::builtin
