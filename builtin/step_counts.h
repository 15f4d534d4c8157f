// The search's counting, stated once. The counters must come out as a plain step-by-step search
// counts them, one that tests each orientation on the board cells and moves one step at a time:
//
//   tiles attempted  one per orientation tested at an anchor: in row order after the cursor, up to
//                    and including the first that fits, or all of them when none fits
//   tiles succeeded  one per placement made
//   permutations     from 1: one per advance of a position to its next larger piece, and one per
//                    back-out from a position that has tried every piece
//   a progress report whenever an advance brings the permutations to a multiple of
//                    kProgressInterval
//
// The search reads fitting orientations off masks and skips the steps whose outcome they already
// tell, so it counts through the operations below, each at the moment the plain search would have
// made its steps:
//
//   countAttempts   the tests before and of the orientation taken at a position (or to the row's
//                   end)
//   countPlacement  a placement: one that stays, or one made and taken off again at once because
//                   the next empty cell after it can never be covered
//   countAdvance    an advance, with whether its progress report is due
//   countBackOut    a back-out from an exhausted position
//   passDeadEnd     a whole dead end, a placement after which no piece left fits at the next
//                   anchor: the placement, every orientation of every piece left tested there in
//                   vain, an advance to each piece but the first, and the back-out
//
// The solutions and duplicates counters are the full-board handler's (search_driver.h).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "builtin/orientation_table.h"
#include "builtin/search_figures.h"
#include "builtin/piece_order.h"

namespace korvandel::builtin {

// What a dead end's steps count, for one set of the pieces left.
struct DeadEndCounts {
  int64_t attempts;      // every orientation of every piece, each refused in full
  int32_t permutations;  // one per piece: an advance to each but the first, and the back-out
};

// Built once from the orientation table, then only read.
struct StepCounts {
  int32_t orientation_counts[kPieceCount];              // the rows' sizes
  std::array<DeadEndCounts, kAllPieces + 1> dead_ends;  // entry [s]: s the set of pieces left
};

StepCounts buildStepCounts(const OrientationTable& orientations);

// The tests at a position after its cursor (-1: none tried yet) up to and including orientation
// `taken`, or, with taken -1 (none fits), to the end of the piece's row.
inline void countAttempts(SearchCounters& c, const StepCounts& counts, int piece, int cursor,
                          int taken) {
  const int last_tested = taken >= 0 ? taken : counts.orientation_counts[piece] - 1;
  c.tiles_attempted += last_tested - cursor;
}

inline void countPlacement(SearchCounters& c) { ++c.tiles_succeeded; }

// Returns true when the advance brings the counter to a progress report.
inline bool countAdvance(SearchCounters& c) {
  ++c.permutations;
  return c.permutations % kProgressInterval == 0;
}

inline void countBackOut(SearchCounters& c) { ++c.permutations; }

// Whether one of the next `advances` advances would bring the counter to a progress report.
// next_report is the first multiple of kProgressInterval above the counter as last worked out; the
// counter also moves elsewhere, so it may lag behind, which only makes this work it out again.
inline bool reportDueWithin(const SearchCounters& c, int advances, int64_t& next_report) {
  const int64_t last = c.permutations + advances;
  if (last < next_report) return false;
  next_report = (c.permutations / kProgressInterval + 1) * kProgressInterval;
  return last >= next_report;
}

// Counts the dead end of a placement with the pieces `later` left, and returns true; unless one of
// its advances is due for a progress report: then it counts nothing and returns false, and the
// search visits the dead end step by step, so that the report shows its moment.
inline bool passDeadEnd(SearchCounters& c, const StepCounts& counts, PieceSet later,
                        int64_t& next_report) {
  const DeadEndCounts& dead_end = counts.dead_ends[later];
  if (reportDueWithin(c, dead_end.permutations - 1, next_report)) [[unlikely]]
    return false;
  c.tiles_attempted += dead_end.attempts;
  c.permutations += dead_end.permutations;
  countPlacement(c);
  return true;
}

}  // namespace korvandel::builtin
