// The disassembly search on small puzzles whose disassemblies are worked out by hand, every
// disassembly's moves replayed cube by cube, and the level string of trees of separations.
#include "disassembly/disassembly.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/disassembly/move_replay.h"

namespace korvandel::disassembly {

namespace {

using geometry::Cell;

// The cells of the box [low, high], less those in `minus`.
std::vector<Cell> block(Cell low, Cell high, const std::vector<Cell>& minus = {}) {
  std::vector<Cell> cells;
  for (int z = low.z; z <= high.z; ++z) {
    for (int y = low.y; y <= high.y; ++y) {
      for (int x = low.x; x <= high.x; ++x) {
        if (std::find(minus.begin(), minus.end(), Cell{x, y, z}) == minus.end())
          cells.push_back({x, y, z});
      }
    }
  }
  return cells;
}

void append(std::vector<Cell>* cells, const std::vector<Cell>& more) {
  cells->insert(cells->end(), more.begin(), more.end());
}

Disassembly checked(const std::vector<DisassemblyPiece>& pieces) {
  const Disassembly d = disassemble(pieces);
  if (d.outcome == Disassembly::Outcome::kComesApart) {
    EXPECT_EQ(replayFault(pieces, d.moves), "");
  }
  return d;
}

// A cube in a 5 x 5 x 3 block, at the end of a tunnel of three legs in the middle layer: it
// slides 2 along x, 2 along y, then out along -x. The block, heavier, stays.
TEST(Disassembly, ACubeInAZigzagTunnelNeedsThreeMoves) {
  const std::vector<Cell> tunnel = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {3, 2, 1},
                                    {3, 3, 1}, {2, 3, 1}, {1, 3, 1}, {0, 3, 1}};
  const std::vector<DisassemblyPiece> pieces = {{block({0, 0, 0}, {4, 4, 2}, tunnel), 2, 0},
                                                {{{1, 1, 1}}, 1, 0}};
  const Disassembly d = checked(pieces);
  ASSERT_EQ(d.outcome, Disassembly::Outcome::kComesApart);
  EXPECT_EQ(d.level, "3");
  ASSERT_EQ(d.moves.size(), 3u);
  EXPECT_EQ(d.moves[0].pieces, std::vector<int>{1});
  EXPECT_EQ(d.moves[0].direction, Direction::kPlusX);
  EXPECT_EQ(d.moves[0].steps, 2);
  EXPECT_EQ(d.moves[1].direction, Direction::kPlusY);
  EXPECT_EQ(d.moves[1].steps, 2);
  EXPECT_FALSE(d.moves[1].removes);
  EXPECT_EQ(d.moves[2].pieces, std::vector<int>{1});
  EXPECT_EQ(d.moves[2].direction, Direction::kMinusX);
  EXPECT_TRUE(d.moves[2].removes);
  EXPECT_EQ(d.moves[2].steps, 4);  // from x = 3 to x = -1, clear of the block
  EXPECT_EQ(d.tree.moves, 3);
  EXPECT_LE(d.states_visited, 8);  // the cube's places in the tunnel

  // Of equal weights the block is what slid (+x comes before -x): it counts as removed.
  const Disassembly light = disassemble({{pieces[0].cells, 1, 0}, pieces[1]});
  EXPECT_EQ(light.moves.back().pieces, std::vector<int>{0});
  EXPECT_EQ(light.moves.back().direction, Direction::kPlusX);
}

TEST(Disassembly, ACubeLockedInACageDoesNotComeApart) {
  const std::vector<DisassemblyPiece> pieces = {{block({0, 0, 0}, {2, 2, 2}, {{1, 1, 1}})},
                                                {{{1, 1, 1}}}};
  const Disassembly d = disassemble(pieces);
  EXPECT_EQ(d.outcome, Disassembly::Outcome::kDoesNotComeApart);
  EXPECT_EQ(d.level, "");
  EXPECT_TRUE(d.moves.empty());
  EXPECT_EQ(d.states_visited, 1);
}

// Two hooked pieces B (a cap over C) and C (a bar in it) in a frame A, between A's walls in y:
// each blocks the other along x, and A blocks them in every other direction, so that the first
// move slides B and C together 2 along x, where B comes out at the top and C through the floor's
// end. A's other half D, locked in a pocket of A, is of A's group: the two need not come apart,
// and A cannot slide without D, so sliding A is a group of two as well.
TEST(Disassembly, TheFirstMoveSlidesTwoHookedPiecesTogether) {
  std::vector<Cell> frame = block({-1, -1, -1}, {5, -1, 3});
  append(&frame, block({-1, 1, -1}, {5, 1, 3}));
  append(&frame, block({-1, 0, -1}, {-1, 0, 3}));  // left wall
  append(&frame, block({0, 0, -1}, {2, 0, -1}));   // floor, ending at x = 2
  append(&frame, block({0, 0, 3}, {1, 0, 3}));     // top, ending at x = 1
  append(&frame, block({5, 0, 1}, {5, 0, 2}));     // right wall, above C's reach
  append(&frame, {{-4, 0, 0}, {-2, 0, 0}, {-3, -1, 0}, {-3, 1, 0}, {-3, 0, -1}, {-3, 0, 1}});
  const std::vector<Cell> cap = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 0, 1}};
  const std::vector<Cell> bar = {{1, 0, 0}, {1, 0, 1}};
  const std::vector<DisassemblyPiece> pieces = {
      {frame, 1, 1}, {cap, 1, 0}, {bar, 1, 0}, {{{-3, 0, 0}}, 1, 1}};
  const Disassembly d = checked(pieces);
  ASSERT_EQ(d.outcome, Disassembly::Outcome::kComesApart);
  EXPECT_EQ(d.level, "2");
  ASSERT_EQ(d.moves.size(), 3u);
  EXPECT_EQ(d.moves[0].pieces, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.moves[0].direction, Direction::kPlusX);
  EXPECT_EQ(d.moves[0].steps, 2);
  EXPECT_EQ(d.moves[1].pieces, std::vector<int>{1});
  EXPECT_EQ(d.moves[1].direction, Direction::kPlusZ);
  EXPECT_EQ(d.moves[2].pieces, std::vector<int>{2});
  EXPECT_TRUE(d.moves[2].removes);

  // Without the group, A and D must come apart, and cannot.
  auto ungrouped = pieces;
  ungrouped[0].group = ungrouped[3].group = 0;
  EXPECT_EQ(disassemble(ungrouped).outcome, Disassembly::Outcome::kDoesNotComeApart);
}

// Plates stacked along z: each slides out along +x at once, the lowest first.
TEST(Disassembly, AStackComesApartPieceByPiece) {
  std::vector<DisassemblyPiece> pieces;
  for (int z = 0; z < 4; ++z) pieces.push_back({block({-1, -1, z}, {0, 0, z})});
  const Disassembly d = checked(pieces);
  ASSERT_EQ(d.outcome, Disassembly::Outcome::kComesApart);
  EXPECT_EQ(d.level, "1");
  ASSERT_EQ(d.moves.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(d.moves[k].pieces, std::vector<int>{static_cast<int>(k)});
    EXPECT_EQ(d.moves[k].direction, Direction::kPlusX);
    EXPECT_TRUE(d.moves[k].removes);
    EXPECT_EQ(d.moves[k].steps, 2);
  }
  EXPECT_EQ(d.states_visited, 3);  // one start state per part of two or more pieces
}

TEST(Disassembly, NothingToTakeApart) {
  for (const auto& pieces :
       {std::vector<DisassemblyPiece>{}, std::vector<DisassemblyPiece>{{{{5, -7, 2}, {5, -6, 2}}}},
        std::vector<DisassemblyPiece>{{{{0, 0, 0}}, 1, 3}, {{{1, 0, 0}}, 1, 3}}}) {
    const Disassembly d = disassemble(pieces);
    EXPECT_EQ(d.outcome, Disassembly::Outcome::kComesApart);
    EXPECT_EQ(d.level, "");
    EXPECT_TRUE(d.moves.empty());
  }
}

TEST(Disassembly, InputThatCannotBeSearchedIsNotDecided) {
  struct Case {
    std::vector<DisassemblyPiece> pieces;
    const char* note;
  };
  const Case cases[] = {
      {{{{{0, 0, 0}}}, {{{0, 0, 0}}}},
       "not decided: two pieces or one piece twice at cell (0, 0, 0)"},
      {{{{{0, 0, 0}}}, {}}, "not decided: piece 2 has no cell"},
      {{{{{0, 0, 0}}}, {{{kMaxDisassemblySide, 0, 0}}}},
       "not decided: the assembly spans more than 1024 cells along an axis"},
      {std::vector<DisassemblyPiece>(kMaxDisassemblyPieces + 1),
       "not decided: more than 64 pieces"},
  };
  for (const Case& c : cases) {
    const Disassembly d = disassemble(c.pieces);
    EXPECT_EQ(d.outcome, Disassembly::Outcome::kNotDecided);
    EXPECT_EQ(d.note, c.note);
  }
}

// A cube free in a closed 12 x 12 x 12 room reaches 1728 places and none lets it out: past the
// limit the search stops, not decided.
TEST(Disassembly, TheStateLimitEndsTheSearchUndecided) {
  const std::vector<DisassemblyPiece> pieces = {
      {block({-1, -1, -1}, {12, 12, 12}, block({0, 0, 0}, {11, 11, 11}))}, {{{0, 0, 0}}}};
  const Disassembly whole = disassemble(pieces);
  EXPECT_EQ(whole.outcome, Disassembly::Outcome::kDoesNotComeApart);
  EXPECT_EQ(whole.states_visited, 1728);
  const Disassembly limited = disassemble(pieces, {1000});
  EXPECT_EQ(limited.outcome, Disassembly::Outcome::kNotDecided);
  EXPECT_EQ(limited.note, "not decided: the limit of 1000 states was reached");
  EXPECT_EQ(limited.states_visited, 1001);
}

TEST(LevelString, AddsThePartsThatHoldASeparationOfMoreThanOneMove) {
  const SeparationTree one{1, {}, {}};
  const SeparationTree two{2, {}, {}};
  struct Case {
    SeparationTree tree;
    const char* level;
  };
  const Case cases[] = {
      {{1, {one}, {one}}, "1"},
      {{1, {{1, {two}, {}}}, {one}}, "1.1.2"},
      {{4, {{9, {{3, {}, {}}}, {}}}, {}}, "4.9.3"},
      {{1, {two}, {{3, {one}, {}}}}, "1.2.3"},
      {{5, {one}, {two}}, "5.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(levelString(c.tree), c.level);
}

}  // namespace

}  // namespace korvandel::disassembly
