// Isometric drawing of unit cubes in a box, seen from a corner: the projection onto a canvas and
// the faces to paint, far to near, so that painting them in order hides whatever lies behind.
//
// A view looks along (a, b, c), each ±1, from the corner it points to: (1, 1, 1) sees the top and
// the faces of largest x and z, (-1, -1, -1) the bottom and the faces of smallest x and z. The y
// axis stays up on the canvas in every view. Points are in cube units: cell (x, y, z) spans
// [x, x + 1] etc.
#pragma once

#include <array>
#include <vector>

#include "pictures/section.h"

namespace korvandel::pictures {

struct Point2 {
  double x, y;  // canvas pixels, y downwards
};

struct Point3 {
  double x, y, z;
};

struct CornerView {
  int a, b, c;  // the direction towards the viewer, each component +1 or -1
};

inline constexpr CornerView kFromTopCorner = {1, 1, 1};
inline constexpr CornerView kFromBottomCorner = {-1, -1, -1};

// A view scaled to a canvas that fits the whole box with a margin.
struct IsoFrame {
  CornerView view;
  double scale;  // pixels per cube edge
  double width, height;
  Box box;
};

struct CellSet {
  Box box;
  std::vector<char> filled;  // indexed as the box
  int has(Cell c) const { return box.contains(c) && filled[box.indexOf(c)]; }
};

// One face of a cell: the one whose outward normal points along axis (0 x, 1 y, 2 z) towards the
// viewer of the view it was listed for.
struct CubeFace {
  int x, y, z;
  int axis;
};

IsoFrame makeIsoFrame(CornerView view, double scale, const Box& box);

// Canvas position of a point of the box.
Point2 projectToFrame(const IsoFrame& frame, Point3 point);

// Faces of the filled cells that face the viewer and touch no other filled cell, far to near.
std::vector<CubeFace> facesToPaint(const CellSet& cells, CornerView view);

// Corners of the face in order around it, and its centre.
std::array<Point3, 4> faceCorners(const CubeFace& face, CornerView view);
Point3 faceCentre(const CubeFace& face, CornerView view);

// Returns 1 when no filled cell lies between the point (on a face of a cell) and the viewer, 0
// otherwise.
int pointIsInSight(const CellSet& cells, CornerView view, Point3 point);

}  // namespace korvandel::pictures
