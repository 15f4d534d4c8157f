// The search loop, shared by the work-unit split, the size estimate and the search proper. Every
// function reads the problem and the plan through one Tables object, as one base address.
#include "packing/strategy/first_empty_cell_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "packing/strategy/estimate.h"

namespace korvandel::packing::first_empty_cell {

namespace {

// The state of one search (one per thread): what is covered, the copies left of each type, and
// the placements made so far.
struct PackingState {
  CellMask occupied;
  int depth;
  uint64_t types_left;                        // bit t: type t has a copy left
  std::array<uint8_t, kMaxCopies> remaining;  // indexed by type
  std::array<uint32_t, kMaxCopies> chosen;    // chosen[0 .. depth-1]
  int64_t nodes;                              // visited by descend
};

PackingState startState(const Tables& tables) {
  PackingState state{};
  for (size_t t = 0; t < tables.problem.types.size(); ++t) {
    state.remaining[t] = static_cast<uint8_t>(tables.problem.types[t].copies);
    state.types_left |= uint64_t{1} << t;
  }
  return state;
}

void place(const Tables& tables, PackingState& state, uint32_t placement) {
  const int t = tables.problem.placement_type[placement];
  if (--state.remaining[t] == 0) state.types_left &= ~(uint64_t{1} << t);
  state.occupied |= tables.problem.masks[placement];
  state.chosen[state.depth++] = placement;
}

void lift(const Tables& tables, PackingState& state, uint32_t placement) {
  --state.depth;
  state.occupied ^= tables.problem.masks[placement];
  const int t = tables.problem.placement_type[placement];
  ++state.remaining[t];
  state.types_left |= uint64_t{1} << t;
}

bool restrictedTypeLeft(const Tables& tables, const PackingState& state) {
  const int t = tables.plan.restricted_type;
  return t >= 0 && state.remaining[t] != 0;
}

// Returns true when the placement just made (halo: the cells next to it) leaves an empty cell
// with no empty neighbour while no single cube is left to fill it.
bool isolatesACell(const Tables& tables, const PackingState& state, CellMask halo) {
  if ((state.types_left & tables.plan.unit_types) != 0) return false;
  const CellMask empty = tables.problem.all_cells & ~state.occupied;
  for (CellMask border = halo & empty; border != 0; border &= border - 1) {
    if ((tables.plan.neighbours[lowestCell(border)] & empty) == 0) return true;
  }
  return false;
}

// Calls visit(placement) for every child of state, placed: the restricted type's placements
// while it is left, else the placements of the first empty cell, type by type; each one that
// fits and isolates no cell.
template <class Visit>
void forEachChild(const Tables& tables, PackingState& state, Visit& visit) {
  const PackingProblem& problem = tables.problem;
  const Plan& plan = tables.plan;
  if (restrictedTypeLeft(tables, state)) {
    for (size_t k = 0; k < plan.restricted_placements.size(); ++k) {
      const uint32_t p = plan.restricted_placements[k];
      if ((problem.masks[p] & state.occupied) != 0) continue;
      place(tables, state, p);
      if (!isolatesACell(tables, state, plan.restricted_halo[k])) visit(p);
      lift(tables, state, p);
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
      place(tables, state, p);
      if (!isolatesACell(tables, state, plan.row_halo[e])) visit(p);
      lift(tables, state, p);
    }
  }
}

// Walks the tree below state. At a full target it calls atAssembly; at `limit` placements it calls
// atLimit instead of going deeper.
template <class AtAssembly, class AtLimit>
void descend(const Tables& tables, PackingState& state, int limit, AtAssembly& atAssembly,
             AtLimit& atLimit) {
  ++state.nodes;
  if (state.occupied == tables.problem.all_cells) {
    atAssembly(state);
    return;
  }
  if (state.depth == limit) {
    atLimit(state);
    return;
  }
  auto deeper = [&](uint32_t) { descend(tables, state, limit, atAssembly, atLimit); };
  forEachChild(tables, state, deeper);
}

// Returns true when p is a child of state, one that forEachChild visits, and places it. It looks
// p up where forEachChild would meet it rather than visiting every child: a path to an assembly
// is followed step by step for each assembly a merge checks.
bool placeChild(const Tables& tables, PackingState& state, uint32_t p) {
  const PackingProblem& problem = tables.problem;
  const Plan& plan = tables.plan;
  if (state.occupied == problem.all_cells || p >= problem.masks.size() ||
      (problem.masks[p] & state.occupied) != 0) {
    return false;
  }
  CellMask halo;
  if (restrictedTypeLeft(tables, state)) {
    const std::vector<uint32_t>& restricted = plan.restricted_placements;  // ascending
    const auto k = std::lower_bound(restricted.begin(), restricted.end(), p);
    if (k == restricted.end() || *k != p) return false;
    halo = plan.restricted_halo[static_cast<size_t>(k - restricted.begin())];
  } else {
    const int t = problem.placement_type[p];
    if ((state.types_left >> t & 1) == 0) return false;
    const int cell = lowestCell(problem.all_cells & ~state.occupied);
    const uint32_t* row = &plan.row_start[static_cast<size_t>(cell) * plan.type_count];
    const auto first = plan.row_placement.begin();
    const auto e = std::find(first + row[t], first + row[t + 1], p);
    if (e == first + row[t + 1]) return false;
    halo = plan.row_halo[static_cast<size_t>(e - first)];
  }
  place(tables, state, p);
  if (!isolatesACell(tables, state, halo)) return true;
  lift(tables, state, p);
  return false;
}

}  // namespace

Tables tablesOf(PackingProblem problem) {
  Tables tables{std::move(problem), {}};
  tables.plan = buildPlan(tables.problem);
  return tables;
}

std::vector<WorkUnit> splitSearch(const Tables& tables, int depth) {
  std::vector<WorkUnit> units;
  auto keep = [&units](const PackingState& state) {
    units.emplace_back(state.chosen.begin(), state.chosen.begin() + state.depth);
  };
  PackingState state = startState(tables);
  descend(tables, state, depth, keep, keep);
  return units;
}

void forEachUnit(const Tables& tables, int depth,
                 const std::function<void(std::span<const uint32_t>)>& visit) {
  auto unit = [&visit](const PackingState& state) {
    visit(std::span<const uint32_t>(state.chosen.data(), static_cast<size_t>(state.depth)));
  };
  PackingState state = startState(tables);
  descend(tables, state, depth, unit, unit);
}

SubtreeCount searchSubtree(const Tables& tables, const WorkUnit& prefix,
                           const AssemblyHandler& handler) {
  PackingState state = startState(tables);
  for (const uint32_t p : prefix) {
    if (!placeChild(tables, state, p)) return {};
  }
  int64_t found = 0;
  auto report = [&](const PackingState& s) {
    const std::span<const uint32_t> placements(s.chosen.data(), static_cast<size_t>(s.depth));
    found += assemblyWeight(tables, placements);
    handler(placements);
  };
  auto never = [](const PackingState&) {};
  descend(tables, state, kMaxCopies + 1, report, never);
  return {found, state.nodes};
}

int64_t assemblyWeight(const Tables& tables, std::span<const uint32_t> placements) {
  int64_t weight = 1;
  for (const uint32_t p : placements) weight *= tables.plan.weight[p];
  return weight;
}

WorkUnit pathTo(const Tables& tables, std::span<const uint32_t> assembly) {
  const PackingProblem& problem = tables.problem;
  PackingState state = startState(tables);
  while (state.occupied != problem.all_cells) {
    const bool restricted = restrictedTypeLeft(tables, state);
    const CellMask first_empty = cellBit(lowestCell(problem.all_cells & ~state.occupied));
    auto next = [&](uint32_t p) {
      if (p >= problem.masks.size()) return false;
      return restricted ? problem.placement_type[p] == tables.plan.restricted_type
                        : (problem.masks[p] & first_empty) != 0;
    };
    const auto p = std::find_if(assembly.begin(), assembly.end(), next);
    if (p == assembly.end() || !placeChild(tables, state, *p)) return {};
  }
  if (static_cast<size_t>(state.depth) != assembly.size()) return {};
  return WorkUnit(state.chosen.begin(), state.chosen.begin() + state.depth);
}

double estimateNodes(const Tables& tables, int probes) {
  auto children = [&tables](PackingState& state, std::vector<uint32_t>& out) {
    if (state.occupied == tables.problem.all_cells) return;
    auto collect = [&out](uint32_t p) { out.push_back(p); };
    forEachChild(tables, state, collect);
  };
  auto step = [&tables](PackingState& state, uint32_t p) { place(tables, state, p); };
  return estimateTreeNodes(probes, startState(tables), children, step);
}

}  // namespace korvandel::packing::first_empty_cell
