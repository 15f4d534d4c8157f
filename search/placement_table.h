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
#include <cstdint>
#include <experimental/simd>

#include "pieces/orientation_table.h"
#include "search/board.h"

// A set of orientations of one piece: bit o stands for orientation o.
using OrientationSet = uint32_t;

// One orientation set per piece, padded to eight so that whole rows combine in vector registers.
inline constexpr int kPieceSlots = 8;
using PieceOrientations = std::array<OrientationSet, kPieceSlots>;

// The relative occupancy of a mask at an anchor n is the mask shifted right by n: bit d stands for
// the cell d after n. Its bits 0 .. 26 (27 - n and up lie beyond the interior, where no placement
// that stays within reaches) form four groups of seven.
inline constexpr int kGroupBits = 7;
inline constexpr int kMaskGroups = (kInteriorCells + kGroupBits - 1) / kGroupBits;

// Each orientation is measured from its reference cube (slot 0) wherever it stays within the
// interior; [p][o] entries are filled for the filled slots of the orientation table only.
struct PlacementTable {
  // The row sizes of the orientation table, beside the rest, for counting attempts.
  int32_t orientation_counts[kPieceCount];
  // Bit d: a cube d interior numbers after the reference cube; 0 for an orientation that stays
  // within the interior nowhere.
  CellMask distances[kPieceCount][kMaxOrientations];
  // Board index of each cube minus that of the reference cube, in slot order; a four-cube
  // record's filler slot repeats its last cube.
  std::array<int8_t, kMaxCubes> board_steps[kPieceCount][kMaxOrientations];
  // Entry [n], slot p: the filled orientations of piece p that stay within the interior with their
  // reference cube on interior cell n.
  PieceOrientations within[kInteriorCells];
  // Entry [g][v], slot p: the orientations of piece p with a cube on some distance 7g + i for
  // which bit i of v is set. OR-ing the entries of a relative occupancy's groups gives every
  // orientation that meets an occupied cell. The padding slots stay 0.
  PieceOrientations refusals[kMaskGroups][1 << kGroupBits];
};

extern PlacementTable placementTable;

// Fills the table from the orientation table.
void buildPlacementTable();

// The cells covered by a placement known to stay within the interior.
inline CellMask coveredWithin(int piece, int anchor, int o) {
  return placementTable.distances[piece][o] << anchor;
}

// Where orientation o of piece p lands with its reference cube on interior cell `anchor`, for a
// placement known to stay within the interior.
inline Placement placementWithin(int piece, int anchor, int o) {
  const std::array<int8_t, kMaxCubes>& steps = placementTable.board_steps[piece][o];
  const int base = boardIndexOf(anchor);
  Placement placement = {coveredWithin(piece, anchor, o), piece, {}};
  for (int k = 0; k < kMaxCubes; ++k) placement.cells[k] = static_cast<uint8_t>(base + steps[k]);
  return placement;
}

// Entry s, slot p: every bit when piece p is in set s, else none.
inline constexpr std::array<PieceOrientations, 1 << kPieceCount> kSlotsOfPieces = [] {
  std::array<PieceOrientations, 1 << kPieceCount> slots{};
  for (unsigned s = 0; s < slots.size(); ++s) {
    for (int p = 0; p < kPieceCount; ++p) slots[s][p] = (s >> p & 1) != 0 ? ~OrientationSet{0} : 0;
  }
  return slots;
}();

// Tests every orientation of the pieces of `pieces` at the anchor against an occupancy mask: slot
// p holds those orientations of piece p whose placement stays within the interior and meets no
// occupied cell, and is 0 for every other piece.
//
// An orientation fits when it stays within the interior and no group's entry for the relative
// occupancy refuses it; cells before the anchor never matter, since no placement reaches back
// there. It runs once for nearly every placement the search makes, so it works on whole rows of
// slots in vector registers and is inline.
inline PieceOrientations fittingOrientations(int anchor, CellMask occupied, PieceSet pieces) {
  namespace stdx = std::experimental;
  using Slots = stdx::fixed_size_simd<OrientationSet, kPieceSlots>;
  const auto row = [](const PieceOrientations& sets) {
    return Slots(sets.data(), stdx::element_aligned);
  };
  const CellMask relative = occupied >> anchor;
  Slots refused = 0;
  for (int g = 0; g < kMaskGroups; ++g) {
    refused |=
        row(placementTable
                .refusals[g][(relative >> (g * kGroupBits)) & ((CellMask{1} << kGroupBits) - 1)]);
  }
  const Slots fitting = row(placementTable.within[anchor]) & row(kSlotsOfPieces[pieces]) & ~refused;
  PieceOrientations sets;
  fitting.copy_to(sets.data(), stdx::element_aligned);
  return sets;
}

// Tries the piece's orientations from `first` to the row's end in order, as tryPlacePiece would
// one after another, on the board whose fitting orientations of the piece `fitting` holds: those
// tests are made, so only the counting is left. Counts an attempt for each orientation up to the
// first one in `fitting` and returns it, placing nothing; returns -1, with every orientation from
// `first` on counted, when `fitting` has none from there.
int tryOrientationsFrom(OrientationSet fitting, int piece, int first);
