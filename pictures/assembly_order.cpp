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

// Reads the moves of parts from `next` on, appending each part's steps to the build.
class DisassemblyReader {
 public:
  DisassemblyReader(const std::vector<ApartMove>& moves, int copies, ApartBuild* build)
      : moves_(moves), copies_(copies), build_(build) {}

  // The part's copies are in the order their pieces are placed when they stay together.
  int buildPart(const std::vector<int>& part) {
    std::vector<char> in(copies_, 0);
    for (int copy : part) in[copy] = 1;
    if (part.size() < 2 || !nextMoveWithin(in)) {
      for (int copy : part) {
        build_->order.push_back(copy);
        build_->step_moves.emplace_back();
      }
      return 1;
    }
    const size_t first = next_;
    while (nextMoveWithin(in) && moves_[next_].steps != ApartMove::kRemoval) ++next_;
    if (!nextMoveWithin(in)) return 0;  // the separation ends without removing a part
    const size_t removal = next_++;
    std::vector<char> removed(copies_, 0);
    for (int copy : moves_[removal].copies) removed[copy] = 1;
    std::vector<int> left, out;
    for (int copy : part) (removed[copy] ? out : left).push_back(copy);
    if (left.empty() || !buildPart(left) || !buildPart(out)) return 0;
    std::vector<int>& undone = build_->step_moves.back();
    for (size_t m = removal + 1; m-- > first;) undone.push_back(static_cast<int>(m));
    return 1;
  }

  int readAll() const { return next_ == moves_.size(); }

 private:
  int nextMoveWithin(const std::vector<char>& in) const {
    if (next_ == moves_.size() || moves_[next_].copies.empty()) return 0;
    for (int copy : moves_[next_].copies) {
      if (copy < 0 || copy >= copies_ || !in[copy]) return 0;
    }
    return 1;
  }

  const std::vector<ApartMove>& moves_;
  int copies_;
  ApartBuild* build_;
  size_t next_ = 0;
};

int extent(const Box& box, int axis) { return axis == 0 ? box.x : axis == 1 ? box.y : box.z; }

void shift(Cell* offset, int axis, int by) {
  (axis == 0 ? offset->x : axis == 1 ? offset->y : offset->z) += by;
}

// The side out of which the most removing moves go upwards; on a tie the preferred one, then the
// first in kUpChoices.
int upChoiceOfRemovals(const std::vector<ApartMove>& moves, int preferred) {
  int count[6] = {0, 0, 0, 0, 0, 0};
  for (const ApartMove& move : moves) {
    if (move.steps == ApartMove::kRemoval) ++count[upChoiceIndex({move.axis, move.sign})];
  }
  int best = preferred;
  for (int i = 0; i < 6; ++i) {
    if (count[i] > count[best]) best = i;
  }
  return best;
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
  AssemblyPlan plan = {0, {}, usedCopies(grid, copies), 1, 0, {}};
  for (int choice = 0; choice < 6; ++choice) {
    plan.up_choice = choice;
    if (greedyOrder(standOnTable(grid, kUpChoices[choice]), copies, &plan.order)) return plan;
  }
  plan.up_choice = 0;
  plan.order = bottomFirstOrder(lowestLayers(grid, copies));
  plan.lowerable = 0;
  return plan;
}

bool buildFromDisassembly(const std::vector<ApartMove>& moves, const std::vector<int>& order,
                          int used, ApartBuild* build) {
  *build = {};
  const int copies = order.empty() ? 0 : *std::max_element(order.begin(), order.end()) + 1;
  DisassemblyReader reader(moves, copies, build);
  if (reader.buildPart({order.begin(), order.begin() + used}) && reader.readAll()) return true;
  *build = {};
  return false;
}

int moveDistance(const ApartMove& move, const Box& box) {
  return move.steps == ApartMove::kRemoval ? extent(box, move.axis) + 1 : move.steps;
}

void undoMove(std::vector<Cell>* offsets, const ApartMove& move, const Box& box) {
  const int by = moveDistance(move, box);
  for (int copy : move.copies) shift(&(*offsets)[copy], move.axis, -move.sign * by);
}

std::vector<Cell> offsetsAfterSteps(const std::vector<ApartMove>& moves,
                                    const std::vector<std::vector<int>>& step_moves, const Box& box,
                                    int copies, int steps) {
  std::vector<Cell> offsets(copies, Cell{0, 0, 0});
  for (const ApartMove& move : moves) {
    for (int copy : move.copies)
      shift(&offsets[copy], move.axis, move.sign * moveDistance(move, box));
  }
  for (int step = 0; step < steps; ++step) {
    for (int m : step_moves[step]) undoMove(&offsets, moves[m], box);
  }
  return offsets;
}

AssemblyPlan planBuild(const CopyGrid& grid, int copies, const AssemblyApart* apart) {
  AssemblyPlan plan = planAssembly(grid, copies);
  if (apart == nullptr || apart->outcome != AssemblyApart::Outcome::kComesApart ||
      apart->moves.empty()) {
    return plan;
  }
  ApartBuild build;
  if (!buildFromDisassembly(apart->moves, plan.order, plan.used, &build)) return plan;
  plan.up_choice = upChoiceOfRemovals(apart->moves, plan.up_choice);
  std::copy(build.order.begin(), build.order.end(), plan.order.begin());
  plan.from_apart = true;
  plan.step_moves = std::move(build.step_moves);
  return plan;
}

Cell turnedToStand(Cell offset, UpDirection up) {
  const AxisSource* from = kFrom[upChoiceIndex(up)];
  int to[3];
  for (int axis = 0; axis < 3; ++axis)
    to[axis] = from[axis].sign * coordinate(offset, from[axis].axis);
  return {to[0], to[1], to[2]};
}

}  // namespace korvandel::pictures
