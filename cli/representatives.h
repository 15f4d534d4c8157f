// The classes of a puzzle's assemblies, each known by its representative (packing's canonical
// form), as the merge checks its parts against them without searching: whether a grid is a
// representative, and how many assemblies its class holds in all and in the work units of each
// part. The cut is the one every part run makes (packing/parallel/work_units.h).
//
// A class under the convention's symmetries is the set of its representative's images, each an
// assembly in the fixed target; the search hands some of them over, each standing for its weight
// in assemblies, and each in the work unit whose prefix its path starts with. So the class's
// assemblies in part K are the weights of those that lie in part K's units, and over all parts
// they add up to the class's size (the group's order over the representative's stabiliser's).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "format/puzzle_section.h"
#include "packing/distinct_assemblies.h"
#include "packing/packing_problem.h"
#include "packing/parallel/work_units.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"

namespace korvandel::cli {

// The assemblies of one class: in the fixed target, and in the work units of each part K (1 to
// N) that holds some, in ascending order of K.
struct ClassShares {
  int64_t size = 0;
  std::vector<std::pair<int, int64_t>> in_parts;
};

class Representatives {
 public:
  // Builds the puzzle's problem, the search a run makes of it, its cut into the units of a run in
  // parts, and the target's symmetries under the convention. Returns packing::kNoPieceFits, or
  // the index of a piece that fits nowhere in the target (then no grid can be checked).
  int build(const puzzle::Puzzle& puzzle, bool mirror);

  // The cut of the search that a run in parts makes.
  const packing::CutDigest& cut() const { return cut_; }

  // True when the grid, an assembly of the puzzle (every copy its piece turned, format's reader
  // has checked), is its class's representative.
  bool shows(const format::Grid& grid) const;

  // The assemblies of the class of a grid that shows its representative, when the cut is shared
  // out among `parts` (at least 1) parts.
  ClassShares sharesOf(const format::Grid& representative, int parts) const;

 private:
  std::vector<uint32_t> placementsOf(const format::Grid& grid) const;
  std::vector<std::vector<uint32_t>> classOf(const std::vector<uint32_t>& assembly) const;
  int64_t unitOf(const packing::WorkUnit& path) const;

  // The placement of this type with these cells (search order, ascending), or -1.
  int64_t placementWith(int type, std::span<const uint16_t> cells) const;

  std::unique_ptr<packing::PreparedSearch> search_;
  std::vector<packing::TargetSymmetry> symmetries_;
  int cell_bytes_ = 1;  // puzzle::bytesPerCell of its copies
  std::vector<packing::WorkUnit> units_;
  std::vector<uint32_t> units_by_prefix_;  // the indices of units_, their prefixes ascending
  size_t unit_depth_ = 0;                  // the longest unit's length
  packing::CutDigest cut_;
};

}  // namespace korvandel::cli
