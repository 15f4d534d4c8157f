// Building the placement table.
#include "search/placement_table.h"

PlacementTable placementTable;

namespace {

// A cube outside the interior makes the placement fail on kOutsideInterior before any cell is
// written, so its board index is never used and may be left 0. The filler slot of a four-cube
// record repeats its last cube.
Placement placementOf(const PieceRecord& record, const CellPos& anchor) {
  Placement placement = {0, record.piece_number, record.cube_count, {}};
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

}  // namespace

void buildPlacementTable() {
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientationTable.rows[p];
    for (int n = 0; n < kInteriorCells; ++n) {
      for (int o = 0; o < row.count; ++o) {
        placementTable.at[p][n][o] = placementOf(row.records[o], interiorCell(n));
      }
    }
  }
}
