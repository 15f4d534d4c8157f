// Replaying moves cube by cube, with sets of occupied cells.
#include "tests/disassembly/move_replay.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace korvandel::disassembly {

namespace {

using Key = std::tuple<int, int, int>;

geometry::Cell shifted(const geometry::Cell& c, const geometry::Cell& by) {
  return {c.x + by.x, c.y + by.y, c.z + by.z};
}

// Half the direction's number is its axis and its parity the sign, so the directions must be
// numbered +x, -x, +y, -y, +z, -z.
int along(const geometry::Cell& c, Direction direction) {
  const int axis = static_cast<int>(direction) / 2;
  return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
}

}  // namespace

std::string replayFault(const std::vector<DisassemblyPiece>& pieces,
                        const std::vector<Move>& moves) {
  // The given cells are never changed: a piece stands at its cells plus its offset, which carries
  // over from move to move.
  std::vector<geometry::Cell> offset(pieces.size(), {0, 0, 0});
  std::vector<int> part(pieces.size(), 0);
  int parts = 1;
  for (size_t m = 0; m < moves.size(); ++m) {
    const Move& move = moves[m];
    const std::string where = std::string("move ") + std::to_string(m + 1) + ": ";
    if (move.pieces.empty()) return where + "no piece";
    const int moved_part = part[static_cast<size_t>(move.pieces.front())];
    std::vector<bool> moving(pieces.size(), false);
    for (const int p : move.pieces) {
      if (part[static_cast<size_t>(p)] != moved_part) return where + "pieces of two parts";
      moving[static_cast<size_t>(p)] = true;
    }
    // Cells of the pieces of this part that stay. Parts removed earlier are left out, so a move
    // may pass through where they were.
    std::set<Key> standing;
    std::vector<int> rest;
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (part[p] != moved_part || moving[p]) continue;
      rest.push_back(static_cast<int>(p));
      for (const auto& c : pieces[p].cells) {
        const auto at = shifted(c, offset[p]);
        standing.insert({at.x, at.y, at.z});
      }
    }
    if (rest.empty()) return where + "moves a whole part";
    if (move.steps < 1) return where + "no step";
    const geometry::Cell unit = unitStep(move.direction);
    // Testing after each unit step, not just at the end, catches a piece that would jump over a
    // cube. Moving pieces share one shift and are not tested against each other.
    for (int s = 0; s < move.steps; ++s) {
      for (const int p : move.pieces) {
        offset[static_cast<size_t>(p)] = shifted(offset[static_cast<size_t>(p)], unit);
        for (const auto& c : pieces[static_cast<size_t>(p)].cells) {
          const auto at = shifted(c, offset[static_cast<size_t>(p)]);
          if (standing.count({at.x, at.y, at.z})) return where + "a cube meets another";
        }
      }
    }
    if (!move.removes) continue;
    // Clear: every moved cube beyond every standing one along the direction.
    const bool positive = static_cast<int>(move.direction) % 2 == 0;
    // The moved cube nearest the rest, starting from the extreme that any cube replaces. A cube
    // slid along -x to x = -1 gives -1; a block standing at x = 0 to 4 is then clear, since none
    // of its cubes has x <= -1.
    int moved_near = positive ? INT32_MAX : INT32_MIN;
    for (const int p : move.pieces) {
      for (const auto& c : pieces[static_cast<size_t>(p)].cells) {
        const int v = along(shifted(c, offset[static_cast<size_t>(p)]), move.direction);
        moved_near = positive ? std::min(moved_near, v) : std::max(moved_near, v);
      }
    }
    for (const int p : rest) {
      for (const auto& c : pieces[static_cast<size_t>(p)].cells) {
        const int v = along(shifted(c, offset[static_cast<size_t>(p)]), move.direction);
        if (positive ? v >= moved_near : v <= moved_near)
          return where + "the removed pieces are not clear";
      }
    }
    // The removed pieces take a new part number and the rest keep theirs, so later moves cannot
    // mix the two.
    for (const int p : move.pieces) part[static_cast<size_t>(p)] = parts;
    ++parts;
  }
  for (int k = 0; k < parts; ++k) {
    std::vector<int> members;
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (part[p] == k) members.push_back(static_cast<int>(p));
    }
    const int group = members.empty() ? 0 : pieces[static_cast<size_t>(members.front())].group;
    // Group 0 means no group: two pieces of group 0 left in one part are a fault, two of group 1
    // are not.
    const bool one_group = group > 0 && std::all_of(members.begin(), members.end(), [&](int p) {
                             return pieces[static_cast<size_t>(p)].group == group;
                           });
    if (members.size() > 1 && !one_group)
      return std::string("a part of ") + std::to_string(members.size()) + " pieces is left";
  }
  return "";
}

}  // namespace korvandel::disassembly
