// Placements as sorted lists of scan-order cells, the search as a plain recursion, and the
// canonical form as the definition states it: over every image under the target's symmetries,
// each type's copies renumbered in the scan order of their first cells, the smallest sequence.
#include "tests/packing/reference_packing.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "packing/packing_problem.h"
#include "geometry/rotations.h"
#include "packing/target_symmetry.h"

namespace korvandel::packing {

using namespace korvandel::geometry;
using namespace korvandel::puzzle;

namespace {

struct Placement {
  int type;
  std::vector<int> cells;  // scan order
};

std::vector<Placement> allPlacements(const puzzle::Puzzle& puzzle, const PackingProblem& problem) {
  std::vector<Placement> placements;
  for (size_t t = 0; t < puzzle.pieces.size(); ++t) {
    for (const std::vector<Cell>& orientation : orientationsOf(puzzle.pieces[t].cubes)) {
      for (const Cell& at : puzzle.target) {
        Placement p{static_cast<int>(t), {}};
        for (const Cell& c : orientation) {
          const int cell = targetCellAt(problem, {at.x + c.x, at.y + c.y, at.z + c.z});
          if (cell < 0) break;
          p.cells.push_back(cell);
        }
        if (p.cells.size() != orientation.size()) continue;
        std::sort(p.cells.begin(), p.cells.end());
        placements.push_back(std::move(p));
      }
    }
  }
  return placements;
}

// The form of an assembly given as the slot (placement index within the assembly) of each cell
// and the type of each slot.
std::string renumbered(const PackingProblem& problem, const std::vector<int>& slot_at,
                       const std::vector<int>& type_of_slot) {
  std::vector<int> number(type_of_slot.size(), 0), next(problem.types.size(), 0);
  std::string form;
  for (const int s : slot_at) {
    if (number[s] == 0) number[s] = problem.types[type_of_slot[s]].first_number + next[type_of_slot[s]]++;
    form += static_cast<char>(number[s]);
  }
  return form;
}

std::string smallestImage(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
                          const std::vector<int>& slot_of, const std::vector<int>& types) {
  std::string best;
  for (const TargetSymmetry& symmetry : symmetries) {
    std::vector<int> slot_at(slot_of.size());
    for (size_t c = 0; c < slot_of.size(); ++c) slot_at[symmetry.image[c]] = slot_of[c];
    std::vector<int> image_types = types;
    if (symmetry.reflected)
      for (int& t : image_types) t = problem.types[t].mirror_type;
    const std::string form = renumbered(problem, slot_at, image_types);
    if (best.empty() || form < best) best = form;
  }
  return best;
}

}  // namespace

ReferenceCounts referenceCounts(const puzzle::Puzzle& puzzle) {
  PackingProblem problem;
  buildPackingProblem(puzzle, &problem);
  const std::vector<TargetSymmetry> rotations = targetSymmetries(problem, false);
  const std::vector<TargetSymmetry> with_mirrors = targetSymmetries(problem, true);
  const size_t n = puzzle.target.size();
  std::vector<std::vector<Placement>> starting_at(n);  // by first cell
  for (Placement& p : allPlacements(puzzle, problem)) starting_at[p.cells.front()].push_back(std::move(p));

  ReferenceCounts counts;
  std::vector<int> slot_of(n, -1), types;
  std::vector<int> left;
  for (const puzzle::PuzzlePiece& piece : puzzle.pieces) left.push_back(piece.copies);
  std::function<void()> fill = [&] {
    const auto empty = std::find(slot_of.begin(), slot_of.end(), -1);
    if (empty == slot_of.end()) {
      ++counts.assemblies;
      counts.rotation_forms.insert(smallestImage(problem, rotations, slot_of, types));
      counts.mirror_forms.insert(smallestImage(problem, with_mirrors, slot_of, types));
      return;
    }
    const int cell = static_cast<int>(empty - slot_of.begin());
    for (const Placement& p : starting_at[cell]) {
      if (left[p.type] == 0) continue;
      if (std::any_of(p.cells.begin(), p.cells.end(), [&](int c) { return slot_of[c] != -1; })) continue;
      for (const int c : p.cells) slot_of[c] = static_cast<int>(types.size());
      types.push_back(p.type);
      --left[p.type];
      fill();
      ++left[p.type];
      types.pop_back();
      for (const int c : p.cells) slot_of[c] = -1;
    }
  };
  fill();
  return counts;
}

}  // namespace korvandel::packing
