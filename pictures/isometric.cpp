// Projection: the canvas x axis is (c, 0, -a) and the canvas down axis b(a, 0, c)/2 - Y, both
// scaled so that every cube edge has the same length, which is the classic isometric drawing of a
// view along (a, b, c). Cubes with the same depth a*x + b*y + c*z never overlap on the canvas, so
// sorting by that depth is enough for painting back to front.
#include "pictures/isometric.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCos30 = 0.8660254037844386;
constexpr double kMargin = 0.4;  // in cube edges, around the drawing

int component(CornerView view, int axis) {
  return axis == 0 ? view.a : axis == 1 ? view.b : view.c;
}

int cellDepth(const CubeFace& face, CornerView view) {
  return view.a * face.x + view.b * face.y + view.c * face.z;
}

int isFilled(const CellSet& cells, int x, int y, int z) {
  return insideCube(x, y, z) && cells.filled[x][y][z];
}

}  // namespace

IsoFrame makeIsoFrame(CornerView view, double scale) {
  // The cube's outline spans 3 * 2 * cos 30 edges across and 3 * 2 edges down in every view.
  return {view, scale, (6 * kCos30 + 2 * kMargin) * scale, (6 + 2 * kMargin) * scale};
}

Point2 projectToFrame(const IsoFrame& frame, Point3 point) {
  // Centred on the cube's centre (1.5, 1.5, 1.5).
  double x = point.x - 1.5, y = point.y - 1.5, z = point.z - 1.5;
  const CornerView& v = frame.view;
  double across = (v.c * x - v.a * z) * kCos30;
  double down = 0.5 * v.b * (v.a * x + v.c * z) - y;
  return {frame.width / 2 + across * frame.scale, frame.height / 2 + down * frame.scale};
}

std::vector<CubeFace> facesToPaint(const CellSet& cells, CornerView view) {
  std::vector<CubeFace> faces;
  for (int x = 0; x < kCubeSide; ++x) {
    for (int y = 0; y < kCubeSide; ++y) {
      for (int z = 0; z < kCubeSide; ++z) {
        if (!cells.filled[x][y][z]) continue;
        if (!isFilled(cells, x + view.a, y, z)) faces.push_back({x, y, z, 0});
        if (!isFilled(cells, x, y + view.b, z)) faces.push_back({x, y, z, 1});
        if (!isFilled(cells, x, y, z + view.c)) faces.push_back({x, y, z, 2});
      }
    }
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
  // Small steps towards the viewer; the ray leaves the cube within 3 units along each axis.
  constexpr double kStep = 0.05;
  for (double t = kStep; t < 3.5; t += kStep) {
    int x = static_cast<int>(std::floor(point.x + t * view.a));
    int y = static_cast<int>(std::floor(point.y + t * view.b));
    int z = static_cast<int>(std::floor(point.z + t * view.c));
    if (isFilled(cells, x, y, z)) return 0;
  }
  return 1;
}
