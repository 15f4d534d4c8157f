// What the search needs to know of every orientation, worked out from the orientation table before
// the search: its shape as interior-number distances and board-index steps, so that a placement at
// any anchor takes one shift and a few additions; and which orientations each occupied cell rules
// out, so that the search tests all orientations of all pieces at an anchor at once.
//
// Both rest on one fact: a placement that stays within the interior covers the cells
// anchor + d for the same distances d, in interior numbers, at every anchor. Only whether it stays
// within depends on the anchor, and that is tabled per anchor.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <experimental/simd>

#include "builtin/orientation_table.h"
#include "builtin/board.h"

namespace korvandel::builtin {

// A set of orientations of one piece: bit o stands for orientation o.
using OrientationSet = uint32_t;

// Takes the lowest orientation out of the set and returns it; -1 when the set is empty.
inline int takeLowest(OrientationSet& set) {
  if (set == 0) return -1;
  const int o = std::countr_zero(set);
  set &= set - 1;
  return o;
}

// A set of orientations of every piece in two 64-bit words, which combine in one vector register:
// the orientations of each piece take a run of bits of one word, its lane. Each piece, in piece
// order, takes the first word with room for all of its orientations; the built-in pieces' 108
// orientations (12, 24, 24, 12, 24, 12) lie so:
//
//            bit 63       60 59          36 35          12 11           0
//   word 0      | unused (4) |  piece 2 (24) |  piece 1 (24) | piece 0 (12) |
//
//            bit 63       48 47          36 35          12 11           0
//   word 1      | unused (16)|  piece 5 (12) |  piece 4 (24) | piece 3 (12) |
//
// Orientation o of a piece is bit shift + o of its word.
inline constexpr int kOrientationWords = 2;
using PieceOrientations = std::array<uint64_t, kOrientationWords>;

struct OrientationLane {
  int32_t word;        // the word that holds the piece's orientations
  int32_t shift;       // its bit for orientation 0; orientation o is bit shift + o
  OrientationSet all;  // every orientation of the piece
};

// The relative occupancy of a mask at an anchor n is the mask shifted right by n: bit d stands for
// the cell d after n (from bit 27 - n on, beyond the interior, where no placement that stays within
// reaches). Its bits 0 .. 27 form four groups of seven, and each group's value picks one entry of
// its own refusal table:
//
//   relative occupancy   bit 27 ....... 21 | 20 ....... 14 | 13 ........ 7 | 6 ......... 0
//                             group 3      |    group 2    |    group 1    |    group 0
//
// (no cube lies 27 cells after its reference cube, so bit 27 refuses nothing)
//
//   refused = refusals[0][group 0] | refusals[1][group 1] | refusals[2][group 2]
//                                  | refusals[3][group 3]
inline constexpr int kGroupBits = 7;
inline constexpr int kMaskGroups = (kInteriorCells + kGroupBits - 1) / kGroupBits;

// Each orientation is measured from its reference cube (slot 0) wherever it stays within the
// interior; [p][o] entries are filled for the filled slots of the orientation table only, the
// others 0. Bits of a PieceOrientations outside the lanes stay 0 in every entry. Built once from
// the orientation table, then only read.
struct PlacementTable {
  // Laid out as drawn above, each piece in the first word with room for all its orientations.
  OrientationLane lanes[kPieceCount];
  // Bit d: a cube d interior numbers after the reference cube; 0 for an orientation that stays
  // within the interior nowhere.
  InteriorMask distances[kPieceCount][kMaxOrientations];
  // Board index of each cube minus that of the reference cube, in slot order; a four-cube
  // record's filler slot repeats its last cube.
  std::array<int8_t, kMaxCubes> board_steps[kPieceCount][kMaxOrientations];
  // Entry [s]: every orientation of the pieces of set s.
  PieceOrientations of_pieces[1 << kPieceCount];
  // Entry [n]: the filled orientations that stay within the interior with their reference cube on
  // interior cell n.
  PieceOrientations within[kInteriorCells];
  // Entry [g][v]: the orientations with a cube on some distance 7g + i for which bit i of v is
  // set. OR-ing the entries of a relative occupancy's groups gives every orientation that meets an
  // occupied cell.
  PieceOrientations refusals[kMaskGroups][1 << kGroupBits];
};

// The table of the orientations in the orientation table. Stops the process when they do not fit
// in the lanes of two words.
PlacementTable buildPlacementTable(const OrientationTable& orientations);

// The cells covered by a placement known to stay within the interior.
inline InteriorMask coveredWithin(const PlacementTable& table, int piece, int anchor, int o) {
  return table.distances[piece][o] << anchor;
}

// Where orientation o of piece p lands with its reference cube on interior cell `anchor`, for a
// placement known to stay within the interior.
inline Placement placementWithin(const PlacementTable& table, int piece, int anchor, int o) {
  const std::array<int8_t, kMaxCubes>& steps = table.board_steps[piece][o];
  const int base = boardIndexOf(anchor);
  Placement placement = {coveredWithin(table, piece, anchor, o), piece, {}};
  for (int k = 0; k < kMaxCubes; ++k) placement.cells[k] = static_cast<uint8_t>(base + steps[k]);
  return placement;
}

// The orientations of one piece in a set of every piece's.
inline OrientationSet orientationsOf(const PlacementTable& table, const PieceOrientations& sets,
                                     int piece) {
  const OrientationLane& lane = table.lanes[piece];
  return static_cast<OrientationSet>(sets[lane.word] >> lane.shift) & lane.all;
}

// Tests every orientation of the pieces of `pieces` at the anchor against an occupancy mask: the
// result holds those orientations of those pieces whose placement stays within the interior and
// meets no occupied cell.
//
// An orientation fits when it stays within the interior and no group's entry for the relative
// occupancy refuses it; cells before the anchor never matter, since no placement reaches back
// there. It runs once for nearly every placement the search makes, so it works on both words at
// once in a vector register and is inline.
inline PieceOrientations fittingOrientations(const PlacementTable& table, int anchor,
                                             InteriorMask occupied, PieceSet pieces) {
  namespace stdx = std::experimental;
  using Words = stdx::fixed_size_simd<uint64_t, kOrientationWords>;
  const auto load = [](const PieceOrientations& sets) {
    return Words(sets.data(), stdx::element_aligned);
  };
  const InteriorMask relative = occupied >> anchor;
  Words refused = 0;
  for (int g = 0; g < kMaskGroups; ++g) {
    refused |=
        load(table.refusals[g][(relative >> (g * kGroupBits)) & ((InteriorMask{1} << kGroupBits) - 1)]);
  }
  const Words fitting = load(table.within[anchor]) & load(table.of_pieces[pieces]) & ~refused;
  PieceOrientations sets;
  fitting.copy_to(sets.data(), stdx::element_aligned);
  return sets;
}

}  // namespace korvandel::builtin
