// The fewest-options search's own tables, built from a problem's placements and the target's
// rotations, for a cell-mask type M (cell_mask.h). The placements it can take are its options,
// numbered type by type, so that the options of a type are one range and an option set (a bitset,
// 64 options a word) holds each type's options in a run of bits:
//
//     options:     [ t0: o0 o1 o2 | t1: o3 o4 | ... ]      type t: type_start[t] ..
//     type_start[t+1]-1 cover(c):    the options covering cell c, as an option set of `words` words
//
// The target's symmetry is broken as the first-empty-cell search breaks it: one piece type with a
// single copy (the restricted type) keeps one placement of each orbit under the target's
// rotations, which stands for its orbit's size in assemblies (its weight); the others are no
// options at all. A restricted placement that some rotations map onto itself leaves those
// rotations unbroken below it: there another single-copy type keeps one placement of each orbit
// under them, of that orbit's size as its weight. Those placements stay options, the pairs not
// kept ruled out as the search places either of the two:
//
//     extra_kill(q):  the options q rules out beyond those sharing a cell or of its type
//
// so that an assembly stands for the product of its restricted placement's and its second
// type's weights.
#pragma once

#include <cstdint>
#include <vector>

#include "packing/cell_mask.h"
#include "packing/packing_problem.h"

namespace korvandel::packing::fewest_options {

inline constexpr uint32_t kNoOption = UINT32_MAX;

// Below one restricted placement: the second type's placements kept, by their weight.
struct SecondRestriction {
  uint32_t placement = 0;  // the restricted placement (the problem's)
  int type = 0;            // the second type
  std::vector<uint32_t>
      weight;  // per problem placement of that type: its orbit's size, 0 if not kept
};

template <class M>
struct Plan {
  int cell_count = 0;
  int type_count = 0;
  int words = 0;  // of an option set
  M all_cells{};
  std::vector<M> mask;                // per option
  // Option q's cells at cells[q*cells_per_option ..], as many as the largest piece has: a smaller
  // piece's list ends in the spare cell cell_count, whose count no choice reads, and whose cover
  // set is empty.
  int cells_per_option = 0;
  std::vector<uint16_t> cells;
  std::vector<int> word_type;         // per word of an option set: the type of all its options, or -1
  std::vector<uint16_t> type_of;      // per option
  std::vector<uint32_t> type_start;   // type_count + 1 entries
  std::vector<int> copies;            // per type
  std::vector<uint64_t> cover;        // cell c's option set at words c*words .. (c+1)*words-1
  std::vector<int32_t> cover_count;   // per cell: the options covering it (a walker's start)
  std::vector<uint32_t> placement;    // per option: the problem's placement
  std::vector<uint32_t> option_of;    // per problem placement: its option, or kNoOption
  std::vector<uint32_t> weight;       // per problem placement: 1, or its orbit's size
  int restricted_type = -1;           // -1: none (no single-copy type, or no rotation)
  std::vector<SecondRestriction> second;
  std::vector<int32_t> extra_of;     // per option: its row of extra_kill, or -1 for none
  std::vector<uint64_t> extra_kill;  // rows of `words` words
};

// The plan of a problem in which every piece fits somewhere.
template <class M>
Plan<M> buildPlan(const PackingProblem& problem);

}  // namespace korvandel::packing::fewest_options
