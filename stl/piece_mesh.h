// The surface of a piece, for printing: a closed, consistently oriented triangle mesh (outward
// normals, every edge of two triangles running opposite ways, no vertex in the middle of another
// triangle's edge) of the piece's cubes, faces between two of its cubes left out, every outer
// face moved inward by half the gap so that printed pieces fit together.
//
// With a gap each cube is cut into 3 x 3 x 3 boxes, the middle one of side edge - gap and the
// outer slabs gap / 2 thick, and the boxes within gap / 2 of the piece's outside are dropped; the
// surface is the union's boundary on that grid, each exposed box face two triangles:
//
//     | d |   edge - 2d   | d |      d = gap / 2, along each axis of each cube
#pragma once

#include <array>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::stl {

using Point = std::array<float, 3>;

struct Triangle {
  Point normal;                  // unit, outward
  std::array<Point, 3> corners;  // counter-clockwise seen from outside
};

// The mesh of the cubes (face-connected, each once), cube edge `edge` and gap `gap` (0 <= gap <
// edge) in millimetres.
std::vector<Triangle> pieceMesh(const std::vector<geometry::Cell>& cubes, double edge, double gap);

}  // namespace korvandel::stl
