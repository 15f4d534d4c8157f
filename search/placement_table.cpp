// Building the placement table; the all-at-once test and the counting of attempts.
#include "search/placement_table.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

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

// Lays out the lanes in piece order, each in the first word with room for all of its piece's
// orientations. There is room for every set of pieces with 128 orientations or fewer in all that
// fits word by word; the pieces are built in, so a piece without room is an internal error.
void layOutLanes() {
  int used[kOrientationWords] = {};
  for (int p = 0; p < kPieceCount; ++p) {
    const int count = orientationTable.rows[p].count;
    int word = 0;
    while (word < kOrientationWords && used[word] + count > 64) ++word;
    if (word == kOrientationWords) {
      std::printf("no room for the orientations of piece %d in the placement table\n", p);
      stopOnInternalError();
    }
    placementTable.lanes[p] = {word, used[word], (OrientationSet{1} << count) - 1};
    used[word] += count;
  }
}

// Adds orientations of one piece to a set of every piece's.
void addOrientations(PieceOrientations& sets, int piece, OrientationSet orientations) {
  const OrientationLane& lane = placementTable.lanes[piece];
  sets[lane.word] |= uint64_t{orientations} << lane.shift;
}

PieceOrientations unionOf(const PieceOrientations& a, const PieceOrientations& b) {
  return {a[0] | b[0], a[1] | b[1]};
}

// Enters orientation o of piece p at every anchor where it stays within the interior; returns
// whether there is one.
bool fillWithin(int p, int o) {
  const Extent extent = extentOf(orientationTable.rows[p].records[o]);
  bool within_somewhere = false;
  for (int n = 0; n < kInteriorCells; ++n) {
    if (!staysWithin(extent, interiorCell(n))) continue;
    addOrientations(placementTable.within[n], p, OrientationSet{1} << o);
    within_somewhere = true;
  }
  return within_somewhere;
}

// Each set as the union of the set with its lowest bit cleared, which comes earlier and is
// already filled, and what that bit adds.
void fillPieceSets() {
  placementTable.of_pieces[0] = {};
  for (unsigned s = 1; s < std::size(placementTable.of_pieces); ++s) {
    PieceOrientations sets = placementTable.of_pieces[s & (s - 1)];
    const int p = std::countr_zero(s);
    addOrientations(sets, p, placementTable.lanes[p].all);
    placementTable.of_pieces[s] = sets;
  }
}

// First the orientations with a cube on each distance, then each group value the same way as the
// piece sets.
void fillRefusals() {
  PieceOrientations covering[kMaskGroups * kGroupBits] = {};
  for (int p = 0; p < kPieceCount; ++p) {
    for (int o = 0; o < orientationTable.rows[p].count; ++o) {
      for (CellMask bits = placementTable.distances[p][o]; bits != 0; bits &= bits - 1) {
        addOrientations(covering[std::countr_zero(bits)], p, OrientationSet{1} << o);
      }
    }
  }
  for (int g = 0; g < kMaskGroups; ++g) {
    auto& groups = placementTable.refusals[g];
    groups[0] = {};
    for (unsigned v = 1; v < std::size(groups); ++v) {
      groups[v] = unionOf(groups[v & (v - 1)], covering[g * kGroupBits + std::countr_zero(v)]);
    }
  }
}

}  // namespace

void buildPlacementTable() {
  layOutLanes();
  for (auto& within : placementTable.within) within = {};
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientationTable.rows[p];
    placementTable.orientation_counts[p] = row.count;
    for (int o = 0; o < row.count; ++o) fillShape(p, o, fillWithin(p, o));
  }
  fillPieceSets();
  fillRefusals();
}

int tryOrientationsAfter(OrientationSet& untried, int piece, int cursor) {
  if (untried == 0) {
    searchCounters.tiles_attempted += placementTable.orientation_counts[piece] - 1 - cursor;
    return -1;
  }
  const int o = std::countr_zero(untried);
  untried &= untried - 1;
  searchCounters.tiles_attempted += o - cursor;
  return o;
}
