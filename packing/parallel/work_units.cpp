// Splits one level deeper at a time until the aim is met.
#include "packing/parallel/work_units.h"

namespace korvandel::packing {

std::vector<WorkUnit> planWorkUnits(const PreparedSearch& search, size_t aim) {
  int copies = 0;
  for (const PieceType& type : search.problem().types) copies += type.copies;
  std::vector<WorkUnit> units = search.splitSearch(0);
  for (int depth = 1; depth <= copies && units.size() < aim; ++depth) {
    units = search.splitSearch(depth);
  }
  return units;
}

std::vector<WorkUnit> unitsOfPart(std::vector<WorkUnit> units, int part, int parts) {
  std::vector<WorkUnit> share;
  for (size_t i = static_cast<size_t>(part - 1); i < units.size(); i += static_cast<size_t>(parts)) {
    share.push_back(std::move(units[i]));
  }
  return share;
}

}  // namespace korvandel::packing
