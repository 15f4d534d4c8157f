// Whether the grids of a puzzle's sections are the representatives of their classes (packing's
// canonical forms). The merge takes the union of its parts' grids, which is the whole search's
// only when every class is shown the same, as its representative, in every part.
#pragma once

#include <map>
#include <vector>

#include "format/puzzle_section.h"
#include "packing/distinct_assemblies.h"
#include "packing/packing_problem.h"
#include "packing/target_symmetry.h"

namespace korvandel::cli {

class Representatives {
 public:
  // Builds the puzzle's problem and its symmetries under the convention. Returns
  // packing::kNoPieceFits, or the index of a piece that fits nowhere in the target (then no grid
  // can be checked).
  int build(const puzzle::Puzzle& puzzle, bool mirror);

  // True when the grid, an assembly of the puzzle (every copy its piece turned, format's reader
  // has checked), is its class's representative.
  bool shows(const format::Grid& grid) const;

 private:
  packing::PackingProblem problem_;
  std::vector<packing::TargetSymmetry> symmetries_;
  std::vector<std::map<packing::CellMask, uint32_t>> placement_of_;  // per type: mask to placement
};

}  // namespace korvandel::cli
