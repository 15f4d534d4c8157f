// Building the placement table.
#include "builtin/placement_table.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

#include "builtin/console.h"

namespace korvandel::builtin {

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
void fillShape(PlacementTable& table, int p, int o, const PieceRecord& record,
               bool within_somewhere) {
  InteriorMask distances = 0;
  for (int k = 0; k < kMaxCubes; ++k) {
    const CubeOffset& c = record.cubes[k < record.cube_count ? k : record.cube_count - 1];
    if (within_somewhere) distances |= InteriorMask{1} << (c.z * 9 + c.y * 3 + c.x);
    table.board_steps[p][o][k] = static_cast<int8_t>(cellIndex(c.x, c.y, c.z));
  }
  table.distances[p][o] = distances;
}

// Lays out the lanes in piece order, each in the first word with room for all of its piece's
// orientations. There is room for every set of pieces with 128 orientations or fewer in all that
// fits word by word; the pieces are built in, so a piece without room is an internal error.
void layOutLanes(PlacementTable& table, const OrientationTable& orientations) {
  int used[kOrientationWords] = {};
  for (int p = 0; p < kPieceCount; ++p) {
    const int count = orientations.rows[p].count;
    int word = 0;
    while (word < kOrientationWords && used[word] + count > 64) ++word;
    if (word == kOrientationWords) {
      std::printf("no room for the orientations of piece %d in the placement table\n", p);
      stopOnInternalError();
    }
    table.lanes[p] = {word, used[word], (OrientationSet{1} << count) - 1};
    used[word] += count;
  }
}

// Adds orientations of one piece to a set of every piece's.
void addOrientations(const PlacementTable& table, PieceOrientations& sets, int piece,
                     OrientationSet orientations) {
  const OrientationLane& lane = table.lanes[piece];
  sets[lane.word] |= uint64_t{orientations} << lane.shift;
}

PieceOrientations unionOf(const PieceOrientations& a, const PieceOrientations& b) {
  return {a[0] | b[0], a[1] | b[1]};
}

// Enters orientation o of piece p at every anchor where it stays within the interior; returns
// whether there is one.
bool fillWithin(PlacementTable& table, int p, int o, const PieceRecord& record) {
  const Extent extent = extentOf(record);
  bool within_somewhere = false;
  for (int n = 0; n < kInteriorCells; ++n) {
    if (!staysWithin(extent, interiorCell(n))) continue;
    addOrientations(table, table.within[n], p, OrientationSet{1} << o);
    within_somewhere = true;
  }
  return within_somewhere;
}

// Each set as the union of the set with its lowest bit cleared, which comes earlier and is
// already filled, and what that bit adds.
void fillPieceSets(PlacementTable& table) {
  table.of_pieces[0] = {};
  for (unsigned s = 1; s < std::size(table.of_pieces); ++s) {
    PieceOrientations sets = table.of_pieces[s & (s - 1)];
    const int p = std::countr_zero(s);
    addOrientations(table, sets, p, table.lanes[p].all);
    table.of_pieces[s] = sets;
  }
}

// First the orientations with a cube on each distance, then each group value the same way as the
// piece sets.
void fillRefusals(PlacementTable& table, const OrientationTable& orientations) {
  PieceOrientations covering[kMaskGroups * kGroupBits] = {};
  for (int p = 0; p < kPieceCount; ++p) {
    for (int o = 0; o < orientations.rows[p].count; ++o) {
      for (InteriorMask bits = table.distances[p][o]; bits != 0; bits &= bits - 1) {
        addOrientations(table, covering[std::countr_zero(bits)], p, OrientationSet{1} << o);
      }
    }
  }
  for (int g = 0; g < kMaskGroups; ++g) {
    auto& groups = table.refusals[g];
    groups[0] = {};
    for (unsigned v = 1; v < std::size(groups); ++v) {
      groups[v] = unionOf(groups[v & (v - 1)], covering[g * kGroupBits + std::countr_zero(v)]);
    }
  }
}

}  // namespace

// Not inlined into runSearch, whose loop would otherwise share its registers with this set-up code.
[[gnu::noinline]] PlacementTable buildPlacementTable(const OrientationTable& orientations) {
  PlacementTable table{};
  layOutLanes(table, orientations);
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = orientations.rows[p];
    for (int o = 0; o < row.count; ++o) {
      const PieceRecord& record = row.records[o];
      fillShape(table, p, o, record, fillWithin(table, p, o, record));
    }
  }
  fillPieceSets(table);
  fillRefusals(table, orientations);
  return table;
}

}  // namespace korvandel::builtin
