// Projection: the canvas x axis is (c, 0, -a) and the canvas down axis b(a, 0, c)/2 - Y, both
// scaled so that every cube edge has the same length, which is the classic isometric drawing of a
// view along (a, b, c). Cubes with the same depth a*x + b*y + c*z never overlap on the canvas, so
// sorting by that depth is enough for painting back to front.
#include "pictures/isometric.h"

#include <algorithm>
#include <cmath>

namespace korvandel::pictures {

namespace {

constexpr double kCos30 = 0.8660254037844386;
constexpr double kMargin = 0.4;  // in cube edges, around the drawing

int component(CornerView view, int axis) {
  return axis == 0 ? view.a : axis == 1 ? view.b : view.c;
}

int cellDepth(const CubeFace& face, CornerView view) {
  return view.a * face.x + view.b * face.y + view.c * face.z;
}

}  // namespace

IsoFrame makeIsoFrame(CornerView view, double scale, const Box& box) {
  // The box's outline spans (X + Z) cos 30 edges across and (X + Z) / 2 + Y edges down.
  return {view, scale, ((box.x + box.z) * kCos30 + 2 * kMargin) * scale,
          ((box.x + box.z) / 2.0 + box.y + 2 * kMargin) * scale, box};
}

Point2 projectToFrame(const IsoFrame& frame, Point3 point) {
  // Centred on the box's centre.
  double x = point.x - frame.box.x / 2.0, y = point.y - frame.box.y / 2.0,
         z = point.z - frame.box.z / 2.0;
  const CornerView& v = frame.view;
  double across = (v.c * x - v.a * z) * kCos30;
  double down = 0.5 * v.b * (v.a * x + v.c * z) - y;
  return {frame.width / 2 + across * frame.scale, frame.height / 2 + down * frame.scale};
}

std::vector<CubeFace> facesToPaint(const CellSet& cells, CornerView view) {
  std::vector<CubeFace> faces;
  for (int i = 0; i < cells.box.volume(); ++i) {
    if (!cells.filled[i]) continue;
    const Cell c = cells.box.cellAt(i);
    if (!cells.has({c.x + view.a, c.y, c.z})) faces.push_back({c.x, c.y, c.z, 0});
    if (!cells.has({c.x, c.y + view.b, c.z})) faces.push_back({c.x, c.y, c.z, 1});
    if (!cells.has({c.x, c.y, c.z + view.c})) faces.push_back({c.x, c.y, c.z, 2});
  }
  std::stable_sort(faces.begin(), faces.end(), [view](const CubeFace& p, const CubeFace& q) {
    return cellDepth(p, view) < cellDepth(q, view);
  });
  return faces;
}

std::array<Point3, 4> faceCorners(const CubeFace& face, CornerView view) {
  double base[3] = {static_cast<double>(face.x), static_cast<double>(face.y),
                    static_cast<double>(face.z)};
  if (component(view, face.axis) > 0) base[face.axis] += 1;
  int u = (face.axis + 1) % 3, w = (face.axis + 2) % 3;
  std::array<Point3, 4> corners;
  const double steps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    double p[3] = {base[0], base[1], base[2]};
    p[u] += steps[i][0];
    p[w] += steps[i][1];
    corners[i] = {p[0], p[1], p[2]};
  }
  return corners;
}

Point3 faceCentre(const CubeFace& face, CornerView view) {
  double p[3] = {face.x + 0.5, face.y + 0.5, face.z + 0.5};
  p[face.axis] += 0.5 * component(view, face.axis);
  return {p[0], p[1], p[2]};
}

int pointIsInSight(const CellSet& cells, CornerView view, Point3 point) {
  // From a point on a face, a diagonal ray crosses whole-number coordinates only at t = k / 2;
  // one sample between each two such crossings meets every cell the ray passes through.
  const double reach = cells.box.x + cells.box.y + cells.box.z;
  for (double t = 0.25; t < reach; t += 0.5) {
    int x = static_cast<int>(std::floor(point.x + t * view.a));
    int y = static_cast<int>(std::floor(point.y + t * view.b));
    int z = static_cast<int>(std::floor(point.z + t * view.c));
    if (cells.has({x, y, z})) return 0;
  }
  return 1;
}

}  // namespace korvandel::pictures
