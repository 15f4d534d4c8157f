// The search loop, shared by the work-unit split and the search proper.
#include "packing/packing_search.h"

namespace {

SearchState startState(const PackingProblem& problem) {
  SearchState state{};
  for (size_t t = 0; t < problem.types.size(); ++t)
    state.remaining[t] = static_cast<uint8_t>(problem.types[t].copies);
  return state;
}

int firstEmptyCell(const PackingProblem& problem, const SearchState& state) {
  return lowestCell(problem.all_cells & ~state.occupied);
}

bool fits(const PackingProblem& problem, const SearchState& state, uint32_t placement) {
  return state.remaining[problem.placement_type[placement]] != 0 &&
         (problem.masks[placement] & state.occupied) == 0;
}

void place(const PackingProblem& problem, SearchState& state, uint32_t placement) {
  --state.remaining[problem.placement_type[placement]];
  state.occupied |= problem.masks[placement];
  state.chosen[state.depth++] = placement;
}

void lift(const PackingProblem& problem, SearchState& state, uint32_t placement) {
  --state.depth;
  state.occupied ^= problem.masks[placement];
  ++state.remaining[problem.placement_type[placement]];
}

// Walks the tree below state. At a full target it calls atAssembly; at `limit` placements it calls
// atLimit instead of going deeper.
template <class AtAssembly, class AtLimit>
void descend(const PackingProblem& problem, SearchState& state, int limit, AtAssembly& atAssembly,
             AtLimit& atLimit) {
  if (state.occupied == problem.all_cells) {
    atAssembly(state);
    return;
  }
  if (state.depth == limit) {
    atLimit(state);
    return;
  }
  const int cell = firstEmptyCell(problem, state);
  const uint32_t end = problem.first_placement[cell + 1];
  for (uint32_t p = problem.first_placement[cell]; p < end; ++p) {
    if (!fits(problem, state, p)) continue;
    place(problem, state, p);
    descend(problem, state, limit, atAssembly, atLimit);
    lift(problem, state, p);
  }
}

}  // namespace

std::vector<WorkUnit> splitSearch(const PackingProblem& problem, int depth) {
  std::vector<WorkUnit> units;
  auto keep = [&units](const SearchState& state) {
    units.emplace_back(state.chosen.begin(), state.chosen.begin() + state.depth);
  };
  SearchState state = startState(problem);
  descend(problem, state, depth, keep, keep);
  return units;
}

int64_t searchSubtree(const PackingProblem& problem, const WorkUnit& prefix,
                      const AssemblyHandler& handler) {
  SearchState state = startState(problem);
  for (const uint32_t p : prefix) {
    if (p >= problem.masks.size() || state.occupied == problem.all_cells) return 0;
    const int cell = firstEmptyCell(problem, state);
    if (p < problem.first_placement[cell] || p >= problem.first_placement[cell + 1]) return 0;
    if (!fits(problem, state, p)) return 0;
    place(problem, state, p);
  }
  int64_t found = 0;
  auto report = [&](const SearchState& s) {
    ++found;
    handler(std::span<const uint32_t>(s.chosen.data(), static_cast<size_t>(s.depth)));
  };
  auto never = [](const SearchState&) {};
  descend(problem, state, kMaxCopies + 1, report, never);
  return found;
}
