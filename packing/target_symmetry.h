// The symmetries of the target: the rotations that map it onto itself, each cell onto one of its
// kind and colour, and, when mirror images count as the same, the reflections that do, as
// permutations of its cells.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "packing/packing_problem.h"

namespace korvandel::packing {

// The most symmetries a target can have: the 24 rotations and the 24 reflections of a cube.
inline constexpr int kMaxSymmetries = 48;

struct TargetSymmetry {
  std::vector<uint16_t> image;  // target cell i goes to target cell image[i]
  bool reflected;              // a reflection: each copy becomes its type's mirror_type
};

// Returns true when reflections can relate assemblies: every type's mirror image matches some
// type by rotation, and that type has as many copies. Otherwise a reflected assembly would not be
// one of this puzzle's, and a reflection relates nothing. A puzzle with ranges of copies decides
// it per assembly (reflectionsApply).
bool reflectionsRelate(const PackingProblem& problem);

// The rotations that map the target onto itself, the identity first; with_reflections adds the
// reflections that do when reflectionsRelate, or with ranges of copies always. No two entries are
// the same map.
std::vector<TargetSymmetry> targetSymmetries(const PackingProblem& problem, bool with_reflections);

// Whether the reflections among the symmetries relate the assembly made of these placements to
// others. Without ranges of copies always (targetSymmetries holds them only when they relate).
// With ranges, when its mirror image is an assembly of the puzzle: every type it uses has a mirror
// type whose mirror type it is again, and the copies of each type after the reflection are within
// that type's range; its mirror image then has the same property, so the rule splits no class.
bool reflectionsApply(const PackingProblem& problem, std::span<const uint32_t> placements);

}  // namespace korvandel::packing
