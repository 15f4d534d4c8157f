// Each covered cell contributes its edges that border an uncovered cell, directed around the cell
// (x, z) -> (x + 1, z) -> (x + 1, z + 1) -> (x, z + 1); chaining them end to start closes every
// loop, since each corner has as many such edges leaving as arriving.
#include "pictures/floor_outline.h"

#include <map>

namespace korvandel::pictures {

std::vector<char> footprintOf(const CopyGrid& standing) {
  const Box& box = standing.box;
  std::vector<char> footprint(static_cast<size_t>(box.x) * box.z, 0);
  for (int i = 0; i < box.volume(); ++i) {
    if (standing.copies[i] == kNoCopy) continue;
    const Cell c = box.cellAt(i);
    footprint[c.x + box.x * c.z] = 1;
  }
  return footprint;
}

namespace {

std::multimap<FloorPoint, FloorPoint> boundaryEdges(const std::vector<char>& footprint, int width,
                                                    int depth) {
  auto covered = [&](int x, int z) {
    return x >= 0 && x < width && z >= 0 && z < depth && footprint[x + width * z];
  };
  std::multimap<FloorPoint, FloorPoint> edges;
  for (int z = 0; z < depth; ++z) {
    for (int x = 0; x < width; ++x) {
      if (!covered(x, z)) continue;
      if (!covered(x, z - 1)) edges.insert({{x, z}, {x + 1, z}});
      if (!covered(x + 1, z)) edges.insert({{x + 1, z}, {x + 1, z + 1}});
      if (!covered(x, z + 1)) edges.insert({{x + 1, z + 1}, {x, z + 1}});
      if (!covered(x - 1, z)) edges.insert({{x, z + 1}, {x, z}});
    }
  }
  return edges;
}

// The loop without the corners where it runs straight on.
FloorLoop withoutStraightCorners(const FloorLoop& loop) {
  FloorLoop corners;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const FloorPoint& before = loop[(i + n - 1) % n];
    const FloorPoint& at = loop[i];
    const FloorPoint& after = loop[(i + 1) % n];
    const bool straight =
        (at[0] - before[0]) * (after[1] - at[1]) == (at[1] - before[1]) * (after[0] - at[0]);
    if (!straight) corners.push_back(at);
  }
  return corners;
}

}  // namespace

std::vector<FloorLoop> floorLoops(const std::vector<char>& footprint, int width, int depth) {
  std::multimap<FloorPoint, FloorPoint> edges = boundaryEdges(footprint, width, depth);
  std::vector<FloorLoop> loops;
  while (!edges.empty()) {
    FloorLoop loop;
    const FloorPoint start = edges.begin()->first;
    FloorPoint at = start;
    do {
      auto edge = edges.find(at);
      loop.push_back(at);
      at = edge->second;
      edges.erase(edge);
    } while (at != start);
    loops.push_back(withoutStraightCorners(loop));
  }
  return loops;
}

}  // namespace korvandel::pictures
