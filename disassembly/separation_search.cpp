// One part's search for its first removal.
//
// Each state dequeued is laid in a grid to find the free steps between its pieces; per direction
// the groups that can move at all are the sets closed under "is in the way of" (j is in the way
// of i when i cannot take one step without meeting j), found as unions of the closures of single
// pieces. Every such group of at most half the pieces is a candidate, sorted in the order of
// preference: fewer pieces, then direction, then the pieces in number order. A candidate that can
// slide without limit is the removal; otherwise each is slid 1, 2, ... as far as it can go.
#include "disassembly/separation_search.h"

#include <algorithm>
#include <array>
#include <bit>

namespace korvandel::disassembly {

namespace {

// A translation never gets near this within the pieces' and the box's limits; a move past it is
// not made.
constexpr int kMaxOffset = 30000;

struct Candidate {
  uint64_t group;
  Direction direction;
  uint16_t steps;  // the most it can slide, kUnbounded for out for good
};

bool preferred(const Candidate& a, const Candidate& b) {
  const int size_a = std::popcount(a.group), size_b = std::popcount(b.group);
  if (size_a != size_b) return size_a < size_b;
  if (a.direction != b.direction) return a.direction < b.direction;
  const uint64_t differ = a.group ^ b.group;
  return (a.group & differ & (~differ + 1)) != 0;  // the lowest piece in one of them only
}

// The states seen, each the x, y, z of pieces 1 .. n-1 relative to piece 0, stored one after
// another; an open-addressing hash set of their indices finds them.
class StateStore {
 public:
  explicit StateStore(int width) : width_(width), slots_(1024, 0) {}

  // The index of the state, added when new; and whether it was.
  std::pair<uint32_t, bool> insert(const int16_t* state) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    size_t slot = hashOf(state) & (slots_.size() - 1);
    while (slots_[slot] != 0) {
      const uint32_t index = slots_[slot] - 1;
      if (std::equal(state, state + width_, at(index))) return {index, false};
      slot = (slot + 1) & (slots_.size() - 1);
    }
    values_.insert(values_.end(), state, state + width_);
    slots_[slot] = static_cast<uint32_t>(count_ + 1);
    return {static_cast<uint32_t>(count_++), true};
  }

  const int16_t* at(uint32_t index) const {
    return values_.data() + static_cast<size_t>(index) * width_;
  }
  size_t size() const { return count_; }

 private:
  uint64_t hashOf(const int16_t* state) const {
    uint64_t h = 0x9e3779b97f4a7c15u;
    for (int k = 0; k < width_; ++k) {
      h = (h ^ static_cast<uint16_t>(state[k])) * 0xff51afd7ed558ccdu;
    }
    return h ^ (h >> 29);
  }

  void grow() {
    std::vector<uint32_t> slots(slots_.size() * 2, 0);
    for (uint32_t index = 0; index < count_; ++index) {
      size_t slot = hashOf(at(index)) & (slots.size() - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = index + 1;
    }
    slots_ = std::move(slots);
  }

  int width_;
  std::vector<int16_t> values_;
  std::vector<uint32_t> slots_;  // index + 1 of a state, 0 for an empty slot
  size_t count_ = 0;
};

// The unit steps group can slide along direction, by the free steps of its pieces.
uint16_t groupSteps(const FreeSteps& free, uint64_t group, Direction direction) {
  const int axis = static_cast<int>(direction) / 2;
  const bool positive = static_cast<int>(direction) % 2 == 0;
  uint16_t steps = kUnbounded;
  for (int i = 0; i < free.pieces; ++i) {
    if ((group >> i & 1) == 0) continue;
    for (int j = 0; j < free.pieces; ++j) {
      if (group >> j & 1) continue;
      steps = std::min(steps, positive ? free.at(axis, i, j) : free.at(axis, j, i));
    }
  }
  return steps;
}

// Adds every set closed under the closures that holds the pieces chosen, none excluded, and at
// most `most` pieces, deciding the pieces from `next` on in order: each such set once.
void addClosedGroups(const std::array<uint64_t, kMaxDisassemblyPieces>& closure, int pieces,
                     int next, uint64_t chosen, uint64_t excluded, int most,
                     std::vector<uint64_t>* groups) {
  while (next < pieces && (chosen >> next & 1)) ++next;
  if (next == pieces) {
    if (chosen != 0) groups->push_back(chosen);
    return;
  }
  addClosedGroups(closure, pieces, next + 1, chosen, excluded | uint64_t{1} << next, most, groups);
  const uint64_t with = chosen | closure[next];
  if ((with & excluded) == 0 && std::popcount(with) <= most) {
    addClosedGroups(closure, pieces, next + 1, with, excluded, most, groups);
  }
}

// The groups of at most half the pieces that can slide along some direction, with how far, in
// the order of preference.
void movableGroups(const FreeSteps& free, std::vector<Candidate>* candidates,
                   std::vector<uint64_t>* groups) {
  const int pieces = free.pieces;
  candidates->clear();
  for (int d = 0; d < 6; ++d) {
    const auto direction = static_cast<Direction>(d);
    const int axis = d / 2;
    std::array<uint64_t, kMaxDisassemblyPieces> closure{};
    for (int i = 0; i < pieces; ++i) {
      for (int j = 0; j < pieces; ++j) {
        const uint16_t steps = d % 2 == 0 ? free.at(axis, i, j) : free.at(axis, j, i);
        if (steps == 0) closure[i] |= uint64_t{1} << j;
      }
      closure[i] |= uint64_t{1} << i;
    }
    for (bool grew = true; grew;) {  // to a fixpoint: what is in the way of what is in the way
      grew = false;
      for (int i = 0; i < pieces; ++i) {
        uint64_t wider = closure[i];
        for (uint64_t rest = closure[i]; rest != 0; rest &= rest - 1) {
          wider |= closure[std::countr_zero(rest)];
        }
        grew |= wider != closure[i];
        closure[i] = wider;
      }
    }
    groups->clear();
    addClosedGroups(closure, pieces, 0, 0, 0, pieces / 2, groups);
    for (const uint64_t group : *groups) {
      candidates->push_back({group, direction, groupSteps(free, group, direction)});
    }
  }
  std::sort(candidates->begin(), candidates->end(), preferred);
}

}  // namespace

SeparationOutcome searchSeparation(const PartShapes& shapes, const std::vector<int16_t>& offsets,
                                   int64_t max_states) {
  const int pieces = static_cast<int>(shapes.cells.size());
  const int width = 3 * (pieces - 1);
  StateStore store(width);
  std::vector<uint32_t> parent;  // per state but the start: the state it was reached from
  std::vector<PartMove> via;     // and the move that reached it
  std::vector<int16_t> state(offsets.size()), next(offsets.size());
  for (size_t k = 0; k < offsets.size(); ++k)
    state[k] = static_cast<int16_t>(offsets[k] - offsets[k % 3]);
  store.insert(state.data() + 3);
  parent.push_back(0);
  via.push_back({});

  SeparationOutcome outcome;
  if (max_states < 1) {
    outcome.end = SeparationOutcome::End::kStateLimit;
    outcome.states = 1;
    return outcome;
  }
  FreeSteps free;
  std::vector<Candidate> candidates;
  std::vector<uint64_t> groups;
  for (uint32_t head = 0; head < store.size(); ++head) {
    std::copy(store.at(head), store.at(head) + width, state.begin() + 3);
    if (!computeFreeSteps(shapes, state.data(), &free)) {
      outcome.end = SeparationOutcome::End::kTooLarge;
      outcome.states = static_cast<int64_t>(store.size());
      return outcome;
    }
    movableGroups(free, &candidates, &groups);
    for (const Candidate& candidate : candidates) {
      if (candidate.steps != kUnbounded) continue;
      outcome.end = SeparationOutcome::End::kRemoval;
      outcome.removal = {candidate.group, candidate.direction, 0};
      outcome.offsets = state;
      for (uint32_t at = head; at != 0; at = parent[at]) outcome.path.push_back(via[at]);
      std::reverse(outcome.path.begin(), outcome.path.end());
      outcome.states = static_cast<int64_t>(store.size());
      return outcome;
    }
    for (const Candidate& candidate : candidates) {
      const geometry::Cell unit = unitStep(candidate.direction);
      for (int steps = 1; steps <= candidate.steps; ++steps) {
        next = state;
        bool in_range = true;
        for (int p = 0; p < pieces; ++p) {
          if ((candidate.group >> p & 1) == 0) continue;
          const int moved[3] = {next[3 * p] + steps * unit.x, next[3 * p + 1] + steps * unit.y,
                                next[3 * p + 2] + steps * unit.z};
          for (int a = 0; a < 3; ++a) {
            in_range &= moved[a] >= -kMaxOffset && moved[a] <= kMaxOffset;
            next[3 * p + a] = static_cast<int16_t>(in_range ? moved[a] : 0);
          }
        }
        for (int k = 3; k < 3 * pieces; ++k) {
          const int relative = next[k] - next[k % 3];
          in_range &= relative >= -kMaxOffset && relative <= kMaxOffset;
          next[k] = static_cast<int16_t>(relative);
        }
        if (!in_range) continue;
        if (!store.insert(next.data() + 3).second) continue;
        parent.push_back(head);
        via.push_back({candidate.group, candidate.direction, steps});
        if (static_cast<int64_t>(store.size()) > max_states) {
          outcome.end = SeparationOutcome::End::kStateLimit;
          outcome.states = static_cast<int64_t>(store.size());
          return outcome;
        }
      }
    }
  }
  outcome.end = SeparationOutcome::End::kNoRemoval;
  outcome.states = static_cast<int64_t>(store.size());
  return outcome;
}

}  // namespace korvandel::disassembly
