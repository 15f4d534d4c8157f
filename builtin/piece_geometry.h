// Canonical position and quarter turns of a piece record, with the bounds check that guards them.
// Every operation works in place on cubes[0 .. cube_count-1] and leaves the other fields and the
// filler slot alone.
#pragma once

#include "builtin/piece_record.h"

namespace korvandel::builtin {

// No offset component may exceed this magnitude whenever the bounds are tested.
inline constexpr int kMaxOffset = 4;

// Returns the slot of the cube least in (z, y, x) order, the lowest slot among equals; -1 when
// the record has no cubes.
int findReferenceCube(const PieceRecord& record);

// Moves the reference cube to (0, 0, 0) and sorts the cubes by distance from it, so that slot 0
// is the origin and every other cube follows it in (z, y, x) order. Bounds are checked on entry
// and on exit.
void normalisePiece(PieceRecord& record);

// Turns the piece a quarter turn about axis 0 (x), 1 (y) or 2 (z), then normalises it; any other
// axis leaves the cubes unturned.
void rotatePiece(PieceRecord& record, int axis);

// Returns only when every cube is within +-kMaxOffset; otherwise reports the first slot out of
// bounds, dumps the record and stops the process.
void checkPieceBounds(const PieceRecord& record);

}  // namespace korvandel::builtin
