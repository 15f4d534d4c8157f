/*
 * Measures and tests lists of lattice cells, and moves copies of them to a standard position and
 * order so that equal shapes compare as equal lists.
 */
#include "geometry/cell.h"

#include <algorithm>
#include <cstdlib>

namespace korvandel::geometry {

Box boundingBox(const Shape& cells) {
  Box box{0, 0, 0};
  // Cells count from 0, so a cell at x = 2 needs a box 3 wide.
  for (const Cell& c : cells)
    box = {std::max(box.x, c.x + 1), std::max(box.y, c.y + 1), std::max(box.z, c.z + 1)};
  return box;
}

Shape inCorner(Shape cells) {
  if (cells.empty()) return cells;
  Cell low = cells.front();
  for (const Cell& c : cells)
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
  for (Cell& c : cells) c = {c.x - low.x, c.y - low.y, c.z - low.z};
  std::sort(cells.begin(), cells.end(), lessInScanOrder);
  return cells;
}

Shape normalised(Shape cells) {
  if (cells.empty()) return cells;
  std::sort(cells.begin(), cells.end(), lessInScanOrder);
  // Copied, since the loop overwrites the front cell. Other cells may end up negative: (1, 0, 0),
  // (0, 1, 0) becomes (0, 0, 0), (-1, 1, 0).
  const Cell first = cells.front();
  for (Cell& c : cells) c = {c.x - first.x, c.y - first.y, c.z - first.z};
  return cells;
}

// Cells are few (a piece, or a target of at most a few hundred), so the flood compares every pair
// rather than building a grid.
bool isFaceConnected(const Shape& cells) {
  if (cells.empty()) return false;
  std::vector<char> reached(cells.size(), 0);
  std::vector<size_t> frontier = {0};
  reached[0] = 1;
  size_t count = 1;
  while (!frontier.empty()) {
    const Cell c = cells[frontier.back()];
    frontier.pop_back();
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& d = cells[i];
      if (reached[i] || std::abs(c.x - d.x) + std::abs(c.y - d.y) + std::abs(c.z - d.z) != 1)
        continue;
      // Marked when queued, so no entry is counted twice and the count can be compared with the
      // list's size.
      reached[i] = 1;
      ++count;
      frontier.push_back(i);
    }
  }
  return count == cells.size();
}

}  // namespace korvandel::geometry
