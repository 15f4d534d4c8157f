// The solver's rotations, orientations and mirror images against the tests' own geometry
// (tests/oracle/lattice.h), whose rotations are written out rather than found by turning.
#include "geometry/rotations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/oracle/lattice.h"

namespace korvandel::geometry {

namespace {

using oracle::Matrix;
using oracle::Point;

oracle::Shape pointsOf(const Shape& cells) {
  oracle::Shape points;
  for (const Cell& c : cells) points.push_back({c.x, c.y, c.z});
  return points;
}

Shape cellsOf(const oracle::Shape& points) {
  Shape cells;
  for (const Point& p : points) cells.push_back({p[0], p[1], p[2]});
  return cells;
}

// The rotation's images of the unit vectors are the columns of its matrix.
Matrix matrixOf(const Rotation& r) {
  Matrix m{};
  // Column by column: a turn taking x to y has axes[0] = {0, 1, 0}, so m[1][0] is 1 and the rest
  // of column 0 is zero.
  for (int column = 0; column < 3; ++column) {
    const Cell& e = r.axes[static_cast<size_t>(column)];
    m[0][column] = e.x;
    m[1][column] = e.y;
    m[2][column] = e.z;
  }
  return m;
}

TEST(Rotations, AreTheTwentyFourRotationsOfTheCubeTheIdentityFirst) {
  const std::vector<Rotation>& rotations = allRotations();
  ASSERT_EQ(rotations.size(), 24u);
  std::set<Matrix> found;
  for (const Rotation& r : rotations) {
    found.insert(matrixOf(r));
    // The coordinates 1, 2, 3 differ in size and none is zero, so a swapped axis or a wrong sign
    // changes the image. The second point adds a negative and a zero coordinate.
    for (const Point& p : {Point{1, 2, 3}, Point{-2, 0, 5}}) {
      const Cell image = rotated(r, {p[0], p[1], p[2]});
      EXPECT_EQ(pointsOf({image}).front(), oracle::applied(matrixOf(r), p));
    }
  }
  // A rotation listed twice would leave the set smaller than the list of 24. The set also forgets
  // order, which is why the first rotation is compared on its own below.
  EXPECT_EQ(found,
            std::set<Matrix>(oracle::kRotations.begin(), oracle::kRotations.end()));
  EXPECT_EQ(matrixOf(rotations.front()), oracle::kRotations.front());
}

// Flat and solid, with and without symmetry, each hand among the chiral ones.
const struct {
  const char* name;
  Shape cells;
} kShapes[] = {
    {"unit cube", {{0, 0, 0}}},
    {"bar", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
    {"L", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}},
    {"T", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}},
    {"twist", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}}},
    {"other twist", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 1}}},
    {"tripod", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"plus", {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}},
    {"bent five", {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {1, 2, 1}}},
};

TEST(Rotations, OrientationsAreEveryRotatedImageOnceNormalisedTheShapeFirst) {
  for (const auto& c : kShapes) {
    SCOPED_TRACE(c.name);
    const std::vector<Shape> found = orientationsOf(c.cells);
    std::set<oracle::Shape> images;
    for (const Shape& o : found) {
      EXPECT_TRUE(std::is_sorted(o.begin(), o.end(), lessInScanOrder));
      EXPECT_EQ(o.front(), (Cell{0, 0, 0})) << "the first cell in scan order at the origin";
      // The solver's form puts the first cell in scan order at the origin; cornering brings it to
      // the oracle's form, so that the two sets can be compared.
      images.insert(oracle::cornered(pointsOf(o)));
    }
    // The set comparison below can't see repeats, so they are caught here by count. The bar, for
    // example, has 24 rotated images but only three distinct ones, one along each axis.
    EXPECT_EQ(images.size(), found.size()) << "no orientation twice";
    const std::vector<oracle::Shape> expected = oracle::orientations(pointsOf(c.cells));
    EXPECT_EQ(images, std::set<oracle::Shape>(expected.begin(), expected.end()));
    EXPECT_EQ(oracle::cornered(pointsOf(found.front())),
              oracle::cornered(pointsOf(c.cells)));
  }
}

TEST(Rotations, MirrorImagesAndSamenessByRotation) {
  for (const auto& a : kShapes) {
    SCOPED_TRACE(a.name);
    const oracle::Shape mirror =
        oracle::imageOf(pointsOf(a.cells), oracle::kReflection);
    EXPECT_EQ(mirrored(a.cells), cellsOf(oracle::cornered(mirror)));
    // The expected answer comes from the oracle for each shape: the flat L can be turned onto its
    // mirror image, while the twist cannot, its mirror image being the other twist.
    EXPECT_EQ(sameByRotation(mirrored(a.cells), a.cells),
              oracle::sameUpToRotation(mirror, pointsOf(a.cells)));
    // Going through the whole table for both shapes tries each pair in both argument orders, and
    // each shape against itself.
    for (const auto& b : kShapes) {
      EXPECT_EQ(sameByRotation(a.cells, b.cells),
                oracle::sameUpToRotation(pointsOf(a.cells), pointsOf(b.cells)))
          << "and " << b.name;
    }
    // A turned and moved copy is the same shape.
    oracle::Shape moved =
        oracle::imageOf(pointsOf(a.cells), oracle::kRotations[19]);
    // The shift along y takes the copy away from the original's place, so the comparison has to
    // disregard position as well as turning.
    for (Point& p : moved) p[1] += 7;
    EXPECT_TRUE(sameByRotation(cellsOf(moved), a.cells));
  }
}

}  // namespace

}  // namespace korvandel::geometry
