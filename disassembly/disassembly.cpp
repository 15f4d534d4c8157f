// The disassembly of a whole assembly: its parts, searched one after another, the part left
// before the part removed, each split at its first removal until no part needs to come apart.
#include "disassembly/disassembly.h"

#include <algorithm>
#include <bit>
#include <new>
#include <set>
#include <tuple>

#include "disassembly/separation_search.h"

namespace korvandel::disassembly {

namespace {

// A part still to take apart: its pieces (input indices, ascending) and their translations.
struct Part {
  // The position k of a piece in this list, not its input index, is its bit in the group masks and
  // its place 3 * k in offsets, so both lists must keep the same order.
  std::vector<int> pieces;
  std::vector<int16_t> offsets;  // x, y, z per piece
};

// The run-wide state of one disassembly.
struct Run {
  const std::vector<DisassemblyPiece>& input;
  int64_t max_states;
  // Adds up over all the searches, so that one limit covers the whole recursion.
  int64_t states = 0;
  std::vector<Move> moves;
  // kComesApart here means that nothing has failed so far; takeApart tests it after each recursive
  // call.
  Disassembly::Outcome failed = Disassembly::Outcome::kComesApart;  // what ended it, if anything
  std::string note;
};

// The part must hold at least one piece, as front() is read first. Group 0 means no group, so
// several pieces that all have 0 still need separating.
bool needsNoSeparation(const Run& run, const Part& part) {
  const int group = run.input[part.pieces.front()].group;
  return part.pieces.size() == 1 ||
         (group > 0 && std::all_of(part.pieces.begin(), part.pieces.end(),
                                   [&](int p) { return run.input[p].group == group; }));
}

// Turns a mask over the part's positions into input indices: pieces {2, 5, 7} with mask 0b101 give
// {2, 7}, still ascending.
std::vector<int> piecesOf(const Part& part, uint64_t group) {
  std::vector<int> pieces;
  for (size_t k = 0; k < part.pieces.size(); ++k) {
    if (group >> k & 1) pieces.push_back(part.pieces[k]);
  }
  return pieces;
}

// Takes the offsets as an argument because the pieces have moved since the part was formed: the
// new part starts from where the search ended, not from part.offsets.
Part subPart(const Part& part, const std::vector<int16_t>& offsets, uint64_t group) {
  Part sub;
  for (size_t k = 0; k < part.pieces.size(); ++k) {
    if ((group >> k & 1) == 0) continue;
    sub.pieces.push_back(part.pieces[k]);
    sub.offsets.insert(sub.offsets.end(), offsets.begin() + 3 * static_cast<long>(k),
                       offsets.begin() + 3 * static_cast<long>(k) + 3);
  }
  return sub;
}

int heaviest(const Run& run, const std::vector<int>& pieces) {
  int weight = INT32_MIN;
  for (const int p : pieces) weight = std::max(weight, run.input[p].weight);
  return weight;
}

// The steps after which the group's box, sliding along direction, is clear of the rest's box.
int stepsToClear(const PartShapes& shapes, const std::vector<int16_t>& offsets, uint64_t group,
                 Direction direction) {
  // Directions come in pairs per axis, plus before minus: kMinusY is 3, which gives axis 1 and not
  // positive.
  const int axis = static_cast<int>(direction) / 2;
  const bool positive = static_cast<int>(direction) % 2 == 0;
  int group_low = INT32_MAX, group_high = INT32_MIN, rest_low = INT32_MAX, rest_high = INT32_MIN;
  for (size_t p = 0; p < shapes.cells.size(); ++p) {
    const int t = offsets[3 * p + static_cast<size_t>(axis)];
    const int low = (axis == 0   ? shapes.low[p].x
                     : axis == 1 ? shapes.low[p].y
                                 : shapes.low[p].z) +
                    t;
    const int high = (axis == 0   ? shapes.high[p].x
                      : axis == 1 ? shapes.high[p].y
                                  : shapes.high[p].z) +
                     t;
    if (group >> p & 1) {
      group_low = std::min(group_low, low);
      group_high = std::max(group_high, high);
    } else {
      rest_low = std::min(rest_low, low);
      rest_high = std::max(rest_high, high);
    }
  }
  // The bounds are inclusive, hence the + 1: a group from 0 to 1 inside a rest from 0 to 3 needs 3
  // - 0 + 1 = 4 steps towards plus, and then starts at 4. Boxes that are already clear would give
  // 0 or less, but a removing move has at least one step.
  return std::max(1, positive ? rest_high - group_low + 1 : group_high - rest_low + 1);
}

// Takes the part apart, adding its moves to the run; returns its separations (none for a part
// that needs no separation), or nothing with run.failed set.
std::vector<SeparationTree> takeApart(Run& run, const Part& part) {
  if (needsNoSeparation(run, part)) return {};
  std::vector<std::vector<geometry::Cell>> cells;
  for (const int p : part.pieces) cells.push_back(run.input[p].cells);
  const PartShapes shapes = partShapes(std::move(cells));
  const SeparationOutcome found =
      searchSeparation(shapes, part.offsets, run.max_states - run.states);
  // Counted before the outcome is looked at, so that a search that fails is included in the total
  // too.
  run.states += found.states;
  switch (found.end) {
    case SeparationOutcome::End::kRemoval: break;
    case SeparationOutcome::End::kNoRemoval:
      run.failed = Disassembly::Outcome::kDoesNotComeApart;
      return {};
    case SeparationOutcome::End::kStateLimit:
      run.failed = Disassembly::Outcome::kNotDecided;
      run.note = std::string("not decided: the limit of ") + std::to_string(run.max_states) +
                 " states was reached";
      return {};
    case SeparationOutcome::End::kTooLarge:
      run.failed = Disassembly::Outcome::kNotDecided;
      run.note = std::string("not decided: the pieces spread over more than ") +
                 std::to_string(kMaxGridCells) + " cells";
      return {};
  }
  // The moves that lead up to the removal go in first, translated to input indices, since the
  // masks mean nothing outside this part.
  for (const PartMove& move : found.path) {
    run.moves.push_back({piecesOf(part, move.group), move.direction, move.steps, false});
  }
  // Shifting a 64-bit value by 64 is undefined, so a full part of 64 pieces gets its mask
  // directly. Three pieces give 0b111.
  const uint64_t all =
      part.pieces.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << part.pieces.size()) - 1;
  uint64_t removed = found.removal.group;
  Direction direction = found.removal.direction;
  // Only a strictly heavier group is swapped; on a tie the group that slid stays the removed one.
  // If a group of weight 5 slides towards plus x out of a rest of weight 1, the rest is removed
  // towards minus x instead.
  if (heaviest(run, piecesOf(part, removed)) > heaviest(run, piecesOf(part, all & ~removed))) {
    removed = all & ~removed;
    direction = opposite(direction);
  }
  // Measured from found.offsets, the state after the path, because the earlier moves have changed
  // the distance to clear.
  run.moves.push_back({piecesOf(part, removed), direction,
                       stepsToClear(shapes, found.offsets, removed, direction), true});

  SeparationTree tree;
  tree.moves = static_cast<int>(found.path.size()) + 1;
  // The part left goes first, since run.moves is filled as the recursion proceeds and its order is
  // the order in which the moves are performed.
  tree.left = takeApart(run, subPart(part, found.offsets, all & ~removed));
  if (run.failed != Disassembly::Outcome::kComesApart) return {};
  tree.removed = takeApart(run, subPart(part, found.offsets, removed));
  if (run.failed != Disassembly::Outcome::kComesApart) return {};
  return {tree};
}

// Why the pieces cannot be searched, or "" when they can.
std::string unsearchable(const std::vector<DisassemblyPiece>& pieces) {
  // The group masks have one bit per piece in a uint64_t, so this check must come before any
  // search.
  if (pieces.size() > static_cast<size_t>(kMaxDisassemblyPieces)) {
    return std::string("not decided: more than ") + std::to_string(kMaxDisassemblyPieces) +
           " pieces";
  }
  // One set for all the pieces finds both a cell shared by two pieces and a cell listed twice in
  // one.
  std::set<std::tuple<int, int, int>> seen;
  int low[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, high[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
  for (size_t p = 0; p < pieces.size(); ++p) {
    if (pieces[p].cells.empty())
      return std::string("not decided: piece ") + std::to_string(p + 1) + " has no cell";
    for (const geometry::Cell& c : pieces[p].cells) {
      if (!seen.insert({c.x, c.y, c.z}).second) {
        return std::string("not decided: two pieces or one piece twice at cell (") +
               std::to_string(c.x) + ", " + std::to_string(c.y) + std::string(", ") +
               std::to_string(c.z) + ")";
      }
      const int at[3] = {c.x, c.y, c.z};
      for (int a = 0; a < 3; ++a) {
        low[a] = std::min(low[a], at[a]);
        high[a] = std::max(high[a], at[a]);
      }
    }
  }
  for (int a = 0; a < 3; ++a) {
    // Cells may be any integers, so the difference is taken in 64 bits, where it cannot overflow.
    // Cells from 0 to 1023 span 1024 and pass; 0 to 1024 do not.
    if (!pieces.empty() && int64_t{high[a]} - low[a] + 1 > kMaxDisassemblySide) {
      return std::string("not decided: the assembly spans more than ") +
             std::to_string(kMaxDisassemblySide) + " cells along an axis";
    }
  }
  return "";
}

}  // namespace

geometry::Cell unitStep(Direction direction) {
  // Indexed by the enumerator's value, so the rows must keep the order of Direction.
  static constexpr geometry::Cell kSteps[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                               {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  return kSteps[static_cast<int>(direction)];
}

Direction opposite(Direction direction) {
  // Flipping the lowest bit swaps the two directions of an axis, as 2 (kPlusY) and 3 (kMinusY).
  // This relies on the enumerators staying in pairs.
  return static_cast<Direction>(static_cast<int>(direction) ^ 1);
}

Disassembly disassemble(const std::vector<DisassemblyPiece>& pieces,
                        const DisassemblyLimits& limits) {
  Disassembly result;
  result.note = unsearchable(pieces);
  // The outcome is still its default, kNotDecided, which is what the note explains.
  if (!result.note.empty()) return result;
  // An assembly without pieces comes apart with no moves. It must not reach takeApart, which reads
  // the first piece of its part.
  if (pieces.empty()) {
    result.outcome = Disassembly::Outcome::kComesApart;
    result.note.clear();
    return result;
  }
  Run run{pieces, limits.max_states, 0, {}, Disassembly::Outcome::kComesApart, {}};
  Part whole;
  for (size_t p = 0; p < pieces.size(); ++p) whole.pieces.push_back(static_cast<int>(p));
  // The cells are given in the assembled position, so every translation starts at zero.
  whole.offsets.assign(3 * pieces.size(), 0);
  std::vector<SeparationTree> tree;
  try {
    tree = takeApart(run, whole);
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an ordinary undecided result. The states of the searches that
    // had returned are still reported.
    run.failed = Disassembly::Outcome::kNotDecided;
    run.note = "not decided: out of memory";
  }
  result.states_visited = run.states;
  result.outcome = run.failed;
  // The moves gathered before a failure are not handed out, as they would take only some of the
  // assembly apart.
  if (run.failed != Disassembly::Outcome::kComesApart) {
    result.note = run.note;
    return result;
  }
  // The list holds one tree or none. It is empty for a single piece or a single group, and the
  // level then stays "".
  if (!tree.empty()) {
    result.tree = tree.front();
    result.level = levelString(result.tree);
  }
  result.moves = std::move(run.moves);
  return result;
}

}  // namespace korvandel::disassembly
