// Taking an assembly apart: a breadth-first search over the pieces' translations finds the fewest
// moves until some group of pieces can slide out for good, splits the puzzle there into the part
// removed and the part left, and takes each apart the same way, until every part is one piece or
// the pieces of one declared group. The first removal found is kept: a part that then does not
// come apart is not retried with another removal.
//
// A move slides one group of pieces (keeping their relative positions) k >= 1 unit steps along
// one axis direction, no cube overlapping another at any step. Groups of at most half the part's
// pieces are tried (sliding the rest one way is sliding the group the other). Where several
// removals are possible in the first state that allows one, the search prefers a single piece,
// then smaller groups, then the directions in the order of Direction, then the pieces in number
// order. Of the two sides of a split the side that slid counts as removed, unless its heaviest
// piece is heavier than the heaviest of the rest: then the rest counts as removed, sliding the
// other way, so that a cage or a box stays where it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disassembly/level.h"
#include "geometry/cell.h"

namespace korvandel::disassembly {

// The pieces a disassembly takes, at most this many; and the most cells an assembly's box may
// span on a side, so that every translation fits a small integer.
inline constexpr int kMaxDisassemblyPieces = 64;
inline constexpr int kMaxDisassemblySide = 1024;

// The states a disassembly may visit (in all its searches together) by default.
inline constexpr int64_t kDefaultMaxStates = 1000000;

enum class Direction : uint8_t { kPlusX, kMinusX, kPlusY, kMinusY, kPlusZ, kMinusZ };

// The unit step of a direction, and the direction opposite.
geometry::Cell unitStep(Direction direction);
Direction opposite(Direction direction);

struct DisassemblyPiece {
  std::vector<geometry::Cell> cells;  // in the assembled position, any integers, no cell twice
  int weight = 1;                     // the heavier side of a split stays
  int group = 0;                      // > 0: the pieces of one group need not come apart
};

struct Move {
  std::vector<int> pieces;  // the pieces slid together, indices of the input, ascending
  Direction direction = Direction::kPlusX;
  // The unit steps slid. For the removing move of a separation (removes true): the steps after
  // which the removed pieces' box is clear of the box of the pieces left.
  int steps = 0;
  bool removes = false;
};

struct Disassembly {
  enum class Outcome { kComesApart, kDoesNotComeApart, kNotDecided };
  Outcome outcome = Outcome::kNotDecided;
  // Comes apart: the level (levelString of tree), "" for a single piece or a single group.
  std::string level;
  SeparationTree tree;  // comes apart with at least one separation: its separations
  // Comes apart: every move, in the order performed: a separation's own moves up to and with its
  // removing move, then (the same way, recursively) those of the part left, then those of the
  // part removed. Each move is relative: the pieces it names slide, all others stay.
  std::vector<Move> moves;
  int64_t states_visited = 0;  // in all searches, the start states included
  // Not decided: why, one line, e.g. "not decided: the limit of 1000000 states was reached".
  std::string note;
};

struct DisassemblyLimits {
  int64_t max_states = kDefaultMaxStates;  // states visited in all searches together
};

// Takes the assembly apart. Pieces without a cell, pieces that share a cell, more than
// kMaxDisassemblyPieces pieces or a box wider than kMaxDisassemblySide are not decided, with
// the reason in note; so is a search past the state limit or out of memory.
Disassembly disassemble(const std::vector<DisassemblyPiece>& pieces,
                        const DisassemblyLimits& limits = {});

}  // namespace korvandel::disassembly
