// The placement of every orientation of every piece at every interior anchor, worked out from the
// orientation table before the search, so that the search tests a candidate with one AND and no
// arithmetic on cube offsets; and, beside it, which orientations each cell rules out, so that the
// search tests all orientations of a piece at an anchor at once.
#pragma once

#include <array>
#include <cstdint>

#include "pieces/orientation_table.h"
#include "search/board.h"

// Entry [p][n][o]: orientation o of piece p with its reference cube on interior cell n. The
// orientations tried one after another at an anchor lie side by side.
struct PlacementTable {
  Placement at[kPieceCount][kInteriorCells][kMaxOrientations];
};

extern PlacementTable placementTable;

// A set of orientations of one piece: bit o stands for orientation o.
using OrientationSet = uint32_t;

// The 28 bits of an occupancy mask (the interior cells and kOutsideInterior) in groups of four.
inline constexpr int kMaskGroups = 7;
inline constexpr int kGroupBits = 4;

// One orientation set per piece, padded to eight so that whole rows combine in vector registers.
inline constexpr int kPieceSlots = 8;
using PieceOrientations = std::array<OrientationSet, kPieceSlots>;

// Entry [n][g][v], slot p: the orientations of piece p at anchor n that cover at least one cell of
// group g set in v (bit i of v standing for mask bit 4g + i). OR-ing the entries of an occupancy
// mask's seven groups gives every orientation it refuses. The padding slots stay 0.
struct RefusalTable {
  PieceOrientations at[kInteriorCells][kMaskGroups][1 << kGroupBits];
};

extern RefusalTable refusalTable;

// Fills every entry of the filled orientation slots from the orientation table, and the refusal
// table from those placements.
void buildPlacementTable();

// Tests every orientation of every piece at the anchor against the occupancy mask: slot p holds
// those of piece p whose placement has no cell occupied or outside the interior.
PieceOrientations fittingOrientations(int anchor, CellMask occupied);

// Tries the piece's orientations at the anchor from `first` to the row's end in order, as
// tryPlacePiece would one after another, on the board whose fitting orientations `fitting` holds
// (fittingOrientations): those tests are made, so only the counting and the placing are left.
// Counts an attempt for each orientation up to the first in `fitting`, places that one (a success
// counted) and returns it; returns -1, with every orientation from `first` on counted, when
// `fitting` has none from there.
int placeFirstOf(OrientationSet fitting, int piece, int anchor, int first);
