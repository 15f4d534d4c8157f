// Options by type, their cells, the cells' option sets and the restricted type's orbits.
#include "packing/strategy/fewest_options_plan.h"

#include <algorithm>
#include <map>
#include <utility>

#include "packing/target_symmetry.h"

namespace korvandel::packing::fewest_options {

namespace {

using Cells = std::vector<uint16_t>;  // ascending, search order

// The cells of every placement of the problem.
std::vector<Cells> placementCells(const PackingProblem& problem) {
  std::vector<Cells> cells(problem.placementCount());
  for (uint32_t p = 0; p < cells.size(); ++p) {
    const std::span<const uint16_t> of = problem.cellsOf(p);
    cells[p].assign(of.begin(), of.end());
  }
  return cells;
}

template <class M>
M maskOf(const Cells& cells) {
  M mask{};
  for (const uint16_t c : cells) mask |= cellBit<M>(c);
  return mask;
}

// The placements of type t, one of each orbit under the rotations (its first member in placement
// order), with the orbit's size. A rotation maps the target onto itself and turns a placement of a
// type into another placement of that type.
struct Orbits {
  std::vector<uint32_t> representatives;
  std::vector<uint32_t> sizes;
};

Orbits orbitsOf(const PackingProblem& problem, const std::vector<Cells>& cells,
                const std::vector<TargetSymmetry>& rotations, int t) {
  std::map<Cells, uint32_t> placement_of;
  for (uint32_t p = 0; p < cells.size(); ++p)
    if (problem.placement_type[p] == t) placement_of[cells[p]] = p;
  Orbits orbits;
  std::vector<bool> seen(cells.size(), false);
  for (uint32_t p = 0; p < cells.size(); ++p) {
    if (problem.placement_type[p] != t || seen[p]) continue;
    uint32_t size = 0;
    for (const TargetSymmetry& rotation : rotations) {
      Cells image;
      for (const uint16_t c : cells[p]) {
        image.push_back(problem.search_of[rotation.image[problem.scan_of[c]]]);
      }
      std::sort(image.begin(), image.end());
      const uint32_t q = placement_of.at(image);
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

// The single-copy type other than `except`, its orientations of distinct cells, with the fewest
// orbits under the rotations, the first on a tie, or -1; its orbits in *best.
int fewestOrbitsType(const PackingProblem& problem, const std::vector<Cells>& cells,
                     const std::vector<TargetSymmetry>& rotations, int except, Orbits* best) {
  int chosen = -1;
  for (int t = 0; t < static_cast<int>(problem.types.size()); ++t) {
    // A type with two placements of the same cells has no orbits of cell sets.
    if (problem.types[t].copies != 1 || t == except || problem.types[t].layouts_share_cells)
      continue;
    Orbits orbits = orbitsOf(problem, cells, rotations, t);
    if (chosen < 0 || orbits.representatives.size() < best->representatives.size()) {
      chosen = t;
      *best = std::move(orbits);
    }
  }
  return chosen;
}

// The rotations that map placement p onto itself.
std::vector<TargetSymmetry> stabiliserOf(const PackingProblem& problem, const Cells& cells,
                                         const std::vector<TargetSymmetry>& rotations) {
  std::vector<TargetSymmetry> stabiliser;
  for (const TargetSymmetry& rotation : rotations) {
    Cells image;
    for (const uint16_t c : cells)
      image.push_back(problem.search_of[rotation.image[problem.scan_of[c]]]);
    std::sort(image.begin(), image.end());
    if (image == cells) stabiliser.push_back(rotation);
  }
  return stabiliser;
}

// Below each restricted placement that some rotations map onto itself, another single-copy type
// keeps one placement of each orbit under those rotations.
std::vector<SecondRestriction> restrictSecondTypes(const PackingProblem& problem,
                                                   const std::vector<Cells>& cells,
                                                   const std::vector<TargetSymmetry>& rotations,
                                                   int restricted_type,
                                                   const std::vector<uint32_t>& representatives) {
  std::vector<SecondRestriction> second;
  for (const uint32_t r : representatives) {
    const std::vector<TargetSymmetry> stabiliser = stabiliserOf(problem, cells[r], rotations);
    if (stabiliser.size() < 2) continue;
    Orbits orbits;
    const int type = fewestOrbitsType(problem, cells, stabiliser, restricted_type, &orbits);
    if (type < 0) continue;
    SecondRestriction restriction{r, type, std::vector<uint32_t>(cells.size(), 0)};
    for (size_t k = 0; k < orbits.representatives.size(); ++k)
      restriction.weight[orbits.representatives[k]] = orbits.sizes[k];
    second.push_back(std::move(restriction));
  }
  return second;
}

// Restricts the single-copy type with the fewest orbits, the first on a tie, if the target has a
// rotation other than the identity. Returns the placements of that type that are options.
std::vector<bool> restrictOneType(const PackingProblem& problem, const std::vector<Cells>& cells,
                                  int* restricted_type, std::vector<uint32_t>* weight,
                                  std::vector<SecondRestriction>* second) {
  weight->assign(cells.size(), 1);
  std::vector<bool> kept(cells.size(), true);
  const std::vector<TargetSymmetry> rotations = targetSymmetries(problem, false);
  if (rotations.size() < 2) return kept;
  Orbits best;
  *restricted_type = fewestOrbitsType(problem, cells, rotations, -1, &best);
  if (*restricted_type < 0) return kept;
  for (size_t p = 0; p < cells.size(); ++p)
    if (problem.placement_type[p] == *restricted_type) kept[p] = false;
  for (size_t k = 0; k < best.representatives.size(); ++k) {
    kept[best.representatives[k]] = true;
    (*weight)[best.representatives[k]] = best.sizes[k];
  }
  *second = restrictSecondTypes(problem, cells, rotations, *restricted_type, best.representatives);
  return kept;
}

// The options each option of a second restriction rules out: the restricted placement those of
// its second type that are not kept, and each of those the restricted placements that do not keep
// it.
template <class M>
void addSecondKills(Plan<M>* plan) {
  const auto options = static_cast<uint32_t>(plan->placement.size());
  plan->extra_of.assign(options, -1);
  auto killOf = [plan](uint32_t q) {
    if (plan->extra_of[q] < 0) {
      plan->extra_of[q] = static_cast<int32_t>(plan->extra_kill.size() / plan->words);
      plan->extra_kill.resize(plan->extra_kill.size() + plan->words, 0);
    }
    return &plan->extra_kill[static_cast<size_t>(plan->extra_of[q]) * plan->words];
  };
  for (const SecondRestriction& restriction : plan->second) {
    const uint32_t r = plan->option_of[restriction.placement];
    for (uint32_t s = plan->type_start[restriction.type];
         s < plan->type_start[restriction.type + 1]; ++s) {
      if (restriction.weight[plan->placement[s]] != 0) continue;
      killOf(r)[s / 64] |= uint64_t{1} << (s % 64);
      killOf(s)[r / 64] |= uint64_t{1} << (r % 64);
    }
  }
}

}  // namespace

template <class M>
Plan<M> buildPlan(const PackingProblem& problem) {
  Plan<M> plan;
  plan.cell_count = problem.cell_count;
  plan.type_count = static_cast<int>(problem.types.size());
  for (int c = 0; c < plan.cell_count; ++c) plan.all_cells |= cellBit<M>(c);
  const std::vector<Cells> cells = placementCells(problem);
  const std::vector<bool> kept =
      restrictOneType(problem, cells, &plan.restricted_type, &plan.weight, &plan.second);
  plan.option_of.assign(cells.size(), kNoOption);
  for (const Cells& c : cells) plan.cells_per_option = std::max(plan.cells_per_option, static_cast<int>(c.size()));
  for (int t = 0; t < plan.type_count; ++t) {
    plan.copies.push_back(problem.types[t].copies);
    plan.type_start.push_back(static_cast<uint32_t>(plan.placement.size()));
    for (uint32_t p = 0; p < cells.size(); ++p) {
      if (problem.placement_type[p] != t || !kept[p]) continue;
      plan.option_of[p] = static_cast<uint32_t>(plan.placement.size());
      plan.placement.push_back(p);
      plan.type_of.push_back(static_cast<uint16_t>(t));
      plan.mask.push_back(maskOf<M>(cells[p]));
      plan.cells.insert(plan.cells.end(), cells[p].begin(), cells[p].end());
      plan.cells.resize(plan.cells.size() + plan.cells_per_option - cells[p].size(),
                        static_cast<uint16_t>(plan.cell_count));
    }
  }
  const auto options = static_cast<uint32_t>(plan.placement.size());
  plan.type_start.push_back(options);
  plan.words = static_cast<int>((options + 63) / 64);
  plan.cover.assign(static_cast<size_t>(plan.cell_count + 1) * plan.words, 0);
  plan.cover_count.assign(static_cast<size_t>(plan.cell_count), 0);
  for (uint32_t q = 0; q < options; ++q) {
    for (const uint16_t c : cells[plan.placement[q]]) {
      plan.cover[static_cast<size_t>(c) * plan.words + q / 64] |= uint64_t{1} << (q % 64);
      ++plan.cover_count[c];
    }
  }
  addSecondKills(&plan);
  for (int w = 0; w < plan.words; ++w) {
    const int first = plan.type_of[static_cast<size_t>(w) * 64];
    const int last = plan.type_of[std::min<size_t>(static_cast<size_t>(w) * 64 + 63, options - 1)];
    plan.word_type.push_back(first == last ? first : -1);
  }
  return plan;
}

template Plan<CellMask> buildPlan<CellMask>(const PackingProblem& problem);
template Plan<Mask256> buildPlan<Mask256>(const PackingProblem& problem);
template Plan<Mask512> buildPlan<Mask512>(const PackingProblem& problem);

}  // namespace korvandel::packing::fewest_options
