// The tests' own geometry checked against what is known of the cube's rotations and of small
// shapes, so that a slip in its literals shows here and not as a disagreement elsewhere.
#include "tests/oracle/lattice.h"

#include <gtest/gtest.h>

#include <set>

namespace korvandel::oracle {

namespace {

TEST(OracleLattice, TheRotationsAreTheGroupOfTheCube) {
  const std::set<Matrix> rotations(kRotations.begin(), kRotations.end());
  EXPECT_EQ(rotations.size(), 24u);
  EXPECT_EQ(kRotations.front(), (Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
  for (const Matrix& a : kRotations) {
    EXPECT_EQ(determinant(a), 1);
    for (const Matrix& b : kRotations) EXPECT_EQ(rotations.count(product(a, b)), 1u);
  }
  EXPECT_EQ(determinant(kReflection), -1);
}

// Counts of distinct orientations that hold for these shapes whatever the method.
TEST(OracleLattice, SmallShapesHaveTheirKnownNumbersOfOrientations) {
  const struct {
    const char* name;
    Shape cells;
    size_t orientations;
  } cases[] = {
      {"unit cube", {{0, 0, 0}}, 1},
      {"domino", {{0, 0, 0}, {1, 0, 0}}, 3},
      {"bent three", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 12},
      {"square", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 3},
      {"T", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 12},
      {"L", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 24},
      {"tripod", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 8},
      {"plus", {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(orientations(c.cells).size(), c.orientations) << c.name;
}

TEST(OracleLattice, AScrewAndItsMirrorImageAreNotTheSameByRotation) {
  const Shape screw = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}};
  const Shape mirror = imageOf(screw, kReflection);
  EXPECT_FALSE(sameUpToRotation(screw, mirror));
  EXPECT_TRUE(sameUpToRotation(imageOf(screw, kRotations[16]), screw));
  const Shape bent = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_TRUE(sameUpToRotation(imageOf(bent, kReflection), bent));
  EXPECT_EQ(cornered({{3, -1, 2}, {2, -1, 2}}), (Shape{{0, 0, 0}, {1, 0, 0}}));
}

}  // namespace

}  // namespace korvandel::oracle
