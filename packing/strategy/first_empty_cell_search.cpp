// The search loop, shared by the work-unit split, the size estimate and the search proper. Every
// function reads the problem and the plan through one Tables object, as one base address.
#include "packing/strategy/first_empty_cell_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <type_traits>
#include <utility>

#include "packing/strategy/estimate.h"
#include "packing/strategy/node_counter.h"

namespace korvandel::packing::first_empty_cell {

namespace {

// The copies of a type that fit in a target of up to kMaskCells<M> cells: no more than its cells,
// each copy taking one at least; so up to 128 cells a byte counts a type's copies.
template <class M>
inline constexpr size_t kMostCopies = std::min<size_t>(kMaxCopies, kMaskCells<M>);
template <class M>
using CopyCount = std::conditional_t<kMostCopies<M> <= 255, uint8_t, uint16_t>;

// The state of one search (one per thread): what is covered (or, in an open problem, decided
// empty), the copies left of each type, and the steps taken so far. An open problem's search
// (kOpen) keeps the cubes that the copies still needed take and those that the copies left could
// take, so that it leaves a node whose undecided cells cannot hold the one or need more than the
// other.
template <class M, class T>
struct PackingState {
  M occupied;
  int depth;
  T types_left;                                          // bit t: type t has a copy left
  std::array<CopyCount<M>, kMaxCopies> remaining;        // indexed by type
  std::array<uint32_t, kMaskCells<M>> chosen;            // chosen[0 .. depth-1]
  NodeCounter nodes;                                     // visited by descend
  int missing_cubes;                                     // kOpen: of the copies below min
  int allowed_cubes;                                     // kOpen: of the copies left
};

template <class M, class T>
PackingState<M, T> startState(const Tables<M, T>& tables) {
  PackingState<M, T> state{};
  const Plan<M, T>& plan = tables.plan;
  for (size_t t = 0; t < tables.problem.types.size(); ++t) {
    state.remaining[t] = static_cast<CopyCount<M>>(plan.type_most[t]);
    if (plan.type_most[t] > 0) state.types_left |= cellBit<T>(static_cast<int>(t));
    state.missing_cubes += plan.type_min[t] * plan.type_cubes[t];
    state.allowed_cubes += plan.type_most[t] * plan.type_cubes[t];
  }
  return state;
}

// The copies of type t placed so far.
template <class M, class T>
int usedCopies(const Tables<M, T>& tables, const PackingState<M, T>& state, int t) {
  return tables.plan.type_most[t] - state.remaining[t];
}

template <bool kOpen, class M, class T>
void place(const Tables<M, T>& tables, PackingState<M, T>& state, uint32_t placement) {
  if constexpr (kOpen) {
    if (tables.problem.isEmptyStep(placement)) {
      state.occupied |= cellBit<M>(tables.problem.cellOfEmptyStep(placement));
      state.chosen[state.depth++] = placement;
      return;
    }
    const int t = tables.problem.placement_type[placement];
    const int cubes = tables.plan.type_cubes[t];
    if (usedCopies(tables, state, t) < tables.plan.type_min[t]) state.missing_cubes -= cubes;
    state.allowed_cubes -= cubes;
  }
  const int t = tables.problem.placement_type[placement];
  if (--state.remaining[t] == 0) state.types_left &= ~cellBit<T>(t);
  state.occupied |= tables.plan.masks[placement];
  state.chosen[state.depth++] = placement;
}

template <bool kOpen, class M, class T>
void lift(const Tables<M, T>& tables, PackingState<M, T>& state, uint32_t placement) {
  --state.depth;
  if constexpr (kOpen) {
    if (tables.problem.isEmptyStep(placement)) {
      state.occupied ^= cellBit<M>(tables.problem.cellOfEmptyStep(placement));
      return;
    }
  }
  state.occupied ^= tables.plan.masks[placement];
  const int t = tables.problem.placement_type[placement];
  ++state.remaining[t];
  state.types_left |= cellBit<T>(t);
  if constexpr (kOpen) {
    const int cubes = tables.plan.type_cubes[t];
    if (usedCopies(tables, state, t) < tables.plan.type_min[t]) state.missing_cubes += cubes;
    state.allowed_cubes += cubes;
  }
}

template <class M, class T>
bool restrictedTypeLeft(const Tables<M, T>& tables, const PackingState<M, T>& state) {
  const int t = tables.plan.restricted_type;
  return t >= 0 && state.remaining[t] != 0;
}

// Returns true when the step just taken (halo: the cells next to it) leaves an undecided cell
// with no undecided neighbour while no single cube is left to fill it; in an open problem only a
// cell that must be filled counts, since one that may stay empty can be left so.
template <bool kOpen, class M, class T>
bool isolatesACell(const Tables<M, T>& tables, const PackingState<M, T>& state, M halo) {
  if (!isEmpty(state.types_left & tables.plan.unit_types)) return false;
  const M empty = tables.plan.all_cells & ~state.occupied;
  M border = halo & empty;
  if constexpr (kOpen) border &= tables.plan.must_fill;
  for (; !isEmpty(border); border = withoutLowest(border)) {
    if (isEmpty(tables.plan.neighbours[lowestCell(border)] & empty)) return true;
  }
  return false;
}

// True when the undecided cells of an open problem's state can hold the cubes that the copies
// still needed take, and the copies left can cover its undecided cells that must be filled.
template <class M, class T>
bool volumeFits(const Tables<M, T>& tables, const PackingState<M, T>& state) {
  const M undecided = tables.plan.all_cells & ~state.occupied;
  return state.missing_cubes <= cellCount(undecided) &&
         state.allowed_cubes >= cellCount(undecided & tables.plan.must_fill);
}

// Calls visit(step) for every child of state, taken: the restricted type's placements while it
// is left, else the placements of the first empty cell, type by type, and in an open problem,
// when that cell may stay empty, its empty step last; each one that fits and isolates no cell.
template <bool kOpen, class M, class T, class Visit>
void forEachChild(const Tables<M, T>& tables, PackingState<M, T>& state, Visit& visit) {
  const Plan<M, T>& plan = tables.plan;
  if (restrictedTypeLeft(tables, state)) {
    for (size_t k = 0; k < plan.restricted_placements.size(); ++k) {
      const uint32_t p = plan.restricted_placements[k];
      if (!isEmpty(plan.masks[p] & state.occupied)) continue;
      place<kOpen>(tables, state, p);
      if (!isolatesACell<kOpen>(tables, state, plan.restricted_halo[k])) visit(p);
      lift<kOpen>(tables, state, p);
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
      place<kOpen>(tables, state, p);
      if (!isolatesACell<kOpen>(tables, state, plan.row_halo[e])) visit(p);
      lift<kOpen>(tables, state, p);
    }
  }
  if constexpr (kOpen) {
    if (isEmpty(plan.may_stay_empty & cellBit<M>(cell))) return;
    const uint32_t step = tables.problem.emptyStep(cell);
    place<kOpen>(tables, state, step);
    if (!isolatesACell<kOpen>(tables, state, plan.neighbours[cell])) visit(step);
    lift<kOpen>(tables, state, step);
  }
}

// Walks the tree below state. At a full target it calls atAssembly; at `limit` steps it calls
// atLimit instead of going deeper. In an open problem a node whose volume cannot fit is a leaf,
// and so is a full target without every type's fewest copies.
template <bool kOpen, class M, class T, class AtAssembly, class AtLimit>
void descend(const Tables<M, T>& tables, PackingState<M, T>& state, int limit,
             AtAssembly& atAssembly, AtLimit& atLimit) {
  state.nodes.visit();
  if constexpr (kOpen) {
    if (!volumeFits(tables, state)) return;
  }
  if (state.occupied == tables.plan.all_cells) {
    atAssembly(state);
    return;
  }
  if (state.depth == limit) {
    atLimit(state);
    return;
  }
  auto deeper = [&](uint32_t) { descend<kOpen>(tables, state, limit, atAssembly, atLimit); };
  forEachChild<kOpen>(tables, state, deeper);
}

// Returns true when p is a child of state, one that forEachChild visits, and takes it. It looks
// p up where forEachChild would meet it rather than visiting every child: a path to an assembly
// is followed step by step for each assembly a merge checks.
template <bool kOpen, class M, class T>
bool placeChild(const Tables<M, T>& tables, PackingState<M, T>& state, uint32_t p) {
  const PackingProblem& problem = tables.problem;
  const Plan<M, T>& plan = tables.plan;
  if (state.occupied == plan.all_cells) return false;
  if constexpr (kOpen) {
    if (problem.isEmptyStep(p)) {
      const int cell = lowestCell(plan.all_cells & ~state.occupied);
      if (restrictedTypeLeft(tables, state) || p != problem.emptyStep(cell) ||
          isEmpty(plan.may_stay_empty & cellBit<M>(cell))) {
        return false;
      }
      place<kOpen>(tables, state, p);
      if (!isolatesACell<kOpen>(tables, state, plan.neighbours[cell])) return true;
      lift<kOpen>(tables, state, p);
      return false;
    }
  }
  if (p >= plan.masks.size() || !isEmpty(plan.masks[p] & state.occupied)) return false;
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
  place<kOpen>(tables, state, p);
  if (!isolatesACell<kOpen>(tables, state, halo)) return true;
  lift<kOpen>(tables, state, p);
  return false;
}

template <bool kOpen, class M, class T>
void walkUnits(const Tables<M, T>& tables, int depth,
               const std::function<void(std::span<const uint32_t>)>& visit) {
  auto unit = [&visit](const PackingState<M, T>& state) {
    visit(std::span<const uint32_t>(state.chosen.data(), static_cast<size_t>(state.depth)));
  };
  PackingState<M, T> state = startState(tables);
  descend<kOpen>(tables, state, depth, unit, unit);
}

template <bool kOpen, class M, class T>
SubtreeCount searchFrom(const Tables<M, T>& tables, const WorkUnit& prefix,
                        const AssemblyHandler& handler, const LeaveCheck& leave) {
  PackingState<M, T> state = startState(tables);
  state.nodes.leave = &leave;
  for (const uint32_t p : prefix) {
    if (!placeChild<kOpen>(tables, state, p)) return {};
  }
  int64_t found = 0;
  std::vector<uint32_t> placed;  // kOpen: the steps without the empty ones
  auto report = [&](const PackingState<M, T>& s) {
    std::span<const uint32_t> placements(s.chosen.data(), static_cast<size_t>(s.depth));
    if constexpr (kOpen) {
      placed.clear();
      for (const uint32_t p : placements) {
        if (!tables.problem.isEmptyStep(p)) placed.push_back(p);
      }
      placements = placed;
    }
    found += assemblyWeight(tables, placements);
    handler(placements);
  };
  auto never = [](const PackingState<M, T>&) {};
  try {
    descend<kOpen>(tables, state, INT_MAX, report, never);
  } catch (const LeaveSearch&) {
  }
  return {found, state.nodes.count};
}

template <bool kOpen, class M, class T>
WorkUnit pathFor(const Tables<M, T>& tables, std::span<const uint32_t> assembly) {
  const PackingProblem& problem = tables.problem;
  const Plan<M, T>& plan = tables.plan;
  PackingState<M, T> state = startState(tables);
  size_t empty_steps = 0;
  while (state.occupied != plan.all_cells) {
    const bool restricted = restrictedTypeLeft(tables, state);
    const int cell = lowestCell(plan.all_cells & ~state.occupied);
    const M first_empty = cellBit<M>(cell);
    auto next = [&](uint32_t p) {
      if (p >= plan.masks.size()) return false;
      return restricted ? problem.placement_type[p] == plan.restricted_type
                        : !isEmpty(plan.masks[p] & first_empty);
    };
    const auto p = std::find_if(assembly.begin(), assembly.end(), next);
    uint32_t step = p == assembly.end() ? problem.emptyStep(cell) : *p;
    if (!kOpen && p == assembly.end()) return {};
    if (problem.isEmptyStep(step)) ++empty_steps;
    if (!placeChild<kOpen>(tables, state, step)) return {};
  }
  if (static_cast<size_t>(state.depth) - empty_steps != assembly.size()) return {};
  if constexpr (kOpen) {
    if (!volumeFits(tables, state)) return {};
  }
  return WorkUnit(state.chosen.begin(), state.chosen.begin() + state.depth);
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
  forEachUnit(tables, depth, [&units](std::span<const uint32_t> unit) {
    units.emplace_back(unit.begin(), unit.end());
  });
  return units;
}

template <class M, class T>
void forEachUnit(const Tables<M, T>& tables, int depth,
                 const std::function<void(std::span<const uint32_t>)>& visit) {
  if (tables.plan.open) return walkUnits<true>(tables, depth, visit);
  walkUnits<false>(tables, depth, visit);
}

template <class M, class T>
SubtreeCount searchSubtree(const Tables<M, T>& tables, const WorkUnit& prefix,
                           const AssemblyHandler& handler, const LeaveCheck& leave) {
  if (tables.plan.open) return searchFrom<true>(tables, prefix, handler, leave);
  return searchFrom<false>(tables, prefix, handler, leave);
}

template <class M, class T>
int64_t assemblyWeight(const Tables<M, T>& tables, std::span<const uint32_t> placements) {
  int64_t weight = 1;
  for (const uint32_t p : placements) weight *= tables.plan.weight[p];
  return weight;
}

template <class M, class T>
WorkUnit pathTo(const Tables<M, T>& tables, std::span<const uint32_t> assembly) {
  if (tables.plan.open) return pathFor<true>(tables, assembly);
  return pathFor<false>(tables, assembly);
}

template <bool kOpen, class M, class T>
double estimateFor(const Tables<M, T>& tables, int probes) {
  auto children = [&tables](PackingState<M, T>& state, std::vector<uint32_t>& out) {
    if (state.occupied == tables.plan.all_cells) return;
    if constexpr (kOpen) {
      if (!volumeFits(tables, state)) return;
    }
    auto collect = [&out](uint32_t p) { out.push_back(p); };
    forEachChild<kOpen>(tables, state, collect);
  };
  auto step = [&tables](PackingState<M, T>& state, uint32_t p) { place<kOpen>(tables, state, p); };
  return estimateTreeNodes(probes, startState(tables), children, step);
}

template <class M, class T>
double estimateNodes(const Tables<M, T>& tables, int probes) {
  if (tables.plan.open) return estimateFor<true>(tables, probes);
  return estimateFor<false>(tables, probes);
}

#define KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(M, T)                                     \
  template Tables<M, T> tablesOf(PackingProblem);                                   \
  template std::vector<WorkUnit> splitSearch(const Tables<M, T>&, int);             \
  template void forEachUnit(const Tables<M, T>&, int,                               \
                            const std::function<void(std::span<const uint32_t>)>&); \
  template SubtreeCount searchSubtree(const Tables<M, T>&, const WorkUnit&,         \
                                      const AssemblyHandler&, const LeaveCheck&);   \
  template int64_t assemblyWeight(const Tables<M, T>&, std::span<const uint32_t>);  \
  template WorkUnit pathTo(const Tables<M, T>&, std::span<const uint32_t>);         \
  template double estimateNodes(const Tables<M, T>&, int);

KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(CellMask, uint64_t)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(CellMask, Mask256)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask256, uint64_t)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask256, Mask256)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask512, uint64_t)
KORVANDEL_FIRST_EMPTY_CELL_WIDTHS(Mask512, Mask256)
#undef KORVANDEL_FIRST_EMPTY_CELL_WIDTHS

}  // namespace korvandel::packing::first_empty_cell
