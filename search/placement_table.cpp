// Building the placement table; the all-at-once test and the counting of attempts.
#include "search/placement_table.h"

#include <algorithm>
#include <bit>

#include "pieces/run_state.h"

PlacementTable placementTable;

namespace {

// The smallest and the largest offset of a record's cubes along each axis.
struct Extent {
  CubeOffset low;
  CubeOffset high;
};

Extent extentOf(const PieceRecord& record) {
  Extent e = {record.cubes[0], record.cubes[0]};
  for (int k = 1; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    e.low = {std::min(e.low.x, c.x), std::min(e.low.y, c.y), std::min(e.low.z, c.z)};
    e.high = {std::max(e.high.x, c.x), std::max(e.high.y, c.y), std::max(e.high.z, c.z)};
  }
  return e;
}

bool axisWithin(int anchor, int low, int high) { return anchor + low >= 1 && anchor + high <= 3; }

// A placement stays within the interior when the box around its cubes does.
bool staysWithin(const Extent& e, const CellPos& a) {
  return axisWithin(a.x, e.low.x, e.high.x) && axisWithin(a.y, e.low.y, e.high.y) &&
         axisWithin(a.z, e.low.z, e.high.z);
}

// The interior number of an interior cell is linear in its coordinates, and so is the board index:
// an offset's distance and board step are the same linear forms of the offset. Distances are
// taken only for an orientation that stays within the interior somewhere, which puts each in
// 0 .. 26; one that never does (longer than three cells along an axis) could give distances of 32
// or more, and no placement of it is ever made.
void fillShape(int p, int o, bool within_somewhere) {
  const PieceRecord& record = orientationTable.rows[p].records[o];
  CellMask distances = 0;
  for (int k = 0; k < kMaxCubes; ++k) {
    const CubeOffset& c = record.cubes[k < record.cube_count ? k : record.cube_count - 1];
    if (within_somewhere) distances |= CellMask{1} << (c.z * 9 + c.y * 3 + c.x);
    placementTable.board_steps[p][o][k] = static_cast<int8_t>(cellIndex(c.x, c.y, c.z));
  }
  placementTable.distances[p][o] = distances;
}

// The refusals of piece p: first the orientations with a cube on each distance, then each group
// value as the union over its set bits (the value with its lowest bit cleared comes earlier and is
// already filled).
void fillRefusals(int p) {
  OrientationSet covering[kMaskGroups * kGroupBits] = {};
  for (int o = 0; o < orientationTable.rows[p].count; ++o) {
    for (CellMask bits = placementTable.distances[p][o]; bits != 0; bits &= bits - 1) {
      covering[std::countr_zero(bits)] |= OrientationSet{1} << o;
    }
  }
  for (int g = 0; g < kMaskGroups; ++g) {
    auto& groups = placementTable.refusals[g];
    groups[0][p] = 0;
    for (unsigned v = 1; v < (1u << kGroupBits); ++v) {
      groups[v][p] = groups[v & (v - 1)][p] | covering[g * kGroupBits + std::countr_zero(v)];
    }
  }
}

}  // namespace

void buildPlacementTable() {
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientationTable.rows[p];
    placementTable.orientation_counts[p] = row.count;
    for (auto& within : placementTable.within) within[p] = 0;
    for (int o = 0; o < row.count; ++o) {
      const Extent extent = extentOf(row.records[o]);
      bool within_somewhere = false;
      for (int n = 0; n < kInteriorCells; ++n) {
        if (!staysWithin(extent, interiorCell(n))) continue;
        placementTable.within[n][p] |= OrientationSet{1} << o;
        within_somewhere = true;
      }
      fillShape(p, o, within_somewhere);
    }
    fillRefusals(p);
  }
}

int tryOrientationsFrom(OrientationSet fitting, int piece, int first) {
  const OrientationSet later = fitting >> first;
  if (later == 0) {
    searchCounters.tiles_attempted += placementTable.orientation_counts[piece] - first;
    return -1;
  }
  const int o = first + std::countr_zero(later);
  searchCounters.tiles_attempted += o - first + 1;
  return o;
}
