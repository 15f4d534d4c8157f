// Boxes on a grid of three coordinates per cube side: box (i, j, k) of cube c spans slab i of x
// and so on, slab 0 [c, c + d], slab 1 [c + d, c + 1 - d], slab 2 [c + 1 - d, c + 1] (in edges).
// Without a gap only the middle slab is there, the whole cube.
#include "stl/piece_mesh.h"

#include <set>

namespace korvandel::stl {

namespace {

// A box as its cube and slab per axis: the grid index 3 * cube + slab, unique over the piece.
using Box = std::array<int, 3>;

int cubeOf(int index) { return index >= 0 ? index / 3 : -((-index + 2) / 3); }
int slabOf(int index) { return index - 3 * cubeOf(index); }

// A box lies within the eroded piece when every cube its gap-wide surroundings reach is a cube
// of the piece: along each axis its own cube, and the one before (slab 0) or after (slab 2).
bool inside(const Box& box, const std::set<Box>& cubes) {
  std::array<std::array<int, 2>, 3> reach{};
  for (int a = 0; a < 3; ++a) {
    const int c = cubeOf(box[a]), slab = slabOf(box[a]);
    reach[a] = {slab == 0 ? c - 1 : c, slab == 2 ? c + 1 : c};
  }
  for (int x = reach[0][0]; x <= reach[0][1]; ++x)
    for (int y = reach[1][0]; y <= reach[1][1]; ++y)
      for (int z = reach[2][0]; z <= reach[2][1]; ++z)
        if (cubes.count({x, y, z}) == 0) return false;
  return true;
}

// The coordinate, in millimetres, of the low side of grid index i (its high side is i + 1's).
float coordinate(int index, double edge, double d) {
  const int c = cubeOf(index), slab = slabOf(index);
  const double offset = slab == 0 ? 0 : slab == 1 ? d : edge - d;
  return static_cast<float>(c * edge + offset);
}

// The two triangles of the face of `box` on side `sign` of axis a, facing out.
void addFace(const Box& box, int a, int sign, double edge, double d, std::vector<Triangle>* mesh) {
  const int b = (a + 1) % 3, c = (a + 2) % 3;
  std::array<float, 3> low{}, high{};
  for (int k = 0; k < 3; ++k) {
    low[k] = coordinate(box[k], edge, d);
    high[k] = coordinate(box[k] + 1, edge, d);
  }
  const float plane = sign > 0 ? high[a] : low[a];
  const auto corner = [&](bool hb, bool hc) {
    Point p{};
    p[a] = plane;
    p[b] = hb ? high[b] : low[b];
    p[c] = hc ? high[c] : low[c];
    return p;
  };
  Point normal{};
  normal[a] = static_cast<float>(sign);
  // Seen from outside along +a, (b, c) turn counter-clockwise; along -a the other way.
  const Point p00 = corner(false, false), p10 = corner(true, false), p11 = corner(true, true),
              p01 = corner(false, true);
  if (sign > 0) {
    mesh->push_back({normal, {p00, p10, p11}});
    mesh->push_back({normal, {p00, p11, p01}});
  } else {
    mesh->push_back({normal, {p00, p11, p10}});
    mesh->push_back({normal, {p00, p01, p11}});
  }
}

}  // namespace

std::vector<Triangle> pieceMesh(const std::vector<geometry::Cell>& cubes, double edge, double gap) {
  std::set<Box> piece;  // the cubes, (x, y, z)
  for (const geometry::Cell& c : cubes) piece.insert({c.x, c.y, c.z});
  const double d = gap / 2;
  // Without a gap the outer slabs have no thickness: the middle one is the whole cube.
  const std::vector<int> slabs = gap > 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{1};
  std::set<Box> boxes;
  for (const geometry::Cell& cube : cubes)
    for (const int i : slabs)
      for (const int j : slabs)
        for (const int k : slabs) {
          const Box box{3 * cube.x + i, 3 * cube.y + j, 3 * cube.z + k};
          if (gap == 0 || inside(box, piece)) boxes.insert(box);
        }
  std::vector<Triangle> mesh;
  const int step = gap > 0 ? 1 : 3;  // the next box along an axis
  for (const Box& box : boxes) {
    for (int a = 0; a < 3; ++a) {
      for (const int sign : {1, -1}) {
        Box next = box;
        next[a] += sign * step;
        if (boxes.count(next) == 0) addFace(box, a, sign, edge, gap > 0 ? d : 0, &mesh);
      }
    }
  }
  return mesh;
}

}  // namespace korvandel::stl
