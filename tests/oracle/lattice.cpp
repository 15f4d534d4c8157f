/*
 * Works out images of cell sets in plain integer arithmetic and compares them by brute force over
 * all 24 rotations. The path is the same throughout: imageOf maps the points, cornered shifts and
 * sorts the result, and equality of the vectors then means equality of the shapes. Nothing is
 * cached, and the rotation table is the only shared data.
 */
#include "tests/oracle/lattice.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace korvandel::oracle {

// Each row and column holds a single 1 or -1, so cells land on cells. For example, rows (0, -1,
// 0), (1, 0, 0), (0, 0, 1) send (1, 0, 0) to (0, 1, 0).
const std::array<Matrix, 24> kRotations = {{
    // The identity.
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    // Quarter turns about x, y and z, each way.
    {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
    {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
    // Half turns about x, y and z.
    {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
    {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
    {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
    // Half turns about the six face diagonals.
    {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
    {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
    {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}},
    {{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}},
    {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
    {{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}},
    // Third turns about the four body diagonals, each way.
    {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
    {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
    {{{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
    {{{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}},
    {{{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}},
    {{{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}},
    {{{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}},
}};

Point applied(const Matrix& m, const Point& p) {
  Point q{};
  for (int r = 0; r < 3; ++r) q[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2];
  return q;
}

// Row by column, so applying the product to a point equals applying b and then a; swapping the
// arguments generally gives another map.
Matrix product(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
  }
  return m;
}

int determinant(const Matrix& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Unlike the array's own comparison, which starts with x, this puts (2, 0, 0) before (0, 1, 0),
// and that before (0, 0, 1).
bool scanBefore(const Point& a, const Point& b) {
  return std::tie(a[2], a[1], a[0]) < std::tie(b[2], b[1], b[0]);
}

// Keeps the order of the points, which AssemblyClasses::addSymmetry needs to pair each cell with
// its image.
Shape imageOf(const Shape& shape, const Matrix& m) {
  Shape image;
  for (const Point& p : shape) image.push_back(applied(m, p));
  return image;
}

Shape cornered(Shape shape) {
  if (shape.empty()) return shape;
  // Starts from a real point: starting from 0 would leave a shape with all coordinates positive
  // away from the corner.
  Point low = shape.front();
  for (const Point& p : shape) {
    for (int a = 0; a < 3; ++a) low[a] = std::min(low[a], p[a]);
  }
  for (Point& p : shape) {
    for (int a = 0; a < 3; ++a) p[a] -= low[a];
  }
  // Without the sort, the same cells listed in another order would compare unequal.
  std::sort(shape.begin(), shape.end(), scanBefore);
  return shape;
}

Point extentOf(const Shape& cornered_shape) {
  Point extent = {0, 0, 0};
  for (const Point& p : cornered_shape) {
    // A cell at coordinate 2 reaches to 3, hence the plus one; an empty shape keeps sides of 0.
    for (int a = 0; a < 3; ++a) extent[a] = std::max(extent[a], p[a] + 1);
  }
  return extent;
}

std::vector<Shape> orientations(const Shape& shape) {
  // The set drops images that coincide, so a domino's 24 come down to 3, and its order does not
  // depend on that of the table.
  std::set<Shape> found;
  for (const Matrix& m : kRotations) found.insert(cornered(imageOf(shape, m)));
  return {found.begin(), found.end()};
}

bool sameUpToRotation(const Shape& a, const Shape& b) {
  // Turning a alone is enough, because the inverse of each rotation is in the table too. Shapes of
  // different sizes simply never match.
  const Shape goal = cornered(b);
  return std::any_of(kRotations.begin(), kRotations.end(),
                     [&](const Matrix& m) { return cornered(imageOf(a, m)) == goal; });
}

}  // namespace korvandel::oracle
