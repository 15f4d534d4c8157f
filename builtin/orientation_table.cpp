// Building and validating the orientation table.
#include "builtin/orientation_table.h"

#include <cstdio>
#include <cstring>

#include "builtin/catalogue.h"
#include "builtin/console.h"
#include "builtin/piece_geometry.h"

namespace korvandel::builtin {

namespace {

constexpr int kTurnsPerAxis = 4;

// Without short-circuits: the outcome of each comparison is close to random, and building the
// table takes tens of thousands of them, so branches on them would often guess wrong.
int sameCube(const CubeOffset& a, const CubeOffset& b) {
  return (a.x == b.x) & (a.y == b.y) & (a.z == b.z);
}

// x + 64y + 4096z summed over the first n cubes. The same set of cubes in any slot order has the
// same sum, so records whose sums differ need no cube-by-cube comparison. Each coordinate sum is
// below 32 in magnitude, so the one number keeps all three, and different orientations rarely
// share all three.
static_assert(kMaxCubes * kMaxOffset < 32, "a coordinate sum must stay below 32 in magnitude");

int coordinateSums(const PieceRecord& record, int n) {
  int sums = 0;
  for (int k = 0; k < n; ++k) {
    const CubeOffset& c = record.cubes[k];
    sums += c.x + 64 * c.y + 4096 * c.z;
  }
  return sums;
}

// The cubes of one record are distinct, so n equal pairs means the same set of n cubes.
bool sameCubeSet(const PieceRecord& stored, const PieceRecord& candidate) {
  const int n = candidate.cube_count;
  int equal_pairs = 0;
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < n; ++c) {
      equal_pairs += sameCube(stored.cubes[k], candidate.cubes[c]);
    }
  }
  return equal_pairs == n;
}

}  // namespace

void resetOrientationTable(OrientationTable& table) {
  // All bits set is -1 in every 32-bit field, cube slots and filler slots alike.
  std::memset(&table, 0xFF, sizeof table);
  for (OrientationRow& row : table.rows) row.count = 0;
}

// No capacity test: a rigid piece has at most kMaxOrientations distinct orientations.
int addOrientationIfNew(OrientationTable& table, const PieceRecord& record) {
  OrientationRow& row = table.rows[record.piece_number];
  const int n = record.cube_count;
  const int sums = coordinateSums(record, n);
  for (int o = 0; o < row.count; ++o) {
    const PieceRecord& stored = row.records[o];
    if (coordinateSums(stored, n) == sums && sameCubeSet(stored, record)) return 0;
  }
  row.records[row.count] = record;
  ++row.count;
  return 1;
}

// The 64 steps (i about axis 2, j about axis 1, k about axis 0) pass through all 24 rotations of
// the cube; the first step stores the entry unturned, every other one turns it about axis 0 first.
int buildOrientations(OrientationTable& table, PieceRecord entry) {
  int stored = 0;
  for (int i = 0; i < kTurnsPerAxis; ++i) {
    for (int j = 0; j < kTurnsPerAxis; ++j) {
      for (int k = 0; k < kTurnsPerAxis; ++k) {
        entry.orientation_number = stored;
        if (i == 0 && j == 0 && k == 0) {
          stored = addOrientationIfNew(table, entry);
          if (stored == 0) {
            std::printf("failed to add initial orientation for piece %d\n", entry.piece_number);
            stopOnInternalError();
          }
        } else {
          rotatePiece(entry, 0);
          stored += addOrientationIfNew(table, entry);
        }
      }
      rotatePiece(entry, 1);
    }
    rotatePiece(entry, 2);
  }
  return stored;
}

// Not inlined: with link-time optimisation the search ends up in the same function as its caller,
// and this phase's code beside it would take registers from the search's loop.
[[gnu::noinline]] void runOrientationPhase(OrientationTable& table, FILE* solution_file) {
  for (int p = 0; p < kPieceCount; ++p) {
    PieceRecord entry = pieceCatalogue[p];
    normalisePiece(entry);
    const int count = buildOrientations(table, entry);
    std::printf("Piece %2d has %d unique rotational orientations\n", p, count);
    std::fprintf(solution_file, "Piece %2d has %d unique rotational orientations\n", p, count);
  }
  std::printf("\n");
  std::fprintf(solution_file, "\n");
}

void validateOrientationTable(const OrientationTable& table) {
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = table.rows[p];
    for (int o = 0; o < row.count; ++o) {
      const PieceRecord& record = row.records[o];
      if (record.piece_number != p) {
        std::printf("bad piece number %d\n", p);
        stopOnInternalError();
      }
      if (record.orientation_number != o) {
        std::printf("bad orientation_number %d\n", o);
        stopOnInternalError();
      }
      checkPieceBounds(record);
    }
  }
}

}  // namespace korvandel::builtin
