// The 24 rotations of space that map the cubic lattice onto itself, the reflection that the mirror
// convention adds, and the distinct orientations of a shape under the rotations.
#pragma once

#include <array>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::geometry {

// A rotation as the images of the unit vectors along x, y and z.
struct Rotation {
  std::array<Cell, 3> axes;
};

// The 24 rotations, the identity first, in the order in which turning a cube a quarter turn at a
// time (64 steps: i about z, j about y, k about x, each 0..3) first reaches them. The order is
// the order of every piece's orientations, and so of the search's placements.
const std::vector<Rotation>& allRotations();

Cell rotated(const Rotation& rotation, const Cell& c);

// The distinct orientations of a shape, each normalised, in the order of allRotations. The first
// is the shape as given, normalised.
std::vector<Shape> orientationsOf(const Shape& shape);

// The reflection in the plane x = 0: (x, y, z) to (-x, y, z).
constexpr Cell reflected(const Cell& c) { return {-c.x, c.y, c.z}; }

// The shape reflected (each cell reflected), in corner position.
Shape mirrored(const Shape& shape);

// True when some rotation turns shape a into shape b, wherever each lies.
bool sameByRotation(const Shape& a, const Shape& b);

}  // namespace korvandel::geometry
