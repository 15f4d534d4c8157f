// The representative of an assembly: its smallest renumbered image.
#include "packing/distinct_assemblies.h"

#include <array>

namespace korvandel::packing {

namespace {

// The form of one image. slot_at[c] is the index of the placement covering target cell c of the
// image; slot_type[s] is placement s's type there (already the mirror type in a reflection).
AssemblyForm renumberedForm(const PackingProblem& problem, const std::vector<uint8_t>& slot_at,
                            const std::vector<uint8_t>& slot_type) {
  std::array<uint8_t, kMaxCopies> number{};
  std::vector<int> next(problem.types.size(), 0);
  AssemblyForm form(slot_at.size(), '\0');
  for (size_t c = 0; c < slot_at.size(); ++c) {
    const uint8_t s = slot_at[c];
    if (number[s] == 0) {
      const int t = slot_type[s];
      number[s] = static_cast<uint8_t>(problem.types[t].first_number + next[t]++);
    }
    form[c] = static_cast<char>(number[s]);
  }
  return form;
}

}  // namespace

AssemblyForm canonicalForm(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
                           std::span<const uint32_t> placements) {
  const size_t n = static_cast<size_t>(problem.cell_count);
  std::vector<uint8_t> slot_of(n), type_of(placements.size());
  for (size_t s = 0; s < placements.size(); ++s) {
    type_of[s] = problem.placement_type[placements[s]];
    CellMask mask = problem.masks[placements[s]];
    while (mask != 0) {
      slot_of[problem.scan_of[lowestCell(mask)]] = static_cast<uint8_t>(s);
      mask &= mask - 1;
    }
  }
  AssemblyForm best;
  std::vector<uint8_t> slot_at(n), slot_type(placements.size());
  for (const TargetSymmetry& symmetry : symmetries) {
    for (size_t c = 0; c < n; ++c) slot_at[symmetry.image[c]] = slot_of[c];
    for (size_t s = 0; s < placements.size(); ++s)
      slot_type[s] = static_cast<uint8_t>(symmetry.reflected ? problem.types[type_of[s]].mirror_type : type_of[s]);
    AssemblyForm form = renumberedForm(problem, slot_at, slot_type);
    if (best.empty() || form < best) best = std::move(form);
  }
  return best;
}

int typeOfCopy(const PackingProblem& problem, int copy_number) {
  for (size_t t = 0; t < problem.types.size(); ++t) {
    const PieceType& type = problem.types[t];
    if (copy_number >= type.first_number && copy_number < type.first_number + type.copies)
      return static_cast<int>(t);
  }
  return -1;
}

}  // namespace korvandel::packing
