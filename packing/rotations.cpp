// Rotations and orientations through the quarter turns and the normalisation of pieces/geometry.
#include "packing/rotations.h"

#include <algorithm>

#include "pieces/geometry.h"

namespace {

constexpr int kTurnsPerAxis = 4;


// The 64 steps (i about z, j about y, k about x) of the orientation table pass through every
// rotation; turning the three unit vectors records where each step has taken them.
std::vector<Rotation> findRotations() {
  std::vector<Rotation> found;
  Rotation current{{Cell{1, 0, 0}, Cell{0, 1, 0}, Cell{0, 0, 1}}};
  auto keepIfNew = [&found](const Rotation& r) {
    if (std::none_of(found.begin(), found.end(), [&r](const Rotation& f) { return f.axes == r.axes; }))
      found.push_back(r);
  };
  for (int i = 0; i < kTurnsPerAxis; ++i) {
    for (int j = 0; j < kTurnsPerAxis; ++j) {
      for (int k = 0; k < kTurnsPerAxis; ++k) {
        if (i != 0 || j != 0 || k != 0) turnCubes(current.axes, 0);
        keepIfNew(current);
      }
      turnCubes(current.axes, 1);
    }
    turnCubes(current.axes, 2);
  }
  return found;
}

// Normalised (reference cube at the origin), then listed in scan order: one form per orientation.
std::vector<Cell> orientationForm(std::vector<Cell> cells) {
  normaliseCubes(cells);
  std::sort(cells.begin(), cells.end(), lessInScanOrder);
  return cells;
}

}  // namespace

const std::vector<Rotation>& allRotations() {
  static const std::vector<Rotation> rotations = findRotations();
  return rotations;
}

Cell rotated(const Rotation& rotation, const Cell& c) {
  const auto& [ex, ey, ez] = rotation.axes;
  return {c.x * ex.x + c.y * ey.x + c.z * ez.x, c.x * ex.y + c.y * ey.y + c.z * ez.y,
          c.x * ex.z + c.y * ey.z + c.z * ez.z};
}

std::vector<Cell> inCorner(std::vector<Cell> cells) {
  if (cells.empty()) return cells;
  Cell low = cells.front();
  for (const Cell& c : cells) low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
  for (Cell& c : cells) c = {c.x - low.x, c.y - low.y, c.z - low.z};
  std::sort(cells.begin(), cells.end(), lessInScanOrder);
  return cells;
}

std::vector<std::vector<Cell>> orientationsOf(const std::vector<Cell>& shape) {
  std::vector<std::vector<Cell>> orientations;
  for (const Rotation& rotation : allRotations()) {
    std::vector<Cell> turned;
    for (const Cell& c : shape) turned.push_back(rotated(rotation, c));
    std::vector<Cell> form = orientationForm(std::move(turned));
    if (std::none_of(orientations.begin(), orientations.end(),
                     [&form](const std::vector<Cell>& o) { return o == form; })) {
      orientations.push_back(std::move(form));
    }
  }
  return orientations;
}

std::vector<Cell> mirrored(const std::vector<Cell>& shape) {
  std::vector<Cell> cells = shape;
  mirrorCubes(cells);
  return inCorner(std::move(cells));
}

bool sameByRotation(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  const std::vector<Cell> form = orientationForm(a);
  const std::vector<std::vector<Cell>> orientations = orientationsOf(b);
  return std::any_of(orientations.begin(), orientations.end(),
                     [&form](const std::vector<Cell>& o) { return o == form; });
}
