// Everything is in the placements of the prepared search's problem, whose cell order may differ
// from the built problem's: the units, the paths and the weights are the search's, and canonical
// forms and symmetries are in scan order whatever the cell order.
#include "cli/representatives.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

namespace korvandel::cli {

int Representatives::build(const puzzle::Puzzle& puzzle, bool mirror) {
  packing::PackingProblem built;
  const int unfit = packing::buildPackingProblem(puzzle, &built);
  if (unfit != packing::kNoPieceFits) return unfit;
  search_ = packing::prepareSearch(built);
  const packing::PackingProblem& problem = search_->problem();
  symmetries_ = packing::targetSymmetries(problem, mirror);
  cell_bytes_ = puzzle::bytesPerCell(puzzle::copyCount(puzzle));
  units_ = packing::planWorkUnits(*search_);
  cut_ = packing::digestOf(problem, units_);
  units_by_prefix_.resize(units_.size());
  for (uint32_t u = 0; u < units_.size(); ++u) {
    units_by_prefix_[u] = u;
    unit_depth_ = std::max(unit_depth_, units_[u].size());
  }
  std::sort(units_by_prefix_.begin(), units_by_prefix_.end(),
            [this](uint32_t a, uint32_t b) { return units_[a] < units_[b]; });
  return packing::kNoPieceFits;
}

// The placement of each copy used, in the order of the copies' numbers; empty when some copy's
// cells are no placement of its piece, or a piece's copies used are not its first ones.
std::vector<uint32_t> Representatives::placementsOf(const format::Grid& grid) const {
  const packing::PackingProblem& problem = search_->problem();
  // Each covered cell (search order) after its copy's number: the copies' cells in a row, each
  // ascending. A cell left empty holds 0.
  std::vector<uint32_t> by_copy;
  const size_t cells = grid.size() / static_cast<size_t>(cell_bytes_);
  for (size_t c = 0; c < cells; ++c) {
    const int copy = puzzle::copyAt(grid, c, cell_bytes_);
    if (copy == 0) continue;
    if (copy > packing::kMaxCopies) return {};
    by_copy.push_back(static_cast<uint32_t>(copy) << 16 | problem.search_of[c]);
  }
  std::sort(by_copy.begin(), by_copy.end());
  std::vector<uint32_t> placements;
  std::vector<uint16_t> of_copy;
  int last_copy = 0;
  for (size_t at = 0; at < by_copy.size();) {
    const auto copy = static_cast<int>(by_copy[at] >> 16);
    const int type = packing::typeOfCopy(problem, copy);
    // A number skipped: only the copies of a type beyond those it uses are.
    const bool first_of_type =
        type >= 0 && copy == problem.types[static_cast<size_t>(type)].first_number;
    if (copy != last_copy + 1 && !first_of_type) return {};
    last_copy = copy;
    of_copy.clear();
    for (; at < by_copy.size() && static_cast<int>(by_copy[at] >> 16) == copy; ++at) {
      of_copy.push_back(static_cast<uint16_t>(by_copy[at] & 0xffff));
    }
    const int64_t placement = placementWith(type, of_copy);
    if (placement < 0) return {};
    placements.push_back(static_cast<uint32_t>(placement));
  }
  return placements;
}

// Looked up in the row of the cells' first one, where every placement of it is.
int64_t Representatives::placementWith(int type, std::span<const uint16_t> cells) const {
  const packing::PackingProblem& problem = search_->problem();
  if (type < 0 || cells.empty()) return -1;
  const uint16_t first = cells.front();
  for (uint32_t p = problem.first_placement[first]; p < problem.first_placement[first + 1]; ++p) {
    const std::span<const uint16_t> of_p = problem.cellsOf(p);
    if (problem.placement_type[p] == type && std::equal(of_p.begin(), of_p.end(), cells.begin(), cells.end()))
      return p;
  }
  return -1;
}

bool Representatives::shows(const format::Grid& grid) const {
  const std::vector<uint32_t> placements = placementsOf(grid);
  return !placements.empty() &&
         packing::canonicalForm(search_->problem(), symmetries_, placements) == grid;
}

// The distinct images of the assembly under the symmetries, each as its placements in ascending
// order: assemblies that differ only in which identical copy lies where are one. A symmetry maps
// the target onto itself and each copy onto a placement of its image's type, so every image is
// there; were one not, the class would be empty, and the merge would refuse the grid.
std::vector<std::vector<uint32_t>> Representatives::classOf(
    const std::vector<uint32_t>& assembly) const {
  const packing::PackingProblem& problem = search_->problem();
  std::set<std::vector<uint32_t>> images;
  std::vector<uint16_t> cells;
  const bool reflections = packing::reflectionsApply(problem, assembly);
  for (const packing::TargetSymmetry& symmetry : symmetries_) {
    if (symmetry.reflected && !reflections) continue;
    std::vector<uint32_t> image;
    for (const uint32_t p : assembly) {
      cells.clear();
      for (const uint16_t cell : problem.cellsOf(p)) {
        cells.push_back(problem.search_of[symmetry.image[problem.scan_of[cell]]]);
      }
      std::sort(cells.begin(), cells.end());
      const int type = problem.placement_type[p];
      const int64_t placement = placementWith(
          symmetry.reflected ? problem.types[static_cast<size_t>(type)].mirror_type : type, cells);
      if (placement < 0) return {};
      image.push_back(static_cast<uint32_t>(placement));
    }
    std::sort(image.begin(), image.end());
    images.insert(std::move(image));
  }
  return {images.begin(), images.end()};
}

// The index of the unit whose prefix the path starts with, or -1. Every unit is unit_depth_
// placements long, or a whole assembly of fewer.
int64_t Representatives::unitOf(const packing::WorkUnit& path) const {
  const packing::WorkUnit prefix(
      path.begin(), path.begin() + static_cast<ptrdiff_t>(std::min(path.size(), unit_depth_)));
  const auto unit = std::lower_bound(
      units_by_prefix_.begin(), units_by_prefix_.end(), prefix,
      [this](uint32_t u, const packing::WorkUnit& key) { return units_[u] < key; });
  if (unit == units_by_prefix_.end() || units_[*unit] != prefix) return -1;
  return *unit;
}

// The sums stay small: a class has at most 48 assemblies, each handed over for at most 48.
ClassShares Representatives::sharesOf(const format::Grid& representative, int parts) const {
  const std::vector<uint32_t> placements = placementsOf(representative);
  if (placements.empty()) return {};
  const std::vector<std::vector<uint32_t>> assemblies = classOf(placements);
  if (assemblies.empty()) return {};
  std::map<int, int64_t> in_parts;
  for (const std::vector<uint32_t>& assembly : assemblies) {
    const packing::WorkUnit path = search_->pathTo(assembly);
    const int64_t unit = path.empty() ? -1 : unitOf(path);
    if (unit < 0) continue;  // not handed over: another assembly of the class stands for it
    in_parts[static_cast<int>(unit % parts) + 1] += search_->assemblyWeight(assembly);
  }
  return {static_cast<int64_t>(assemblies.size()), {in_parts.begin(), in_parts.end()}};
}

}  // namespace korvandel::cli
