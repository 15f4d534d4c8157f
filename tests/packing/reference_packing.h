// The straightforward definition of what the solver counts, as the oracle for its search: every
// cover of the target cells by the copies, found by filling the first empty cell in scan order
// with every placement of every type with a copy left, nothing pruned and no symmetry used; and
// the canonical form of each, worked out from its definition over the target's symmetries.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "puzzle/puzzle.h"

namespace korvandel::packing {

struct ReferenceCounts {
  int64_t assemblies = 0;
  std::set<std::string> rotation_forms;  // canonical forms under the rotations
  std::set<std::string> mirror_forms;    // under rotations and, where they relate, reflections
};

ReferenceCounts referenceCounts(const puzzle::Puzzle& puzzle);

}  // namespace korvandel::packing
