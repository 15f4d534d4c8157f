// Polycube shapes as lists of unit cells, and the test that one shape is another turned: the 24
// rotations of space (never a reflection, since a real piece cannot be mirrored).
#pragma once

#include <array>
#include <vector>

struct Cell {
  int x, y, z;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using Shape = std::vector<Cell>;

// A rotation as the signed permutation it applies: new axis i takes sign[i] * old[axis[i]].
struct Rotation {
  int axis[3];
  int sign[3];
};

// The 24 proper rotations, the identity first.
const std::array<Rotation, 24>& allRotations();

Cell rotated(const Rotation& rotation, Cell cell);

// The shape moved so that its smallest x, y and z are 0, its cells sorted (z, then y, then x).
Shape normalised(Shape shape);

// Returns 1 when some rotation of b, moved, covers exactly the cells of a; 0 otherwise.
int sameShapeTurned(const Shape& a, const Shape& b);

// Returns 1 when every cell of the shape touches another by a face (and the shape is not empty),
// so it is one piece; 0 otherwise.
int isConnected(const Shape& shape);
