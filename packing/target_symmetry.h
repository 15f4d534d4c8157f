// The symmetries of the target: the rotations that map it onto itself and, when mirror images
// count as the same, the reflections that do, as permutations of its cells.
#pragma once

#include <cstdint>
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
// one of this puzzle's, and a reflection relates nothing.
bool reflectionsRelate(const PackingProblem& problem);

// The rotations that map the target onto itself, the identity first; with_reflections adds the
// reflections that do when reflectionsRelate. No two entries are the same map.
std::vector<TargetSymmetry> targetSymmetries(const PackingProblem& problem, bool with_reflections);

}  // namespace korvandel::packing
