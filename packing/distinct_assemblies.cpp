// The representative of an assembly: its smallest renumbered image.
#include "packing/distinct_assemblies.h"

#include <algorithm>
#include <array>

namespace korvandel::packing {

namespace {

// Each cell's cube colour in two bytes, the high byte first.
void appendColours(const std::vector<uint16_t>& colour_at, AssemblyForm* form) {
  for (const uint16_t colour : colour_at) {
    form->push_back(static_cast<char>(colour >> 8));
    form->push_back(static_cast<char>(colour & 0xff));
  }
}

// A cell that no placement covers: one that may stay empty, left empty. Its form holds 0 there.
constexpr uint16_t kNoSlot = 0xffff;

// The form of one image. slot_at[c] is the index of the placement covering target cell c of the
// image, or kNoSlot; slot_type[s] is placement s's type there (already the mirror type in a
// reflection); colour_at[c] the colour of the cube on cell c, appended when the problem has
// colour layouts.
AssemblyForm renumberedForm(const PackingProblem& problem, const std::vector<uint16_t>& slot_at,
                            const std::vector<uint8_t>& slot_type,
                            const std::vector<uint16_t>& colour_at, int bytes) {
  std::array<uint16_t, kMaxCopies> number;  // by slot; 0 until its first cell
  std::fill_n(number.begin(), slot_type.size(), uint16_t{0});
  std::vector<int> next(problem.types.size(), 0);
  AssemblyForm form(slot_at.size() * static_cast<size_t>(bytes), '\0');
  for (size_t c = 0; c < slot_at.size(); ++c) {
    const uint16_t s = slot_at[c];
    if (s == kNoSlot) continue;  // the form's 0
    if (number[s] == 0) {
      const int t = slot_type[s];
      number[s] = static_cast<uint16_t>(problem.types[t].first_number + next[t]++);
    }
    if (bytes == 1) {
      form[c] = static_cast<char>(number[s]);
    } else {
      puzzle::setCopyAt(&form, c, bytes, number[s]);
    }
  }
  if (problem.colour_layouts) appendColours(colour_at, &form);
  return form;
}

int copiesOf(const PackingProblem& problem) {
  int copies = 0;
  for (const PieceType& type : problem.types) copies += type.copies;
  return copies;
}

// Where each placement's cells are: slot_of[c] is the index of the placement covering target cell
// c; type_of[s] is placement s's type; colour_of[c] the colour of the cube on c when the problem
// has colour layouts (else empty).
struct Slots {
  std::vector<uint16_t> slot_of;
  std::vector<uint8_t> type_of;
  std::vector<uint16_t> colour_of;
};

Slots slotsOf(const PackingProblem& problem, std::span<const uint32_t> placements) {
  const auto n = static_cast<size_t>(problem.cell_count);
  Slots slots{std::vector<uint16_t>(n, kNoSlot), std::vector<uint8_t>(placements.size()),
              std::vector<uint16_t>(problem.colour_layouts ? n : 0, 0)};
  for (size_t s = 0; s < placements.size(); ++s) {
    const uint32_t p = placements[s];
    slots.type_of[s] = problem.placement_type[p];
    for (uint32_t i = problem.placement_start[p]; i < problem.placement_start[p + 1]; ++i) {
      const uint16_t cell = problem.scan_of[problem.placement_cells[i]];
      slots.slot_of[cell] = static_cast<uint16_t>(s);
      if (problem.colour_layouts) slots.colour_of[cell] = problem.placement_colours[i];
    }
  }
  return slots;
}

// Calls visit with the renumbered form of the assembly's image under each symmetry that relates
// it (reflectionsApply), in turn.
template <class Visit>
void forEachImage(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
                  std::span<const uint32_t> placements, Visit&& visit) {
  const Slots slots = slotsOf(problem, placements);
  const size_t n = slots.slot_of.size();
  const int bytes = puzzle::bytesPerCell(copiesOf(problem));
  const bool reflections = reflectionsApply(problem, placements);
  std::vector<uint16_t> slot_at(n), colour_at(slots.colour_of.size());
  std::vector<uint8_t> slot_type(placements.size());
  for (const TargetSymmetry& symmetry : symmetries) {
    if (symmetry.reflected && !reflections) continue;
    for (size_t c = 0; c < n; ++c) slot_at[symmetry.image[c]] = slots.slot_of[c];
    for (size_t c = 0; c < colour_at.size(); ++c) colour_at[symmetry.image[c]] = slots.colour_of[c];
    for (size_t s = 0; s < placements.size(); ++s) {
      const int type = slots.type_of[s];
      slot_type[s] =
          static_cast<uint8_t>(symmetry.reflected ? problem.types[type].mirror_type : type);
    }
    visit(renumberedForm(problem, slot_at, slot_type, colour_at, bytes));
  }
}

// glibc's malloc: a block holds the request and 8 bytes of bookkeeping, in 16-byte granules, at
// least 32 bytes.
size_t allocatedBytes(size_t request) { return std::max<size_t>(32, (request + 8 + 15) / 16 * 16); }

}  // namespace

AssemblyForm canonicalForm(const PackingProblem& problem,
                           const std::vector<TargetSymmetry>& symmetries,
                           std::span<const uint32_t> placements) {
  AssemblyForm best;
  forEachImage(problem, symmetries, placements, [&best](AssemblyForm&& form) {
    if (best.empty() || form < best) best = std::move(form);
  });
  return best;
}

int classSize(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
              std::span<const uint32_t> placements) {
  AssemblyForm itself;  // the identity's image, which comes first
  int images = 0, fixing = 0;
  forEachImage(problem, symmetries, placements, [&](AssemblyForm&& form) {
    if (images++ == 0) {
      itself = std::move(form);
      fixing = 1;
    } else if (form == itself) {
      ++fixing;
    }
  });
  return images / fixing;
}

std::string_view gridOf(const PackingProblem& problem, const AssemblyForm& form) {
  const size_t bytes = static_cast<size_t>(puzzle::bytesPerCell(copiesOf(problem)));
  return std::string_view(form).substr(0, static_cast<size_t>(problem.cell_count) * bytes);
}

int typeOfCopy(const PackingProblem& problem, int copy_number) {
  for (size_t t = 0; t < problem.types.size(); ++t) {
    const PieceType& type = problem.types[t];
    if (copy_number >= type.first_number && copy_number < type.first_number + type.copies)
      return static_cast<int>(t);
  }
  return -1;
}

size_t keptFormBytes(size_t bytes) {
  constexpr size_t kNode = 32 + sizeof(AssemblyForm);  // links and colour, then the string
  constexpr size_t kInlineRoom = 15;
  return allocatedBytes(kNode) + (bytes > kInlineRoom ? allocatedBytes(bytes + 1) : 0);
}

void forEachInUnion(std::span<FormRange> ranges,
                    const std::function<bool(const AssemblyForm&)>& visit) {
  // A heap of the ranges left, the one with the smallest next form on top.
  const auto later = [](const FormRange& a, const FormRange& b) { return *a.first > *b.first; };
  const auto begin = ranges.begin();
  auto end =
      std::remove_if(begin, ranges.end(), [](const FormRange& r) { return r.first == r.second; });
  std::make_heap(begin, end, later);
  const AssemblyForm* last = nullptr;
  while (begin != end) {
    std::pop_heap(begin, end, later);
    FormRange& smallest = *(end - 1);
    if (last == nullptr || *last != *smallest.first) {
      last = &*smallest.first;
      if (!visit(*last)) return;
    }
    if (++smallest.first == smallest.second) {
      --end;
    } else {
      std::push_heap(begin, end, later);
    }
  }
}

void DistinctCount::add(const DistinctCount& other) {
  for (size_t k = 0; k < weights_.size(); ++k) weights_[k] += other.weights_[k];
}

int64_t DistinctCount::distinct() const {
  int64_t classes = 0;
  for (size_t k = 1; k < weights_.size(); ++k) {
    const auto size = static_cast<int64_t>(k);
    classes += (weights_[k] + size - 1) / size;
  }
  return classes;
}

bool DistinctCount::whole() const {
  for (size_t k = 1; k < weights_.size(); ++k) {
    if (weights_[k] % static_cast<int64_t>(k) != 0) return false;
  }
  return true;
}

}  // namespace korvandel::packing
