// Normalisation and rotation of piece records.
//
// Canonical position matters to the search: it puts slot 0 of a record on the first empty board
// cell in scan order, which only works when every other cube lies later in that order.
#include "builtin/piece_geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>

#include "builtin/console.h"

namespace korvandel::builtin {

namespace {

constexpr int kNoMinimum = 99999;

int squaredLength(const CubeOffset& c) { return c.x * c.x + c.y * c.y + c.z * c.z; }

bool withinBounds(int component) { return std::abs(component) <= kMaxOffset; }

// The list's length, with the bound that lets the compiler unroll loops over it.
template <class Cube>
std::size_t boundedSize(std::span<Cube> cubes) {
  return std::min(cubes.size(), static_cast<std::size_t>(kMaxCubes));
}

// Exchange sort by distance from the origin. Deliberately not stable: the order it leaves among
// cubes of equal distance is part of the orientation table's order, and so of the system's output.
// Integer squared lengths order and tie exactly as the Euclidean distances do; each key is
// computed once and exchanged along with its cube.
void sortCubesByDistance(std::span<CubeOffset> cubes) {
  const std::size_t n = boundedSize(cubes);
  std::array<int, kMaxCubes> keys;
  for (std::size_t i = 0; i < n; ++i) keys[i] = squaredLength(cubes[i]);
  for (std::size_t o = 0; o + 1 < n; ++o) {
    for (std::size_t i = o + 1; i < n; ++i) {
      if (keys[o] > keys[i]) {
        std::swap(cubes[o], cubes[i]);
        std::swap(keys[o], keys[i]);
      }
    }
  }
}

std::span<CubeOffset> cubesOf(PieceRecord& record) {
  return {record.cubes, static_cast<size_t>(record.cube_count > 0 ? record.cube_count : 0)};
}

std::span<const CubeOffset> cubesOf(const PieceRecord& record) {
  return {record.cubes, static_cast<size_t>(record.cube_count > 0 ? record.cube_count : 0)};
}

CubeOffset turnedAbout(int axis, const CubeOffset& c) {
  switch (axis) {
    case 0: return {c.x, c.z, -c.y};
    case 1: return {-c.z, c.y, c.x};
    case 2: return {c.y, -c.x, c.z};
    default: return c;
  }
}

// Three passes rather than one lexicographic comparison: the strict comparisons of each pass are
// what make the lowest index win among equal candidates.
int findReferenceCube(std::span<const CubeOffset> cubes) {
  const int n = static_cast<int>(boundedSize(cubes));
  int result = -1;
  int min_z = kNoMinimum, min_y = kNoMinimum, min_x = kNoMinimum;
  for (int i = 0; i < n; ++i) {
    if (cubes[i].z < min_z) {
      min_z = cubes[i].z;
      result = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (cubes[i].z == min_z && cubes[i].y < min_y) {
      min_y = cubes[i].y;
      result = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    const CubeOffset& c = cubes[i];
    if (c.z == min_z && c.y == min_y && c.x < min_x) {
      min_x = c.x;
      result = i;
    }
  }
  return result;
}

// Moves the reference cube to (0, 0, 0) and sorts the cubes by distance from it.
void normaliseCubes(std::span<CubeOffset> cubes) {
  const int r = findReferenceCube(cubes);
  if (r < 0) return;
  const CubeOffset reference = cubes[r];
  const std::size_t n = boundedSize(cubes);
  for (std::size_t i = 0; i < n; ++i) {
    CubeOffset& c = cubes[i];
    c = {c.x - reference.x, c.y - reference.y, c.z - reference.z};
  }
  sortCubesByDistance(cubes);
}

void turnCubes(std::span<CubeOffset> cubes, int axis) {
  const std::size_t n = boundedSize(cubes);
  for (std::size_t i = 0; i < n; ++i) cubes[i] = turnedAbout(axis, cubes[i]);
}

// Writes the record as one line to standard output.
void printPieceRecord(const PieceRecord& record) {
  std::printf("PIECE %2d ORIENT %2d : ", record.piece_number, record.orientation_number);
  for (int i = 0; i < record.cube_count; ++i) {
    const CubeOffset& c = record.cubes[i];
    std::printf("(%2d,%2d,%2d) ", c.x, c.y, c.z);
  }
  std::printf("\n");
}

}  // namespace

int findReferenceCube(const PieceRecord& record) {
  return findReferenceCube(cubesOf(record));
}

void normalisePiece(PieceRecord& record) {
  checkPieceBounds(record);
  normaliseCubes(cubesOf(record));
  checkPieceBounds(record);
}

void rotatePiece(PieceRecord& record, int axis) {
  turnCubes(cubesOf(record), axis);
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

}  // namespace korvandel::builtin
