// Rows by cell and type, the restricted type's orbits, neighbours and halos.
#include "packing/strategy/first_empty_cell_plan.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "packing/target_symmetry.h"

namespace korvandel::packing::first_empty_cell {

namespace {

// A mask as an ordered key.
inline std::pair<uint64_t, uint64_t> keyOf(CellMask mask) {
  return {static_cast<uint64_t>(mask >> 64), static_cast<uint64_t>(mask)};
}
template <int W>
const std::array<uint64_t, W>& keyOf(const WideMask<W>& mask) {
  return mask.words;
}
template <class M>
using MaskKey = std::decay_t<decltype(keyOf(std::declval<M>()))>;

// The mask that a symmetry of the target turns a placement's cells into.
template <class M>
M imageMask(const PackingProblem& problem, const TargetSymmetry& symmetry, uint32_t p) {
  M image{};
  for (const uint16_t cell : problem.cellsOf(p)) {
    image |= cellBit<M>(problem.search_of[symmetry.image[problem.scan_of[cell]]]);
  }
  return image;
}

// The placements of type t, one of each orbit under the rotations (its first member in placement
// order), with the orbit's size as their weight. A rotation maps the target onto itself and
// turns a placement of a type into another placement of that type, so every image is one.
struct Orbits {
  std::vector<uint32_t> representatives;
  std::vector<uint32_t> sizes;
};

template <class M>
Orbits orbitsOf(const PackingProblem& problem, const std::vector<M>& masks,
                const std::vector<TargetSymmetry>& rotations, int t) {
  const auto placements = static_cast<uint32_t>(problem.placementCount());
  std::map<MaskKey<M>, uint32_t> placement_of;
  for (uint32_t p = 0; p < placements; ++p)
    if (problem.placement_type[p] == t) placement_of[keyOf(masks[p])] = p;
  Orbits orbits;
  std::vector<bool> seen(placements, false);
  for (uint32_t p = 0; p < placements; ++p) {
    if (problem.placement_type[p] != t || seen[p]) continue;
    uint32_t size = 0;
    for (const TargetSymmetry& rotation : rotations) {
      const uint32_t q = placement_of.at(keyOf(imageMask<M>(problem, rotation, p)));
      if (!seen[q]) {
        seen[q] = true;
        ++size;
      }
    }
    orbits.representatives.push_back(p);
    orbits.sizes.push_back(size);
  }
  return orbits;
}

// Restricts the single-copy type that every assembly uses with the fewest orbits (the fewest
// placements left to try at the root), if the target has a rotation other than the identity.
// The rotations keep the cells' kinds, so each maps an assembly onto an assembly.
template <class M, class T>
void restrictOneType(const PackingProblem& problem, Plan<M, T>& plan) {
  plan.weight.assign(problem.placementCount(), 1);
  const std::vector<TargetSymmetry> rotations = targetSymmetries(problem, false);
  if (rotations.size() < 2) return;
  Orbits best;
  for (int t = 0; t < static_cast<int>(problem.types.size()); ++t) {
    if (problem.types[t].copies != 1 || problem.types[t].min_copies != 1) continue;
    if (problem.types[t].layouts_share_cells) continue;  // its placements are more than cell sets
    Orbits orbits = orbitsOf(problem, plan.masks, rotations, t);
    if (plan.restricted_type < 0 || orbits.representatives.size() < best.representatives.size()) {
      plan.restricted_type = t;
      best = std::move(orbits);
    }
  }
  if (plan.restricted_type < 0) return;
  for (size_t k = 0; k < best.representatives.size(); ++k) plan.weight[best.representatives[k]] = best.sizes[k];
  plan.restricted_placements = std::move(best.representatives);
}

template <class M, class T>
void findNeighbours(const PackingProblem& problem, Plan<M, T>& plan) {
  plan.neighbours.assign(static_cast<size_t>(problem.cell_count), M{});
  const Cell steps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int scan = 0; scan < problem.cell_count; ++scan) {
    const Cell& c = problem.cells[scan];
    for (const Cell& s : steps) {
      const int next = targetCellAt(problem, {c.x + s.x, c.y + s.y, c.z + s.z});
      if (next >= 0) plan.neighbours[problem.search_of[scan]] |= cellBit<M>(problem.search_of[next]);
    }
  }
}

template <class M, class T>
M haloOf(const PackingProblem& problem, const Plan<M, T>& plan, uint32_t p) {
  M halo{};
  for (const uint16_t cell : problem.cellsOf(p)) halo |= plan.neighbours[cell];
  return halo & ~plan.masks[p];
}

template <class M, class T>
void buildRows(const PackingProblem& problem, Plan<M, T>& plan) {
  const int types = plan.type_count;
  plan.row_start.assign(static_cast<size_t>(problem.cell_count) * types + 1, 0);
  for (int cell = 0; cell < problem.cell_count; ++cell) {
    for (int t = 0; t < types; ++t) {
      plan.row_start[static_cast<size_t>(cell) * types + t] = static_cast<uint32_t>(plan.row_mask.size());
      if (t == plan.restricted_type) continue;
      for (uint32_t p = problem.first_placement[cell]; p < problem.first_placement[cell + 1]; ++p) {
        if (problem.placement_type[p] != t) continue;
        plan.row_mask.push_back(plan.masks[p]);
        plan.row_halo.push_back(haloOf(problem, plan, p));
        plan.row_placement.push_back(p);
      }
    }
  }
  plan.row_start.back() = static_cast<uint32_t>(plan.row_mask.size());
  for (const uint32_t p : plan.restricted_placements) plan.restricted_halo.push_back(haloOf(problem, plan, p));
}

// A copy takes a cube at least, so no more copies of a type fit than the target's cells over its
// cubes.
template <class M, class T>
void describeOpenProblem(const PackingProblem& problem, Plan<M, T>& plan) {
  plan.open = problem.isOpen();
  for (int scan = 0; scan < problem.cell_count; ++scan) {
    const M bit = cellBit<M>(problem.search_of[scan]);
    if (problem.cell_kind[scan] == puzzle::kMayStayEmpty) {
      plan.may_stay_empty |= bit;
    } else {
      plan.must_fill |= bit;
    }
  }
  for (const PieceType& type : problem.types) {
    const auto cubes = static_cast<int>(type.orientations.front().size());
    plan.type_cubes.push_back(cubes);
    plan.type_min.push_back(type.min_copies);
    plan.type_most.push_back(std::min(type.copies, problem.cell_count / cubes));
  }
}

}  // namespace

template <class M, class T>
Plan<M, T> buildPlan(const PackingProblem& problem) {
  Plan<M, T> plan;
  plan.type_count = static_cast<int>(problem.types.size());
  plan.all_cells = firstCells<M>(problem.cell_count);
  for (uint32_t p = 0; p < problem.placementCount(); ++p) plan.masks.push_back(placementMask<M>(problem, p));
  for (int t = 0; t < plan.type_count; ++t)
    if (problem.types[t].orientations.front().size() == 1) plan.unit_types |= cellBit<T>(t);
  restrictOneType(problem, plan);
  findNeighbours(problem, plan);
  buildRows(problem, plan);
  describeOpenProblem(problem, plan);
  return plan;
}

template Plan<CellMask, uint64_t> buildPlan(const PackingProblem&);
template Plan<CellMask, Mask256> buildPlan(const PackingProblem&);
template Plan<Mask256, uint64_t> buildPlan(const PackingProblem&);
template Plan<Mask256, Mask256> buildPlan(const PackingProblem&);
template Plan<Mask512, uint64_t> buildPlan(const PackingProblem&);
template Plan<Mask512, Mask256> buildPlan(const PackingProblem&);

}  // namespace korvandel::packing::first_empty_cell
