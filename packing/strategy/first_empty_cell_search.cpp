// The search loop, shared by the work-unit split, the size estimate and the search proper. Every
// function reads the problem and the plan through one Tables object, as one base address.
#include "packing/strategy/first_empty_cell_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>
#include <utility>

#include "packing/strategy/estimate.h"
#include "packing/strategy/node_counter.h"

namespace korvandel::packing::first_empty_cell {

namespace {

// The copies of a target of up to kMaskCells<M> cells: no more than its cells, each copy taking
// one at least; so up to 128 cells a byte counts a type's copies.
template <class M>
inline constexpr size_t kMostCopies = std::min<size_t>(kMaxCopies, kMaskCells<M>);
template <class M>
using CopyCount = std::conditional_t<kMostCopies<M> <= 255, uint8_t, uint16_t>;

// The state of one search (one per thread): what is covered, the copies left of each type, and
// the placements made so far.
template <class M, class T>
struct PackingState {
  M occupied;
  int depth;
  T types_left;                                          // bit t: type t has a copy left
  std::array<CopyCount<M>, kMostCopies<M>> remaining;    // indexed by type
  std::array<uint32_t, kMostCopies<M>> chosen;           // chosen[0 .. depth-1]
  NodeCounter nodes;                                     // visited by descend
};

template <class M, class T>
PackingState<M, T> startState(const Tables<M, T>& tables) {
  PackingState<M, T> state{};
  for (size_t t = 0; t < tables.problem.types.size(); ++t) {
    state.remaining[t] = static_cast<CopyCount<M>>(tables.problem.types[t].copies);
    state.types_left |= cellBit<T>(static_cast<int>(t));
  }
  return state;
}

template <class M, class T>
void place(const Tables<M, T>& tables, PackingState<M, T>& state, uint32_t placement) {
  const int t = tables.problem.placement_type[placement];
  if (--state.remaining[t] == 0) state.types_left &= ~cellBit<T>(t);
  state.occupied |= tables.plan.masks[placement];
  state.chosen[state.depth++] = placement;
}

template <class M, class T>
void lift(const Tables<M, T>& tables, PackingState<M, T>& state, uint32_t placement) {
  --state.depth;
  state.occupied ^= tables.plan.masks[placement];
  const int t = tables.problem.placement_type[placement];
  ++state.remaining[t];
  state.types_left |= cellBit<T>(t);
}

template <class M, class T>
bool restrictedTypeLeft(const Tables<M, T>& tables, const PackingState<M, T>& state) {
  const int t = tables.plan.restricted_type;
  return t >= 0 && state.remaining[t] != 0;
}

// Returns true when the placement just made (halo: the cells next to it) leaves an empty cell
// with no empty neighbour while no single cube is left to fill it.
template <class M, class T>
bool isolatesACell(const Tables<M, T>& tables, const PackingState<M, T>& state, M halo) {
  if (!isEmpty(state.types_left & tables.plan.unit_types)) return false;
  const M empty = tables.plan.all_cells & ~state.occupied;
  for (M border = halo & empty; !isEmpty(border); border = withoutLowest(border)) {
    if (isEmpty(tables.plan.neighbours[lowestCell(border)] & empty)) return true;
  }
  return false;
}

// Calls visit(placement) for every child of state, placed: the restricted type's placements
// while it is left, else the placements of the first empty cell, type by type; each one that
// fits and isolates no cell.
template <class M, class T, class Visit>
void forEachChild(const Tables<M, T>& tables, PackingState<M, T>& state, Visit& visit) {
  const Plan<M, T>& plan = tables.plan;
  if (restrictedTypeLeft(tables, state)) {
    for (size_t k = 0; k < plan.restricted_placements.size(); ++k) {
      const uint32_t p = plan.restricted_placements[k];
      if (!isEmpty(plan.masks[p] & state.occupied)) continue;
      place(tables, state, p);
      if (!isolatesACell(tables, state, plan.restricted_halo[k])) visit(p);
      lift(tables, state, p);
    }
    return;
  }
  const int cell = lowestCell(plan.all_cells & ~state.occupied);
  const uint32_t* row = &plan.row_start[static_cast<size_t>(cell) * plan.type_count];
  for (T left = state.types_left; !isEmpty(left); left = withoutLowest(left)) {
    const int t = lowestCell(left);
    for (uint32_t e = row[t]; e < row[t + 1]; ++e) {
      if (!isEmpty(plan.row_mask[e] & state.occupied)) continue;
      const uint32_t p = plan.row_placement[e];
      place(tables, state, p);
      if (!isolatesACell(tables, state, plan.row_halo[e])) visit(p);
      lift(tables, state, p);
    }
  }
}

// Walks the tree below state. At a full target it calls atAssembly; at `limit` placements it calls
// atLimit instead of going deeper.
template <class M, class T, class AtAssembly, class AtLimit>
void descend(const Tables<M, T>& tables, PackingState<M, T>& state, int limit, AtAssembly& atAssembly,
             AtLimit& atLimit) {
  state.nodes.visit();
  if (state.occupied == tables.plan.all_cells) {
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
template <class M, class T>
bool placeChild(const Tables<M, T>& tables, PackingState<M, T>& state, uint32_t p) {
  const PackingProblem& problem = tables.problem;
  const Plan<M, T>& plan = tables.plan;
  if (state.occupied == plan.all_cells || p >= plan.masks.size() ||
      !isEmpty(plan.masks[p] & state.occupied)) {
    return false;
  }
  M halo;
  if (restrictedTypeLeft(tables, state)) {
    const std::vector<uint32_t>& restricted = plan.restricted_placements;  // ascending
    const auto k = std::lower_bound(restricted.begin(), restricted.end(), p);
    if (k == restricted.end() || *k != p) return false;
    halo = plan.restricted_halo[static_cast<size_t>(k - restricted.begin())];
  } else {
    const int t = problem.placement_type[p];
    if (isEmpty(state.types_left & cellBit<T>(t))) return false;
    const int cell = lowestCell(plan.all_cells & ~state.occupied);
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

template <class M, class T>
Tables<M, T> tablesOf(PackingProblem problem) {
  Tables<M, T> tables{std::move(problem), {}};
  tables.plan = buildPlan<M, T>(tables.problem);
  return tables;
}

template <class M, class T>
std::vector<WorkUnit> splitSearch(const Tables<M, T>& tables, int depth) {
  std::vector<WorkUnit> units;
  auto keep = [&units](const PackingState<M, T>& state) {
    units.emplace_back(state.chosen.begin(), state.chosen.begin() + state.depth);
  };
  PackingState<M, T> state = startState(tables);
  descend(tables, state, depth, keep, keep);
  return units;
}

template <class M, class T>
void forEachUnit(const Tables<M, T>& tables, int depth,
                 const std::function<void(std::span<const uint32_t>)>& visit) {
  auto unit = [&visit](const PackingState<M, T>& state) {
    visit(std::span<const uint32_t>(state.chosen.data(), static_cast<size_t>(state.depth)));
  };
  PackingState<M, T> state = startState(tables);
  descend(tables, state, depth, unit, unit);
}

template <class M, class T>
SubtreeCount searchSubtree(const Tables<M, T>& tables, const WorkUnit& prefix,
                           const AssemblyHandler& handler, const LeaveCheck& leave) {
  PackingState<M, T> state = startState(tables);
  state.nodes.leave = &leave;
  for (const uint32_t p : prefix) {
    if (!placeChild(tables, state, p)) return {};
  }
  int64_t found = 0;
  auto report = [&](const PackingState<M, T>& s) {
    const std::span<const uint32_t> placements(s.chosen.data(), static_cast<size_t>(s.depth));
    found += assemblyWeight(tables, placements);
    handler(placements);
  };
  auto never = [](const PackingState<M, T>&) {};
  try {
    descend(tables, state, kMaxCopies + 1, report, never);
  } catch (const LeaveSearch&) {
  }
  return {found, state.nodes.count};
}

template <class M, class T>
int64_t assemblyWeight(const Tables<M, T>& tables, std::span<const uint32_t> placements) {
  int64_t weight = 1;
  for (const uint32_t p : placements) weight *= tables.plan.weight[p];
  return weight;
}

template <class M, class T>
WorkUnit pathTo(const Tables<M, T>& tables, std::span<const uint32_t> assembly) {
  const PackingProblem& problem = tables.problem;
  const Plan<M, T>& plan = tables.plan;
  PackingState<M, T> state = startState(tables);
  while (state.occupied != plan.all_cells) {
    const bool restricted = restrictedTypeLeft(tables, state);
    const M first_empty = cellBit<M>(lowestCell(plan.all_cells & ~state.occupied));
    auto next = [&](uint32_t p) {
      if (p >= plan.masks.size()) return false;
      return restricted ? problem.placement_type[p] == plan.restricted_type
                        : !isEmpty(plan.masks[p] & first_empty);
    };
    const auto p = std::find_if(assembly.begin(), assembly.end(), next);
    if (p == assembly.end() || !placeChild(tables, state, *p)) return {};
  }
  if (static_cast<size_t>(state.depth) != assembly.size()) return {};
  return WorkUnit(state.chosen.begin(), state.chosen.begin() + state.depth);
}

template <class M, class T>
double estimateNodes(const Tables<M, T>& tables, int probes) {
  auto children = [&tables](PackingState<M, T>& state, std::vector<uint32_t>& out) {
    if (state.occupied == tables.plan.all_cells) return;
    auto collect = [&out](uint32_t p) { out.push_back(p); };
    forEachChild(tables, state, collect);
  };
  auto step = [&tables](PackingState<M, T>& state, uint32_t p) { place(tables, state, p); };
  return estimateTreeNodes(probes, startState(tables), children, step);
}

#define KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(M, T)                                                   \
  template Tables<M, T> tablesOf(PackingProblem);                                                 \
  template std::vector<WorkUnit> splitSearch(const Tables<M, T>&, int);                           \
  template void forEachUnit(const Tables<M, T>&, int,                                             \
                            const std::function<void(std::span<const uint32_t>)>&);               \
  template SubtreeCount searchSubtree(const Tables<M, T>&, const WorkUnit&,                       \
                                      const AssemblyHandler&, const LeaveCheck&);                 \
  template int64_t assemblyWeight(const Tables<M, T>&, std::span<const uint32_t>);                \
  template WorkUnit pathTo(const Tables<M, T>&, std::span<const uint32_t>);                       \
  template double estimateNodes(const Tables<M, T>&, int);

KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(CellMask, uint64_t)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(CellMask, Mask256)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask256, uint64_t)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask256, Mask256)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask512, uint64_t)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask512, Mask256)
#undef KORVANDEL_FIRST_EMPTY_CELL_WIDTHS

}  // namespace korvandel::packing::first_empty_cell
