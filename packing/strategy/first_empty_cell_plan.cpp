// Rows by cell and type, the restricted type's orbits, neighbours and halos.
#include "packing/strategy/first_empty_cell_plan.h"

#include <map>
#include <utility>

#include "packing/target_symmetry.h"

namespace korvandel::packing::first_empty_cell {

namespace {

using MaskKey = std::pair<uint64_t, uint64_t>;

MaskKey keyOf(CellMask mask) { return {static_cast<uint64_t>(mask >> 64), static_cast<uint64_t>(mask)}; }

// The mask that a symmetry of the target turns a placement's mask into.
CellMask imageMask(const PackingProblem& problem, const TargetSymmetry& symmetry, CellMask mask) {
  CellMask image = 0;
  for (; mask != 0; mask &= mask - 1) {
    const int scan = problem.scan_of[lowestCell(mask)];
    image |= cellBit(problem.search_of[symmetry.image[scan]]);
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

Orbits orbitsOf(const PackingProblem& problem, const std::vector<TargetSymmetry>& rotations, int t) {
  std::map<MaskKey, uint32_t> placement_of;
  for (uint32_t p = 0; p < problem.masks.size(); ++p)
    if (problem.placement_type[p] == t) placement_of[keyOf(problem.masks[p])] = p;
  Orbits orbits;
  std::vector<bool> seen(problem.masks.size(), false);
  for (uint32_t p = 0; p < problem.masks.size(); ++p) {
    if (problem.placement_type[p] != t || seen[p]) continue;
    uint32_t size = 0;
    for (const TargetSymmetry& rotation : rotations) {
      const uint32_t q = placement_of.at(keyOf(imageMask(problem, rotation, problem.masks[p])));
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

// Restricts the single-copy type with the fewest orbits (the fewest placements left to try at the
// root), if the target has a rotation other than the identity.
void restrictOneType(const PackingProblem& problem, Plan& plan) {
  plan.weight.assign(problem.masks.size(), 1);
  const std::vector<TargetSymmetry> rotations = targetSymmetries(problem, false);
  if (rotations.size() < 2) return;
  Orbits best;
  for (int t = 0; t < static_cast<int>(problem.types.size()); ++t) {
    if (problem.types[t].copies != 1) continue;
    Orbits orbits = orbitsOf(problem, rotations, t);
    if (plan.restricted_type < 0 || orbits.representatives.size() < best.representatives.size()) {
      plan.restricted_type = t;
      best = std::move(orbits);
    }
  }
  if (plan.restricted_type < 0) return;
  for (size_t k = 0; k < best.representatives.size(); ++k) plan.weight[best.representatives[k]] = best.sizes[k];
  plan.restricted_placements = std::move(best.representatives);
}

void findNeighbours(const PackingProblem& problem, Plan& plan) {
  plan.neighbours.assign(static_cast<size_t>(problem.cell_count), 0);
  const Cell steps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int scan = 0; scan < problem.cell_count; ++scan) {
    const Cell& c = problem.cells[scan];
    for (const Cell& s : steps) {
      const int next = targetCellAt(problem, {c.x + s.x, c.y + s.y, c.z + s.z});
      if (next >= 0) plan.neighbours[problem.search_of[scan]] |= cellBit(problem.search_of[next]);
    }
  }
}

CellMask haloOf(const Plan& plan, CellMask placement) {
  CellMask halo = 0;
  for (CellMask m = placement; m != 0; m &= m - 1) halo |= plan.neighbours[lowestCell(m)];
  return halo & ~placement;
}

void buildRows(const PackingProblem& problem, Plan& plan) {
  const int types = plan.type_count;
  plan.row_start.assign(static_cast<size_t>(problem.cell_count) * types + 1, 0);
  for (int cell = 0; cell < problem.cell_count; ++cell) {
    for (int t = 0; t < types; ++t) {
      plan.row_start[static_cast<size_t>(cell) * types + t] = static_cast<uint32_t>(plan.row_mask.size());
      if (t == plan.restricted_type) continue;
      for (uint32_t p = problem.first_placement[cell]; p < problem.first_placement[cell + 1]; ++p) {
        if (problem.placement_type[p] != t) continue;
        plan.row_mask.push_back(problem.masks[p]);
        plan.row_halo.push_back(haloOf(plan, problem.masks[p]));
        plan.row_placement.push_back(p);
      }
    }
  }
  plan.row_start.back() = static_cast<uint32_t>(plan.row_mask.size());
  for (const uint32_t p : plan.restricted_placements) plan.restricted_halo.push_back(haloOf(plan, problem.masks[p]));
}

}  // namespace

Plan buildPlan(const PackingProblem& problem) {
  Plan plan;
  plan.type_count = static_cast<int>(problem.types.size());
  for (int t = 0; t < plan.type_count; ++t)
    if (problem.types[t].orientations.front().size() == 1) plan.unit_types |= uint64_t{1} << t;
  restrictOneType(problem, plan);
  findNeighbours(problem, plan);
  buildRows(problem, plan);
  return plan;
}

}  // namespace korvandel::packing::first_empty_cell
