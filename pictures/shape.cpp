// Rotations are enumerated, not tabled: the signed permutations of the three axes whose
// determinant is +1.
#include "pictures/shape.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Six axis orders times eight sign choices make 48 candidates; exactly half have determinant +1,
// so they fill the 24 slots.
std::array<Rotation, 24> makeRotations() {
  std::array<Rotation, 24> rotations{};
  int count = 0;
  // Must start in ascending order: next_permutation returns false on wrapping back to it, so a
  // later start would skip orders. It also puts the identity first.
  int axes[3] = {0, 1, 2};
  do {
    // The permutation's parity: the number of pairs out of order.
    int inversions = (axes[0] > axes[1]) + (axes[0] > axes[2]) + (axes[1] > axes[2]);
    for (int signs = 0; signs < 8; ++signs) {
      int s[3] = {signs & 1 ? -1 : 1, signs & 2 ? -1 : 1, signs & 4 ? -1 : 1};
      // Swapping x and y, axes {1, 0, 2}, is one inversion, so only an odd number of minus signs
      // gives +1.
      int determinant = (inversions % 2 ? -1 : 1) * s[0] * s[1] * s[2];
      if (determinant != 1) continue;
      rotations[count++] = {{axes[0], axes[1], axes[2]}, {s[0], s[1], s[2]}};
    }
  } while (std::next_permutation(axes, axes + 3));
  return rotations;
}

int component(Cell cell, int axis) { return axis == 0 ? cell.x : axis == 1 ? cell.y : cell.z; }

bool scanOrder(const Cell& p, const Cell& q) {
  if (p.z != q.z) return p.z < q.z;
  if (p.y != q.y) return p.y < q.y;
  return p.x < q.x;
}

}  // namespace

const std::array<Rotation, 24>& allRotations() {
  static const std::array<Rotation, 24> rotations = makeRotations();
  return rotations;
}

Cell rotated(const Rotation& r, Cell cell) {
  return {r.sign[0] * component(cell, r.axis[0]), r.sign[1] * component(cell, r.axis[1]),
          r.sign[2] * component(cell, r.axis[2])};
}

Shape normalised(Shape shape) {
  // The minimum below starts from shape[0], which an empty shape lacks.
  if (shape.empty()) return shape;
  Cell low = shape[0];
  for (const Cell& c : shape)
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
  for (Cell& c : shape) c = {c.x - low.x, c.y - low.y, c.z - low.z};
  // With the cells in one fixed order, comparing two shapes as vectors compares them as sets of
  // cells.
  std::sort(shape.begin(), shape.end(), scanOrder);
  return shape;
}

// Turning b alone is enough, since the inverse of a rotation is also among the 24. Two empty
// shapes match.
int sameShapeTurned(const Shape& a, const Shape& b) {
  if (a.size() != b.size()) return 0;
  const Shape target = normalised(a);
  for (const Rotation& r : allRotations()) {
    Shape turned;
    turned.reserve(b.size());
    for (const Cell& c : b) turned.push_back(rotated(r, c));
    if (normalised(std::move(turned)) == target) return 1;
  }
  return 0;
}

// Flood fill from the first cell: the shape is connected when the fill reaches as many cells as it
// holds.
int isConnected(const Shape& shape) {
  if (shape.empty()) return 0;
  std::vector<char> reached(shape.size(), 0);
  std::vector<size_t> stack = {0};
  reached[0] = 1;
  size_t count = 1;
  while (!stack.empty()) {
    const Cell c = shape[stack.back()];
    stack.pop_back();
    for (size_t i = 0; i < shape.size(); ++i) {
      const Cell& d = shape[i];
      // A distance of 1 summed over the axes means a shared face; cells that meet only at an edge
      // are 2 apart.
      if (reached[i] || std::abs(c.x - d.x) + std::abs(c.y - d.y) + std::abs(c.z - d.z) != 1)
        continue;
      // Marked when pushed, not when popped, so no cell is stacked or counted twice.
      reached[i] = 1;
      ++count;
      stack.push_back(i);
    }
  }
  return count == shape.size();
}
