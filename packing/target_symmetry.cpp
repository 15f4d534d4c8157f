// The target's symmetry group, from the rotations of geometry/rotations.
#include "packing/target_symmetry.h"

#include <algorithm>
#include <optional>

#include "geometry/rotations.h"

namespace korvandel::packing {

namespace {

// The permutation of target cells that map() followed by a move back into the box gives, or
// nothing when the image is not the target.
template <class Map>
std::optional<std::vector<uint16_t>> cellPermutation(const PackingProblem& problem, Map map) {
  std::vector<Cell> images;
  Cell low{0, 0, 0};
  for (size_t i = 0; i < problem.cells.size(); ++i) {
    const Cell c = map(problem.cells[i]);
    // The first image sets low by itself, since the images can lie wholly on either side of the
    // origin. Cells at x 0 to 2 turned to 0 to -2 give low.x -2, and subtracting it puts them at 2
    // to 0.
    low = i == 0 ? c : Cell{std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
    images.push_back(c);
  }
  std::vector<uint16_t> permutation;
  for (const Cell& c : images) {
    const int cell = targetCellAt(problem, {c.x - low.x, c.y - low.y, c.z - low.z});
    // Distinct cells have distinct images, so once every image is a target cell the result is a
    // permutation, without a check that each cell is reached.
    if (cell < 0) return std::nullopt;
    permutation.push_back(static_cast<uint16_t>(cell));
  }
  for (size_t i = 0; i < permutation.size(); ++i) {
    if (problem.cell_kind[permutation[i]] != problem.cell_kind[i]) return std::nullopt;
    if (!problem.cell_colour.empty() &&
        problem.cell_colour[permutation[i]] != problem.cell_colour[i])
      return std::nullopt;
  }
  return permutation;
}

// Several rotations can move the cells alike: on a straight bar of three cells all 24 give either
// the identity or the reversal. A rotation and a reflection with the same image stay separate,
// because a reflection also changes the types.
void addIfNew(std::vector<TargetSymmetry>& group, std::optional<std::vector<uint16_t>> permutation,
              bool reflected) {
  if (!permutation) return;
  for (const TargetSymmetry& s : group) {
    if (s.reflected == reflected && s.image == *permutation) return;
  }
  group.push_back({std::move(*permutation), reflected});
}

}  // namespace

bool reflectionsRelate(const PackingProblem& problem) {
  return std::all_of(problem.types.begin(), problem.types.end(), [&problem](const PieceType& t) {
    return t.mirror_type >= 0 && problem.types[t.mirror_type].copies == t.copies;
  });
}

std::vector<TargetSymmetry> targetSymmetries(const PackingProblem& problem, bool with_reflections) {
  std::vector<TargetSymmetry> group;
  for (const geometry::Rotation& r : geometry::allRotations()) {
    addIfNew(group, cellPermutation(problem, [&r](const Cell& c) { return geometry::rotated(r, c); }), false);
  }
  if (!with_reflections || (!problem.copy_ranges && !reflectionsRelate(problem))) return group;
  // One reflection followed by each of the 24 rotations gives every reflection of the cube.
  for (const geometry::Rotation& r : geometry::allRotations()) {
    auto reflect = [&r](const Cell& c) { return geometry::rotated(r, geometry::reflected(c)); };
    addIfNew(group, cellPermutation(problem, reflect), true);
  }
  return group;
}

bool reflectionsApply(const PackingProblem& problem, std::span<const uint32_t> placements) {
  if (!problem.copy_ranges) return true;
  std::vector<int> used(problem.types.size(), 0), mirrored(problem.types.size(), 0);
  for (const uint32_t p : placements) ++used[problem.placement_type[p]];
  for (size_t t = 0; t < used.size(); ++t) {
    if (used[t] == 0) continue;
    const int m = problem.types[t].mirror_type;
    // Two used types that share a mirror type fail here, so each count in mirrored comes from one
    // type.
    if (m < 0 || problem.types[static_cast<size_t>(m)].mirror_type != static_cast<int>(t)) {
      return false;
    }
    mirrored[static_cast<size_t>(m)] += used[t];
  }
  for (size_t t = 0; t < used.size(); ++t) {
    // Types the assembly does not use are checked too: one with min_copies 1 and mirrored 0 fails.
    // So do two used copies of a type whose mirror type allows only one.
    if (mirrored[t] < problem.types[t].min_copies || mirrored[t] > problem.types[t].copies) {
      return false;
    }
  }
  return true;
}

}  // namespace korvandel::packing
