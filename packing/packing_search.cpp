// The search loop, shared by the work-unit split, the size estimate and the search proper.
#include "packing/packing_search.h"

#include <bit>

namespace korvandel::packing {

namespace {

PackingState startState(const PackingProblem& problem) {
  PackingState state{};
  for (size_t t = 0; t < problem.types.size(); ++t) {
    state.remaining[t] = static_cast<uint8_t>(problem.types[t].copies);
    state.types_left |= uint64_t{1} << t;
  }
  return state;
}

void place(const PackingProblem& problem, PackingState& state, uint32_t placement) {
  const int t = problem.placement_type[placement];
  if (--state.remaining[t] == 0) state.types_left &= ~(uint64_t{1} << t);
  state.occupied |= problem.masks[placement];
  state.chosen[state.depth++] = placement;
}

void lift(const PackingProblem& problem, PackingState& state, uint32_t placement) {
  --state.depth;
  state.occupied ^= problem.masks[placement];
  const int t = problem.placement_type[placement];
  ++state.remaining[t];
  state.types_left |= uint64_t{1} << t;
}

bool restrictedTypeLeft(const PackingProblem& problem, const PackingState& state) {
  const int t = problem.plan.restricted_type;
  return t >= 0 && state.remaining[t] != 0;
}

// Returns true when the placement just made (halo: the cells next to it) leaves an empty cell
// with no empty neighbour while no single cube is left to fill it.
bool isolatesACell(const PackingProblem& problem, const PackingState& state, CellMask halo) {
  if ((state.types_left & problem.plan.unit_types) != 0) return false;
  const CellMask empty = problem.all_cells & ~state.occupied;
  for (CellMask border = halo & empty; border != 0; border &= border - 1) {
    if ((problem.plan.neighbours[lowestCell(border)] & empty) == 0) return true;
  }
  return false;
}

// Calls visit(placement) for every child of state, placed: the restricted type's placements
// while it is left, else the placements of the first empty cell, type by type; each one that
// fits and isolates no cell.
template <class Visit>
void forEachChild(const PackingProblem& problem, PackingState& state, Visit& visit) {
  const SearchPlan& plan = problem.plan;
  if (restrictedTypeLeft(problem, state)) {
    for (size_t k = 0; k < plan.restricted_placements.size(); ++k) {
      const uint32_t p = plan.restricted_placements[k];
      if ((problem.masks[p] & state.occupied) != 0) continue;
      place(problem, state, p);
      if (!isolatesACell(problem, state, plan.restricted_halo[k])) visit(p);
      lift(problem, state, p);
    }
    return;
  }
  const int cell = lowestCell(problem.all_cells & ~state.occupied);
  const uint32_t* row = &plan.row_start[static_cast<size_t>(cell) * plan.type_count];
  for (uint64_t left = state.types_left; left != 0; left &= left - 1) {
    const int t = std::countr_zero(left);
    for (uint32_t e = row[t]; e < row[t + 1]; ++e) {
      if ((plan.row_mask[e] & state.occupied) != 0) continue;
      const uint32_t p = plan.row_placement[e];
      place(problem, state, p);
      if (!isolatesACell(problem, state, plan.row_halo[e])) visit(p);
      lift(problem, state, p);
    }
  }
}

// Walks the tree below state. At a full target it calls atAssembly; at `limit` placements it calls
// atLimit instead of going deeper.
template <class AtAssembly, class AtLimit>
void descend(const PackingProblem& problem, PackingState& state, int limit, AtAssembly& atAssembly,
             AtLimit& atLimit) {
  if (state.occupied == problem.all_cells) {
    atAssembly(state);
    return;
  }
  if (state.depth == limit) {
    atLimit(state);
    return;
  }
  auto deeper = [&](uint32_t) { descend(problem, state, limit, atAssembly, atLimit); };
  forEachChild(problem, state, deeper);
}

// Returns true when p is a child of state, and places it.
bool placeChild(const PackingProblem& problem, PackingState& state, uint32_t p) {
  if (state.occupied == problem.all_cells) return false;
  bool found = false;
  auto match = [&](uint32_t child) { found = found || child == p; };
  forEachChild(problem, state, match);
  if (found) place(problem, state, p);
  return found;
}

// A small deterministic generator (xorshift64), the same on every platform.
uint64_t nextRandom(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

}  // namespace

std::vector<WorkUnit> splitSearch(const PackingProblem& problem, int depth) {
  std::vector<WorkUnit> units;
  auto keep = [&units](const PackingState& state) {
    units.emplace_back(state.chosen.begin(), state.chosen.begin() + state.depth);
  };
  PackingState state = startState(problem);
  descend(problem, state, depth, keep, keep);
  return units;
}

int64_t searchSubtree(const PackingProblem& problem, const WorkUnit& prefix,
                      const AssemblyHandler& handler) {
  PackingState state = startState(problem);
  for (const uint32_t p : prefix) {
    if (!placeChild(problem, state, p)) return 0;
  }
  int64_t found = 0;
  auto report = [&](const PackingState& s) {
    const std::span<const uint32_t> placements(s.chosen.data(), static_cast<size_t>(s.depth));
    found += assemblyWeight(problem, placements);
    handler(placements);
  };
  auto never = [](const PackingState&) {};
  descend(problem, state, kMaxCopies + 1, report, never);
  return found;
}

int64_t assemblyWeight(const PackingProblem& problem, std::span<const uint32_t> placements) {
  int64_t weight = 1;
  for (const uint32_t p : placements) weight *= problem.plan.weight[p];
  return weight;
}

double estimateSearchNodes(const PackingProblem& problem, int probes) {
  uint64_t seed = 0x9e3779b97f4a7c15u;
  double total = 0;
  std::vector<uint32_t> children;
  for (int probe = 0; probe < probes; ++probe) {
    PackingState state = startState(problem);
    double level = 1;
    while (state.occupied != problem.all_cells) {
      children.clear();
      auto collect = [&children](uint32_t p) { children.push_back(p); };
      forEachChild(problem, state, collect);
      if (children.empty()) break;
      level *= static_cast<double>(children.size());
      total += level;
      place(problem, state, children[nextRandom(seed) % children.size()]);
    }
  }
  return 1 + total / probes;
}

}  // namespace korvandel::packing
