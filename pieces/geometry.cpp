// Normalisation and rotation of piece records.
//
// Canonical position matters to the search: it puts slot 0 of a record on the first empty board
// cell in scan order, which only works when every other cube lies later in that order.
#include "pieces/geometry.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "pieces/console.h"

namespace {

constexpr int kNoMinimum = 99999;

int squaredLength(const CubeOffset& c) { return c.x * c.x + c.y * c.y + c.z * c.z; }

bool withinBounds(int component) { return std::abs(component) <= kMaxOffset; }

// Exchange sort by key. Deliberately not stable: the order it leaves among cubes of equal distance
// is part of the orientation table's order, and so of the system's output.
void sortCubesByKey(PieceRecord& record, int keys[kMaxCubes]) {
  const int n = record.cube_count;
  for (int o = 0; o < n - 1; ++o) {
    for (int i = o + 1; i < n; ++i) {
      if (keys[o] > keys[i]) {
        std::swap(record.cubes[o], record.cubes[i]);
        std::swap(keys[o], keys[i]);
      }
    }
  }
}

CubeOffset turnedAbout(int axis, const CubeOffset& c) {
  switch (axis) {
    case 0: return {c.x, c.z, -c.y};
    case 1: return {-c.z, c.y, c.x};
    case 2: return {c.y, -c.x, c.z};
    default: return c;
  }
}

}  // namespace

// Three passes rather than one lexicographic comparison: the strict comparisons of each pass are
// what make the lowest slot win among equal candidates.
int findReferenceCube(const PieceRecord& record) {
  const int n = record.cube_count;
  int result = -1;
  int min_z = kNoMinimum, min_y = kNoMinimum, min_x = kNoMinimum;
  for (int i = 0; i < n; ++i) {
    if (record.cubes[i].z < min_z) {
      min_z = record.cubes[i].z;
      result = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (record.cubes[i].z == min_z && record.cubes[i].y < min_y) {
      min_y = record.cubes[i].y;
      result = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    const CubeOffset& c = record.cubes[i];
    if (c.z == min_z && c.y == min_y && c.x < min_x) {
      min_x = c.x;
      result = i;
    }
  }
  return result;
}

void normalisePiece(PieceRecord& record) {
  checkPieceBounds(record);
  const CubeOffset reference = record.cubes[findReferenceCube(record)];
  // Integer squared lengths order and tie exactly as the Euclidean distances do.
  int keys[kMaxCubes] = {};
  for (int i = 0; i < record.cube_count; ++i) {
    CubeOffset& c = record.cubes[i];
    c = {c.x - reference.x, c.y - reference.y, c.z - reference.z};
    keys[i] = squaredLength(c);
  }
  sortCubesByKey(record, keys);
  checkPieceBounds(record);
}

void rotatePiece(PieceRecord& record, int axis) {
  for (int i = 0; i < record.cube_count; ++i) {
    record.cubes[i] = turnedAbout(axis, record.cubes[i]);
  }
  checkPieceBounds(record);
  normalisePiece(record);
}

void checkPieceBounds(const PieceRecord& record) {
  for (int i = 0; i < record.cube_count; ++i) {
    const CubeOffset& c = record.cubes[i];
    if (!withinBounds(c.x) || !withinBounds(c.y) || !withinBounds(c.z)) {
      std::printf("cube %d out of bounds\n", i);
      printPieceRecord(record);
      stopOnInternalError();
    }
  }
}

void printPieceRecord(const PieceRecord& record) {
  std::printf("PIECE %2d ORIENT %2d : ", record.piece_number, record.orientation_number);
  for (int i = 0; i < record.cube_count; ++i) {
    const CubeOffset& c = record.cubes[i];
    std::printf("(%2d,%2d,%2d) ", c.x, c.y, c.z);
  }
  std::printf("\n");
}
