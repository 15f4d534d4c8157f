#include "cli/representatives.h"

namespace korvandel::cli {

int Representatives::build(const puzzle::Puzzle& puzzle, bool mirror) {
  const int unfit = packing::buildPackingProblem(puzzle, &problem_);
  if (unfit != packing::kNoPieceFits) return unfit;
  symmetries_ = packing::targetSymmetries(problem_, mirror);
  placement_of_.assign(problem_.types.size(), {});
  for (uint32_t p = 0; p < problem_.masks.size(); ++p) {
    placement_of_[problem_.placement_type[p]][problem_.masks[p]] = p;
  }
  return packing::kNoPieceFits;
}

bool Representatives::shows(const format::Grid& grid) const {
  std::map<int, packing::CellMask> cells_of_copy;
  for (size_t c = 0; c < grid.size(); ++c) {
    cells_of_copy[static_cast<unsigned char>(grid[c])] |= packing::cellBit(problem_.search_of[c]);
  }
  std::vector<uint32_t> placements;
  for (const auto& [copy, mask] : cells_of_copy) {
    const auto& of_type = placement_of_[static_cast<size_t>(packing::typeOfCopy(problem_, copy))];
    const auto placement = of_type.find(mask);
    if (placement == of_type.end()) return false;
    placements.push_back(placement->second);
  }
  return packing::canonicalForm(problem_, symmetries_, placements) == grid;
}

}  // namespace korvandel::cli
