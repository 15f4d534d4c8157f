// The free steps of a state, from its cells laid in a grid of owners and scanned line by line
// along each axis: two cubes of different pieces that follow one another on a line, with g empty
// cells between them, let the first slide g steps towards the second.
#include "disassembly/free_steps.h"

#include <algorithm>
#include <array>

namespace korvandel::disassembly {

namespace {

constexpr uint8_t kNoPiece = 255;

// Scans every line of the grid along one axis: lines_a * lines_b lines, spread by the strides of
// the other two axes, each `count` cells `along` apart. steps is that axis's pieces x pieces table.
void scanLines(const std::vector<uint8_t>& grid, int lines_a, int stride_a, int lines_b,
               int stride_b, int count, int along, int pieces, uint16_t* steps) {
  for (int b = 0; b < lines_b; ++b) {
    for (int a = 0; a < lines_a; ++a) {
      const uint8_t* cell =
          grid.data() + static_cast<size_t>(a) * stride_a + static_cast<size_t>(b) * stride_b;
      int last_owner = kNoPiece;
      int last_at = 0;
      for (int k = 0; k < count; ++k, cell += along) {
        const int owner = *cell;
        if (owner == kNoPiece) continue;
        if (last_owner != kNoPiece && last_owner != owner) {
          uint16_t& entry = steps[last_owner * pieces + owner];
          // A gap too long for the table is cut short: no translation gets that far.
          entry = std::min(entry, static_cast<uint16_t>(std::min(k - last_at - 1, kUnbounded - 1)));
        }
        last_owner = owner;
        last_at = k;
      }
    }
  }
}

}  // namespace

PartShapes partShapes(std::vector<std::vector<geometry::Cell>> cells) {
  PartShapes shapes;
  for (const auto& piece : cells) {
    geometry::Cell low = piece.front(), high = piece.front();
    for (const geometry::Cell& c : piece) {
      low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
      high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
    shapes.low.push_back(low);
    shapes.high.push_back(high);
  }
  shapes.cells = std::move(cells);
  return shapes;
}

bool computeFreeSteps(const PartShapes& shapes, const int16_t* offsets, FreeSteps* free) {
  const int pieces = static_cast<int>(shapes.cells.size());
  std::array<int, 3> low{INT32_MAX, INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN, INT32_MIN};
  for (int p = 0; p < pieces; ++p) {
    const int16_t* t = offsets + 3 * p;
    low = {std::min(low[0], shapes.low[p].x + t[0]), std::min(low[1], shapes.low[p].y + t[1]),
           std::min(low[2], shapes.low[p].z + t[2])};
    high = {std::max(high[0], shapes.high[p].x + t[0]), std::max(high[1], shapes.high[p].y + t[1]),
            std::max(high[2], shapes.high[p].z + t[2])};
  }
  const int sx = high[0] - low[0] + 1, sy = high[1] - low[1] + 1, sz = high[2] - low[2] + 1;
  if (int64_t{sx} * sy * sz > kMaxGridCells) return false;

  free->pieces = pieces;
  free->steps.assign(static_cast<size_t>(3) * pieces * pieces, kUnbounded);
  free->grid.assign(static_cast<size_t>(sx) * sy * sz, kNoPiece);
  for (int p = 0; p < pieces; ++p) {
    const int16_t* t = offsets + 3 * p;
    for (const geometry::Cell& c : shapes.cells[p]) {
      const int x = c.x + t[0] - low[0], y = c.y + t[1] - low[1], z = c.z + t[2] - low[2];
      free->grid[static_cast<size_t>(x) +
                 static_cast<size_t>(sx) * (y + static_cast<size_t>(sy) * z)] =
          static_cast<uint8_t>(p);
    }
  }
  const size_t per_axis = static_cast<size_t>(pieces) * pieces;
  scanLines(free->grid, sy, sx, sz, sx * sy, sx, 1, pieces, free->steps.data());
  scanLines(free->grid, sx, 1, sz, sx * sy, sy, sx, pieces, free->steps.data() + per_axis);
  scanLines(free->grid, sx, 1, sy, sx, sz, sx * sy, pieces, free->steps.data() + 2 * per_axis);
  return true;
}

}  // namespace korvandel::disassembly
