// The breadth-first search of one part for its first removal: states are the translations of the
// part's pieces relative to its first piece, visited once each (a hash set over a flat store of
// them), from the start state outwards in order of the moves made; the first state in that order
// in which some group can slide out for good ends the search, with the moves that lead to it.
#pragma once

#include <cstdint>
#include <vector>

#include "disassembly/disassembly.h"
#include "disassembly/free_steps.h"

namespace korvandel::disassembly {

// A move within a part: its pieces as a mask of the part's pieces.
struct PartMove {
  uint64_t group = 0;
  Direction direction = Direction::kPlusX;
  int steps = 0;
};

struct SeparationOutcome {
  enum class End { kRemoval, kNoRemoval, kStateLimit, kTooLarge };
  End end = End::kNoRemoval;
  std::vector<PartMove> path;    // removal: the moves from the start to the removal's state
  PartMove removal;              // removal: the group that slides out and where (steps unset)
  std::vector<int16_t> offsets;  // removal: x, y, z per piece in the removal's state
  int64_t states = 0;            // visited, the start included
};

// Searches the part from offsets (x, y, z per piece) for at most max_states states. May throw
// std::bad_alloc.
SeparationOutcome searchSeparation(const PartShapes& shapes, const std::vector<int16_t>& offsets,
                                   int64_t max_states);

}  // namespace korvandel::disassembly
