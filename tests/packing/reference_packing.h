// The straightforward definition of what the solver counts, as the oracle for its search, worked
// out from the parsed puzzle alone on the tests' own geometry (tests/oracle): every cover of the
// target cells by the copies, found by filling the first empty cell in scan order with every
// placement of every piece with a copy left, nothing pruned and no symmetry used; the
// representative of each under the target's symmetries; and the figures on the way that the
// solver's problem can be compared with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "tests/oracle/lattice.h"

namespace korvandel::packing {

struct ReferenceCounts {
  int64_t assemblies = 0;
  std::set<std::string> rotation_forms;  // representatives under the rotations
  std::set<std::string> mirror_forms;    // under rotations and, where they relate, reflections
  size_t rotation_symmetries = 0;        // distinct cell maps
  size_t mirror_symmetries = 0;
  std::vector<int> mirror_partners;                            // by piece; -1 for none
  std::vector<std::vector<oracle::Shape>> orientations;  // by piece, each cornered, ascending
  size_t placements = 0;  // every orientation of every piece at every place in the target
};

ReferenceCounts referenceCounts(const puzzle::Puzzle& puzzle);

}  // namespace korvandel::packing
