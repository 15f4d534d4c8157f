/*
 * Builds the rotation table once by repeated quarter turns, then applies it to shapes.
 * orientationsOf passes each turned copy through normalised and keeps the unseen ones, and
 * sameByRotation looks for one shape's normalised form among the other's orientations. Comparing
 * lists cell by cell works only because both sides are normalised.
 */
#include "geometry/rotations.h"

#include <algorithm>

namespace korvandel::geometry {
namespace {

constexpr int kTurnsPerAxis = 4;

// A quarter turn about axis 0 (x), 1 (y) or 2 (z).
Cell turnedAbout(int axis, const Cell& c) {
  // Each case is a proper rotation, so no reflection can enter the table; about x, (0, 1, 0) goes
  // to (0, 0, -1).
  switch (axis) {
    case 0: return {c.x, c.z, -c.y};
    case 1: return {-c.z, c.y, c.x};
    default: return {c.y, -c.x, c.z};
  }
}

void turn(Rotation& rotation, int axis) {
  for (Cell& e : rotation.axes) e = turnedAbout(axis, e);
}

// The 64 turning steps pass through every rotation; turning the three unit vectors records where
// each step has taken them.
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
        // No turn before the first step, so the identity is found first and orientationsOf starts
        // with the shape as given.
        if (i != 0 || j != 0 || k != 0) turn(current, 0);
        keepIfNew(current);
      }
      turn(current, 1);
    }
    turn(current, 2);
  }
  return found;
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

std::vector<Shape> orientationsOf(const Shape& shape) {
  std::vector<Shape> orientations;
  for (const Rotation& rotation : allRotations()) {
    Shape turned;
    turned.reserve(shape.size());
    for (const Cell& c : shape) turned.push_back(rotated(rotation, c));
    Shape form = normalised(std::move(turned));
    // A symmetric shape repeats forms: a single cell gives one orientation, not 24.
    if (std::find(orientations.begin(), orientations.end(), form) == orientations.end())
      orientations.push_back(std::move(form));
  }
  return orientations;
}

Shape mirrored(const Shape& shape) {
  Shape cells = shape;
  for (Cell& c : cells) c = reflected(c);
  // Reflection can make x negative and reverses the order along it; inCorner mends both.
  return inCorner(std::move(cells));
}

bool sameByRotation(const Shape& a, const Shape& b) {
  if (a.size() != b.size()) return false;
  const Shape form = normalised(a);
  const std::vector<Shape> orientations = orientationsOf(b);
  return std::find(orientations.begin(), orientations.end(), form) != orientations.end();
}

}  // namespace korvandel::geometry
