// How the distinct assemblies of a run come apart (--disassemble): each grid's copies as the
// pieces of a disassembly (their weights and groups the puzzle's), taken apart on threads, each
// assembly on its own, and the outcome as a section notes it.
#pragma once

#include <vector>

#include "format/puzzle_section.h"
#include "puzzle/puzzle.h"

namespace korvandel::cli {

// How one assembly comes apart; moves name copy numbers as the grid does.
format::Disassembly disassemblyOf(const puzzle::Puzzle& puzzle, const format::Grid& grid);

// disassemblyOf each grid, on up to `threads` threads; in the grids' order.
std::vector<format::Disassembly> disassemblyOfEach(const puzzle::Puzzle& puzzle,
                                                   const std::vector<format::Grid>& grids,
                                                   int threads);

}  // namespace korvandel::cli
