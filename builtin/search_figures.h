// Where a search stands, as its reports print it: the piece and the orientation in use at each
// position, and the five counters of the run. Plain values: the search keeps them, the solution
// store and the full-board reports count and read them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "builtin/piece_record.h"

namespace korvandel::builtin {

// The five counters the run reports. The search states its rules for the first three, which
// reproduce the counts of a step-by-step search, in one place beside the operations that count.
struct SearchCounters {
  int64_t permutations;  // from 1: one per advance of a position and one per exhausted back-out
  int64_t tiles_attempted;
  int64_t tiles_succeeded;
  int32_t solutions;   // the number of distinct solutions stored
  int32_t duplicates;  // full boards that were rotations of a stored one
};

inline constexpr SearchCounters kCountersAtStart = {1, 0, 0, 0, 0};

// One value per search position; position 0 holds the first piece placed.
using PositionTable = std::array<int32_t, kPieceCount>;
// Entry L: the piece placed at position L; always a permutation of 0..5.
using PieceOrder = PositionTable;
// Entry L: index of the orientation in use at position L, in its piece's row; -1 for none yet.
using OrientationCursors = PositionTable;

inline constexpr PieceOrder kPieceOrderAtStart = {0, 1, 2, 3, 4, 5};
inline constexpr OrientationCursors kCursorsAtStart = {-1, -1, -1, -1, -1, -1};

struct SearchFigures {
  PieceOrder piece_order = kPieceOrderAtStart;
  OrientationCursors cursors = kCursorsAtStart;
  SearchCounters counters = kCountersAtStart;
};

// Writes three lines: the labelled piece order and cursors, each entry as "%02d " (so -1 prints
// as "-1 "), and the five counters ("permutations = P, tiles attempted = A, ...").
void printSearchFigures(FILE* stream, const SearchFigures& figures, const char* order_label,
                        const char* cursors_label);

}  // namespace korvandel::builtin
