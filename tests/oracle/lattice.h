// The geometry of the tests' reference searches and checks, written apart from the solver's so
// that a fault in the solver's geometry cannot cancel out in a comparison with them: the 24
// rotations of the cubic lattice as integer matrices, written out, the reflection x -> -x, and
// shapes compared in their corner position.
#pragma once

#include <array>
#include <vector>

namespace korvandel::oracle {

using Point = std::array<int, 3>;     // x, y, z
using Shape = std::vector<Point>;     // a set of cells, one point each
using Matrix = std::array<Point, 3>;  // rows: the image of p is (row 0 . p, row 1 . p, row 2 . p)

// The 24 proper rotations, the identity first.
extern const std::array<Matrix, 24> kRotations;

// The reflection in the plane x = 0.
inline constexpr Matrix kReflection = {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Point applied(const Matrix& m, const Point& p);

// a after b.
Matrix product(const Matrix& a, const Matrix& b);

int determinant(const Matrix& m);

// The scan order: z slowest, then y, then x.
bool scanBefore(const Point& a, const Point& b);

// Each point mapped by m, not moved back.
Shape imageOf(const Shape& shape, const Matrix& m);

// The shape moved so that its smallest x, y and z are 0, sorted in scan order: two shapes are the
// same set of cells, wherever each lies, when their cornered forms are equal.
Shape cornered(Shape shape);

// The largest x, y and z of a cornered shape, plus one: the sides of its box.
Point extentOf(const Shape& cornered_shape);

// The distinct cornered images of the shape under the rotations, in ascending order.
std::vector<Shape> orientations(const Shape& shape);

bool sameUpToRotation(const Shape& a, const Shape& b);

}  // namespace korvandel::oracle
