// Which piece the search uses at each position and which of its orientations is in use there,
// with the two moves that step a position through its pieces. Both moves count permutations.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "pieces/piece_record.h"
#include "pieces/run_state.h"

// A progress report is printed whenever an advance brings the permutations counter to a multiple
// of this.
inline constexpr int64_t kProgressInterval = 100000;

// One value per search position; position 0 holds the first piece placed.
using PositionTable = std::array<int32_t, kPieceCount>;
// Entry L: the piece placed at position L; always a permutation of 0..5.
using PieceOrder = PositionTable;
// Entry L: index of the orientation in use at position L, in its piece's row; -1 for none yet.
using OrientationCursors = PositionTable;

inline constexpr PieceOrder kPieceOrderAtStart = {0, 1, 2, 3, 4, 5};
inline constexpr OrientationCursors kCursorsAtStart = {-1, -1, -1, -1, -1, -1};

extern PieceOrder pieceOrder;
extern OrientationCursors orientationCursors;

// Empties the orientation table and gives the piece order and the cursors their start values.
void resetTables();

// Sorts the pieces after position k ascending and counts one permutation, whatever the tail.
void resetOrderTail(int k);

// Returns 1 after putting at position k the smallest later piece larger than its current one
// (the tail then ascending, one permutation counted, and a progress report when due); 0 when no
// larger piece remains there, with nothing changed.
int advancePieceAt(int k);

// The search keeps the pieces after a position as a set, since they are always ascending there:
// advancePieceAt keeps a tail ascending and resetOrderTail makes it so. These twins of the two
// moves write position k only; writeOrderTail writes the tail out whenever something reads it.

// advancePieceAt for position k, `remaining` holding the piece at k and the pieces after it: puts
// the smallest larger one of them at k, counts a permutation, and before a progress report writes
// the tail (the rest of `remaining`); returns 0, with nothing changed, when none is larger.
int advancePieceWithin(int k, PieceSet remaining);

// resetOrderTail for a tail kept as a set: the tail is already the set, so only the permutation
// is counted.
inline void resetOrderTailWithin() { ++searchCounters.permutations; }

// Writes the pieces of `tail` ascending into the positions after k, one per position.
void writeOrderTail(int k, PieceSet tail);

// Writes the piece order, the cursors and the five counters to standard output.
void printProgressReport();

// Writes each entry as "%02d " (so -1 prints as "-1 ") to the stream.
void printPositionEntries(FILE* stream, const PositionTable& entries);
