// The 24 rotations of space that map the cubic lattice onto itself, found by the quarter turns of
// pieces/geometry, and the distinct orientations of a shape under them.
#pragma once

#include <array>
#include <vector>

#include "puzzle/puzzle.h"

// A rotation as the images of the unit vectors along x, y and z.
struct Rotation {
  std::array<Cell, 3> axes;
};

// The 24 rotations, the identity first, in the order in which the built-in run's 64 turning steps
// first reach them.
const std::vector<Rotation>& allRotations();

Cell rotated(const Rotation& rotation, const Cell& c);

// The cells in scan order, moved so that their smallest x, y and z are 0.
std::vector<Cell> inCorner(std::vector<Cell> cells);

// The distinct orientations of a shape: each one its cells normalised (the cell first in scan
// order at the origin) and then listed in scan order, in the order of allRotations. The first is
// the shape as given.
std::vector<std::vector<Cell>> orientationsOf(const std::vector<Cell>& shape);

// The shape reflected in a plane (x to -x), in corner position.
std::vector<Cell> mirrored(const std::vector<Cell>& shape);

// Returns true when some rotation turns shape a into shape b (both in corner position).
bool sameByRotation(const std::vector<Cell>& a, const std::vector<Cell>& b);
