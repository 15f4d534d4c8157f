// Cells of the cubic lattice, the box around a set of them, the scan order in which every list of
// cells is kept, and the moves of a set of cells to its box's corner. Cell (x, y, z) is the unit
// cube [x, x + 1] x [y, y + 1] x [z, z + 1].
#pragma once

#include <vector>

namespace korvandel::geometry {

struct Cell {
  int x;
  int y;
  int z;

  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// A set of cells, as a list; the operations below keep it in scan order.
using Shape = std::vector<Cell>;

// The scan order: z slowest, then y, then x.
constexpr bool lessInScanOrder(const Cell& a, const Cell& b) {
  if (a.z != b.z) return a.z < b.z;
  if (a.y != b.y) return a.y < b.y;
  return a.x < b.x;
}

// A box of x * y * z cells from (0, 0, 0). Its cells are indexed in scan order:
//
//     index = x + X * (y + Y * z)
struct Box {
  int x;
  int y;
  int z;

  constexpr int volume() const { return x * y * z; }
  constexpr int indexOf(const Cell& c) const { return c.x + x * (c.y + y * c.z); }
  constexpr Cell cellAt(int index) const { return {index % x, index / x % y, index / (x * y)}; }
  constexpr bool contains(const Cell& c) const {
    return c.x >= 0 && c.x < x && c.y >= 0 && c.y < y && c.z >= 0 && c.z < z;
  }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

// The smallest box from (0, 0, 0) that holds every cell; {0, 0, 0} for none.
Box boundingBox(const Shape& cells);

// The cells moved so that their smallest x, y and z are 0, in scan order.
Shape inCorner(Shape cells);

// The cells moved so that the first of them in scan order is at (0, 0, 0), in scan order: the
// form in which one orientation of a piece is compared with another.
Shape normalised(Shape cells);

// True when the shape is not empty and a flood through shared faces from any cell reaches every
// cell.
bool isFaceConnected(const Shape& cells);

}  // namespace korvandel::geometry
