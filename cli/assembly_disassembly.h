// How the distinct assemblies of a run come apart (--disassemble): each grid's copies as the
// pieces of a disassembly (their weights and groups the puzzle's), taken apart on threads, each
// assembly on its own, and the outcome as a section notes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "disassembly/disassembly.h"
#include "format/puzzle_section.h"
#include "puzzle/puzzle.h"

namespace korvandel::cli {

// The copies a grid uses, in ascending number, as a disassembly's pieces: each copy's cells, with
// its piece's weight and group.
std::vector<disassembly::DisassemblyPiece> disassemblyPieces(const puzzle::Puzzle& puzzle,
                                                             const format::Grid& grid);

// How one assembly comes apart; moves name copy numbers as the grid does.
format::Disassembly disassemblyOf(const puzzle::Puzzle& puzzle, const format::Grid& grid);

// The note of a grid left when the run was stopped before it was taken apart.
inline constexpr const char* kStoppedFirst = "the run was stopped before it was taken apart";

// disassemblyOf each grid, on up to `threads` threads, in the grids' order, counting in *done the
// grids taken apart; once `stop` is true the grids not yet taken are left Not decided
// (kStoppedFirst).
std::vector<format::Disassembly> disassemblyOfEach(const puzzle::Puzzle& puzzle,
                                                   const std::vector<format::Grid>& grids,
                                                   int threads, const std::atomic<bool>& stop,
                                                   std::atomic<int64_t>* done);

}  // namespace korvandel::cli
