// Items named by cell coordinates and copy numbers; options in the order of the placement rows.
#include "packing/exact_cover.h"

namespace korvandel::packing {

namespace {

void writeCell(FILE* out, const Cell& c) { std::fprintf(out, "x%dy%dz%d", c.x, c.y, c.z); }

void writeHeader(FILE* out, const Puzzle& puzzle, const PackingProblem& problem) {
  const int open = puzzle::cellsOfKind(puzzle, puzzle::kMayStayEmpty);
  if (open == 0) {
    std::fprintf(out, "| %d target cells, %d piece copies\n", problem.cell_count,
                 copyCount(puzzle));
  } else {
    std::fprintf(out,
                 "| %d target cells, %d of them secondary (they may stay empty), %d piece copies\n",
                 problem.cell_count, open, copyCount(puzzle));
  }
  for (size_t t = 0; t < puzzle.pieces.size(); ++t) {
    const PieceType& type = problem.types[t];
    // The index t serves both puzzle.pieces and problem.types, so the two must run in the same
    // order. A type with first_number 3 and 2 copies reads p3-p4.
    std::fprintf(out, "| piece %zu '%s': p%d", t + 1, puzzle.pieces[t].name.c_str(), type.first_number);
    if (type.copies > 1) std::fprintf(out, "-p%d", type.first_number + type.copies - 1);
    std::fputc('\n', out);
  }
}

}  // namespace

void writeExactCover(FILE* out, const Puzzle& puzzle, const PackingProblem& problem) {
  writeHeader(out, puzzle, problem);
  for (size_t i = 0; i < problem.cells.size(); ++i) {
    // Cells that must be filled come first, each with a trailing space, so that the copy numbers
    // continue the same line.
    if (problem.cell_kind[i] != puzzle::kMustFill) continue;
    writeCell(out, problem.cells[i]);
    std::fputc(' ', out);
  }
  for (int number = 1; number <= copyCount(puzzle); ++number)
    std::fprintf(out, number < copyCount(puzzle) ? "p%d " : "p%d", number);
  // From this bar on the items are secondary: a cover may leave them out.
  if (problem.open_cells) std::fputs(" |", out);
  for (size_t i = 0; i < problem.cells.size(); ++i) {
    if (problem.cell_kind[i] == puzzle::kMustFill) continue;
    std::fputc(' ', out);
    writeCell(out, problem.cells[i]);
  }
  std::fputc('\n', out);
  for (size_t t = 0; t < problem.types.size(); ++t) {
    const PieceType& type = problem.types[t];
    // Each copy repeats all placements of its type under its own number: 2 copies with 10
    // placements give 20 lines. Swapping those two copies thus gives another cover of the same
    // assembly.
    for (int k = 0; k < type.copies; ++k) {
      for (uint32_t p = 0; p < problem.placementCount(); ++p) {
        if (problem.placement_type[p] != t) continue;
        std::fprintf(out, "p%d", type.first_number + k);
        for (const uint16_t cell : problem.cellsOf(p)) {
          std::fputc(' ', out);
          // Placements hold search-order cell numbers, but problem.cells is indexed in scan order;
          // without scan_of the option would name the wrong cells.
          writeCell(out, problem.cells[problem.scan_of[cell]]);
        }
        std::fputc('\n', out);
      }
    }
  }
}

}  // namespace korvandel::packing
