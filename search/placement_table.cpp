// Building the placement and refusal tables; the all-at-once test and placement.
#include "search/placement_table.h"

#include <bit>

#include "pieces/run_state.h"

PlacementTable placementTable;
RefusalTable refusalTable;

namespace {

// A cube outside the interior makes the placement fail on kOutsideInterior before any cell is
// written, so its board index is never used and may be left 0. The filler slot of a four-cube
// record repeats its last cube.
Placement placementOf(const PieceRecord& record, const CellPos& anchor) {
  Placement placement = {0, record.piece_number, {}};
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    placement.covered |= cellBit(x, y, z);
    if (isInterior(x, y, z)) placement.cells[k] = static_cast<uint8_t>(cellIndex(x, y, z));
  }
  for (int k = record.cube_count; k < kMaxCubes; ++k) {
    placement.cells[k] = placement.cells[record.cube_count - 1];
  }
  return placement;
}

// The refusals of piece p at anchor n: first the orientations covering each mask bit, then each
// group value as the union over its set bits (the value with its lowest bit cleared comes earlier
// and is already filled).
void fillRefusals(int p, int n) {
  const Placement* const row = placementTable.at[p][n];
  OrientationSet covering[kMaskGroups * kGroupBits] = {};
  for (int o = 0; o < orientationTable.rows[p].count; ++o) {
    for (CellMask bits = row[o].covered; bits != 0; bits &= bits - 1) {
      covering[std::countr_zero(bits)] |= OrientationSet{1} << o;
    }
  }
  for (int g = 0; g < kMaskGroups; ++g) {
    auto& groups = refusalTable.at[n][g];
    groups[0][p] = 0;
    for (unsigned v = 1; v < 16; ++v) {
      groups[v][p] = groups[v & (v - 1)][p] | covering[g * kGroupBits + std::countr_zero(v)];
    }
  }
}

// Slot p: the filled orientation slots of piece p's row, set with the tables.
PieceOrientations filledSlots = {};

}  // namespace

void buildPlacementTable() {
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientationTable.rows[p];
    filledSlots[p] = (OrientationSet{1} << row.count) - 1;
    for (int n = 0; n < kInteriorCells; ++n) {
      for (int o = 0; o < row.count; ++o) {
        placementTable.at[p][n][o] = placementOf(row.records[o], interiorCell(n));
      }
      fillRefusals(p, n);
    }
  }
}

// An orientation fits when no occupied bit of the mask is one of its cells, that is when no
// group's entry for the mask refuses it.
PieceOrientations fittingOrientations(int anchor, CellMask occupied) {
  PieceOrientations refused = {};
  for (int g = 0; g < kMaskGroups; ++g) {
    const PieceOrientations& entry =
        refusalTable.at[anchor][g][(occupied >> (g * kGroupBits)) & 15];
    for (int p = 0; p < kPieceSlots; ++p) refused[p] |= entry[p];
  }
  PieceOrientations fitting;
  for (int p = 0; p < kPieceSlots; ++p) fitting[p] = filledSlots[p] & ~refused[p];
  return fitting;
}

int placeFirstOf(OrientationSet fitting, int piece, int anchor, int first) {
  const OrientationSet later = fitting >> first;
  if (later == 0) {
    searchCounters.tiles_attempted += orientationTable.rows[piece].count - first;
    return -1;
  }
  const int o = first + std::countr_zero(later);
  searchCounters.tiles_attempted += o - first + 1;
  placeOnBoard(placementTable.at[piece][anchor][o]);
  return o;
}
