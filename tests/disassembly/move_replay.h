// The tests' own check of a disassembly's moves: played one unit step at a time on the pieces as
// given, each move within one part, no cube ever on another of its part, each removal leaving
// the removed pieces clear of the rest, and at the end every part one piece or one group.
#pragma once

#include <string>
#include <vector>

#include "disassembly/disassembly.h"

namespace korvandel::disassembly {

// "" when the moves take the pieces apart so; else what went wrong first.
std::string replayFault(const std::vector<DisassemblyPiece>& pieces,
                        const std::vector<Move>& moves);

}  // namespace korvandel::disassembly
