// The placement of every orientation of every piece at every interior anchor, worked out from the
// orientation table before the search, so that the search tests a candidate with one AND and no
// arithmetic on cube offsets.
#pragma once

#include "pieces/orientation_table.h"
#include "search/board.h"

// Entry [p][n][o]: orientation o of piece p with its reference cube on interior cell n. The
// orientations tried one after another at an anchor lie side by side.
struct PlacementTable {
  Placement at[kPieceCount][kInteriorCells][kMaxOrientations];
};

extern PlacementTable placementTable;

// Fills every entry of the filled orientation slots from the orientation table.
void buildPlacementTable();
