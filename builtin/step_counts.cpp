// Building the counts of the steps the search skips.
#include "builtin/step_counts.h"

namespace korvandel::builtin {

// Each set's counts as those of the set without its largest piece, which comes earlier, plus what
// that piece adds.
StepCounts buildStepCounts(const OrientationTable& orientations) {
  StepCounts counts{};
  for (int p = 0; p < kPieceCount; ++p) counts.orientation_counts[p] = orientations.rows[p].count;
  for (PieceSet s = 1; s <= kAllPieces; ++s) {
    const int last = std::bit_width(s) - 1;
    const DeadEndCounts& rest = counts.dead_ends[s & ~pieceBit(last)];
    counts.dead_ends[s] = {rest.attempts + counts.orientation_counts[last], rest.permutations + 1};
  }
  return counts;
}

}  // namespace korvandel::builtin
