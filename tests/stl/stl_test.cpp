// The pieces' meshes: closed, outward, without T-junctions, of the volume they must have, with and
// without a gap; the STL bytes and the files' names.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "puzzle/puzzle_file.h"
#include "stl/piece_mesh.h"
#include "stl/stl_file.h"

namespace korvandel::stl {

namespace {

using Cells = std::vector<geometry::Cell>;

// Corners as integers of a micrometre, so that equal corners compare equal.
using Key = std::tuple<long, long, long>;
Key keyOf(const Point& p) {
  return {std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000)};
}

// Every directed edge once, and its reverse once: closed and consistently oriented.
void expectClosedAndOriented(const std::vector<Triangle>& mesh) {
  std::map<std::pair<Key, Key>, int> edges;
  for (const Triangle& t : mesh)
    for (int i = 0; i < 3; ++i) ++edges[{keyOf(t.corners[i]), keyOf(t.corners[(i + 1) % 3])}];
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << "an edge run the same way twice";
    const auto reverse = edges.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "an edge of one triangle only";
  }
}

// The normal is the corners' turning direction, and the volume (by the divergence theorem)
// positive, so every normal points out.
double volumeOf(const std::vector<Triangle>& mesh) {
  double volume = 0;
  for (const Triangle& t : mesh) {
    const Point& a = t.corners[0];
    const Point& b = t.corners[1];
    const Point& c = t.corners[2];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    EXPECT_GT(n[0] * t.normal[0] + n[1] * t.normal[1] + n[2] * t.normal[2], 0)
        << "normal against the turn";
    volume += (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / 6;
  }
  return volume;
}

// No corner lies inside another triangle's edge.
void expectNoTJunctions(const std::vector<Triangle>& mesh) {
  std::set<Key> corners;
  for (const Triangle& t : mesh)
    for (const Point& p : t.corners) corners.insert(keyOf(p));
  for (const Triangle& t : mesh) {
    for (int i = 0; i < 3; ++i) {
      const Key a = keyOf(t.corners[i]), b = keyOf(t.corners[(i + 1) % 3]);
      for (const Key& p : corners) {
        if (p == a || p == b) continue;
        const long ax = std::get<0>(a), ay = std::get<1>(a), az = std::get<2>(a);
        const long dx = std::get<0>(b) - ax, dy = std::get<1>(b) - ay, dz = std::get<2>(b) - az;
        const long px = std::get<0>(p) - ax, py = std::get<1>(p) - ay, pz = std::get<2>(p) - az;
        const bool collinear = dy * pz == dz * py && dz * px == dx * pz && dx * py == dy * px;
        const long along = px * dx + py * dy + pz * dz, length = dx * dx + dy * dy + dz * dz;
        EXPECT_FALSE(collinear && along > 0 && along < length) << "a T-junction";
      }
    }
  }
}

struct Shape {
  const char* name;
  Cells cubes;
  double volume_with_gap;  // of edge 10, gap 0.2: the eroded piece
};

TEST(PieceMesh, ClosedOutwardWithoutTJunctionsAndOfTheRightVolume) {
  const double e = 10, g = 0.2, s = e - g;
  const Shape shapes[] = {
      {"unit", {{0, 0, 0}}, s * s * s},
      {"bar", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, (3 * e - g) * s * s},
      // An L: two bars of the gap-shrunk cross-section meeting at the corner cube.
      {"L", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, s * s * (2 * e - g) + s * s * (e)},
      {"screw", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}}, -1},
      {"ring",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}},
       -1},
      {"block",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
       (2 * e - g) * (2 * e - g) * (2 * e - g)},
  };
  // Two cubes that touch along an edge alone, joined through the layer above: with a gap they
  // part, and the surface is closed there too.
  const Cells touching = {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
  const std::vector<Triangle> parted = pieceMesh(touching, e, g);
  expectClosedAndOriented(parted);
  expectNoTJunctions(parted);
  EXPECT_GT(volumeOf(parted), 0);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::vector<Triangle> exact = pieceMesh(shape.cubes, e, 0);
    expectClosedAndOriented(exact);
    expectNoTJunctions(exact);
    EXPECT_NEAR(volumeOf(exact), static_cast<double>(shape.cubes.size()) * e * e * e, 1e-3);
    const std::vector<Triangle> gapped = pieceMesh(shape.cubes, e, g);
    expectClosedAndOriented(gapped);
    expectNoTJunctions(gapped);
    const double volume = volumeOf(gapped);
    EXPECT_LT(volume, static_cast<double>(shape.cubes.size()) * e * e * e);
    if (shape.volume_with_gap > 0) {
      EXPECT_NEAR(volume, shape.volume_with_gap, 1e-2);
    }
  }
}

TEST(StlFile, TheBytesHoldAHeaderTheCountAndFiftyBytesATriangle) {
  const std::vector<Triangle> mesh = pieceMesh({{0, 0, 0}}, 10, 0);
  ASSERT_EQ(mesh.size(), 12u);
  const std::string bytes = stlBytes(mesh, "a header");
  ASSERT_EQ(bytes.size(), 84u + 50u * 12u);
  EXPECT_EQ(bytes.substr(0, 8), "a header");
  EXPECT_EQ(bytes.substr(80, 4), std::string("\x0c\0\0\0", 4));
}

TEST(StlFile, NamesThatAreNotSafeFileNamesTakeTheirNumber) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(
      puzzle::parsePuzzleText("box 7 1 1\npiece L\nX\npiece a/b\nX\npiece CON\nX\npiece l\nX\n"
                              "piece .hidden\nX\npiece caf\xC3\xA9\nX\npiece ok-1.x\nX\n",
                              &puzzle, &error))
      << error.message;
  EXPECT_EQ(pieceFileNames(puzzle),
            (std::vector<std::string>{"L.stl", "a_b-2.stl", "CON-3.stl", "l-4.stl", ".hidden-5.stl",
                                      "caf__-6.stl", "ok-1.x.stl"}));
}

}  // namespace

}  // namespace korvandel::stl
