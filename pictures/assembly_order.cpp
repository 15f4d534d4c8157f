// A piece can only be lowered in once every piece below any of its cubes is in: a piece placed
// over another one that is still missing would keep it out for good. So every order that works
// places the pieces along the "lies below" relation, and since support only grows as pieces are
// placed, taking at each step any piece whose lower neighbours are all in and that rests on
// something never spoils a later step: the greedy choice finds an order whenever one exists.
#include "pictures/assembly_order.h"

#include <algorithm>
#include <climits>

namespace korvandel::pictures {

namespace {

// For each up choice, where each axis of the standing grid takes its coordinate from: new axis i
// = old axis kFrom[i].axis, running the same way (+1) or the other (-1). All six are rotations.
struct AxisSource {
  int axis, sign;
};
constexpr AxisSource kFrom[6][3] = {
    {{0, 1}, {1, 1}, {2, 1}},    // y up: as drawn
    {{0, 1}, {2, 1}, {1, -1}},   // z up: (x, z, -y)
    {{1, -1}, {0, 1}, {2, 1}},   // x up: (-y, x, z)
    {{0, 1}, {1, -1}, {2, -1}},  // y down: (x, -y, -z)
    {{0, 1}, {2, -1}, {1, 1}},   // z down: (x, -z, y)
    {{1, 1}, {0, -1}, {2, 1}},   // x down: (y, -x, z)
};

int coordinate(Cell c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

int upChoiceIndex(UpDirection up) {
  for (int i = 0; i < 6; ++i) {
    if (kUpChoices[i].axis == up.axis && kUpChoices[i].sign == up.sign) return i;
  }
  return 0;
}

// Lowest layer of each copy in a standing grid (INT_MAX for a copy it does not hold).
std::vector<int> lowestLayers(const CopyGrid& g, int copies) {
  std::vector<int> lowest(copies, INT_MAX);
  for (int i = 0; i < g.box.volume(); ++i) {
    if (g.copies[i] != kNoCopy)
      lowest[g.copies[i]] = std::min(lowest[g.copies[i]], g.box.cellAt(i).y);
  }
  return lowest;
}

std::vector<int> bottomFirstOrder(const std::vector<int>& lowest) {
  std::vector<int> order(lowest.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&lowest](int a, int b) { return lowest[a] < lowest[b]; });
  return order;
}

// below[a * copies + b] is set when a cube of copy a lies under a cube of copy b in some column,
// with nothing but empty cells between them.
std::vector<char> belowRelation(const CopyGrid& g, int copies) {
  std::vector<char> below(static_cast<size_t>(copies) * copies, 0);
  for (int x = 0; x < g.box.x; ++x) {
    for (int z = 0; z < g.box.z; ++z) {
      int last = kNoCopy;
      for (int y = 0; y < g.box.y; ++y) {
        int copy = g.at({x, y, z});
        if (copy == kNoCopy) continue;
        if (last != kNoCopy && last != copy) below[last * copies + copy] = 1;
        last = copy;
      }
    }
  }
  return below;
}

int restsOnSomething(const CopyGrid& g, const std::vector<char>& placed, int copy) {
  for (int i = 0; i < g.box.volume(); ++i) {
    if (g.copies[i] != copy) continue;
    Cell c = g.box.cellAt(i);
    int under = g.at({c.x, c.y - 1, c.z});
    if (c.y == 0 || (under != kNoCopy && placed[under])) return 1;
  }
  return 0;
}

// The copies that the grid holds (of a puzzle with ranges of copies, not every one).
int usedCopies(const CopyGrid& g, int copies) {
  const std::vector<int> lowest = lowestLayers(g, copies);
  return static_cast<int>(
      std::count_if(lowest.begin(), lowest.end(), [](int y) { return y != INT_MAX; }));
}

// Returns 1 with the order when the standing grid can be put together from the table up; the
// copies it does not hold come last.
int greedyOrder(const CopyGrid& g, int copies, std::vector<int>* order) {
  const std::vector<char> below = belowRelation(g, copies);
  const std::vector<int> candidates = bottomFirstOrder(lowestLayers(g, copies));
  const int used = usedCopies(g, copies);
  std::vector<char> placed(copies, 0);
  order->clear();
  for (int step = 0; step < used; ++step) {
    int chosen = kNoCopy;
    for (int copy : candidates) {
      if (placed[copy]) continue;
      int waiting = 0;
      for (int other = 0; other < copies && !waiting; ++other)
        waiting = below[other * copies + copy] && !placed[other];
      if (!waiting && restsOnSomething(g, placed, copy)) {
        chosen = copy;
        break;
      }
    }
    if (chosen == kNoCopy) return 0;
    placed[chosen] = 1;
    order->push_back(chosen);
  }
  order->insert(order->end(), candidates.begin() + used, candidates.end());  // held by none
  return 1;
}

}  // namespace

CopyGrid standOnTable(const CopyGrid& grid, UpDirection up) {
  const AxisSource* from = kFrom[upChoiceIndex(up)];
  const int sides[3] = {grid.box.x, grid.box.y, grid.box.z};
  CopyGrid standing = {{sides[from[0].axis], sides[from[1].axis], sides[from[2].axis]}, {}};
  standing.copies.assign(grid.box.volume(), kNoCopy);
  for (int i = 0; i < grid.box.volume(); ++i) {
    Cell c = grid.box.cellAt(i);
    int to[3];
    for (int axis = 0; axis < 3; ++axis) {
      int v = coordinate(c, from[axis].axis);
      to[axis] = from[axis].sign > 0 ? v : sides[from[axis].axis] - 1 - v;
    }
    standing.copies[standing.box.indexOf({to[0], to[1], to[2]})] = grid.copies[i];
  }
  return standing;
}

AssemblyPlan planAssembly(const CopyGrid& grid, int copies) {
  AssemblyPlan plan = {0, {}, usedCopies(grid, copies), 1};
  for (int choice = 0; choice < 6; ++choice) {
    plan.up_choice = choice;
    if (greedyOrder(standOnTable(grid, kUpChoices[choice]), copies, &plan.order)) return plan;
  }
  plan.up_choice = 0;
  plan.order = bottomFirstOrder(lowestLayers(grid, copies));
  plan.lowerable = 0;
  return plan;
}

}  // namespace korvandel::pictures
