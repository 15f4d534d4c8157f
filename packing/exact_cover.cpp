// Items named by cell coordinates and copy numbers; options in the order of the placement rows.
#include "packing/exact_cover.h"

#include <string>

namespace {

std::string cellItem(const Cell& c) {
  return "x" + std::to_string(c.x) + "y" + std::to_string(c.y) + "z" + std::to_string(c.z);
}

std::string copyItem(int number) { return "p" + std::to_string(number); }

void writeHeader(FILE* out, const Puzzle& puzzle, const PackingProblem& problem) {
  std::fprintf(out, "| %d target cells, %d piece copies\n", problem.cell_count, copyCount(puzzle));
  for (size_t t = 0; t < puzzle.pieces.size(); ++t) {
    const PieceType& type = problem.types[t];
    std::fprintf(out, "| piece %zu '%s': %s", t + 1, puzzle.pieces[t].name.c_str(),
                 copyItem(type.first_number).c_str());
    if (type.copies > 1) std::fprintf(out, "-%s", copyItem(type.first_number + type.copies - 1).c_str());
    std::fprintf(out, "\n");
  }
}

}  // namespace

void writeExactCover(FILE* out, const Puzzle& puzzle, const PackingProblem& problem) {
  writeHeader(out, puzzle, problem);
  std::string items;
  for (const Cell& c : problem.cells) items += cellItem(c) + " ";
  for (int number = 1; number <= copyCount(puzzle); ++number) items += copyItem(number) + " ";
  items.back() = '\n';
  std::fputs(items.c_str(), out);
  for (const PieceType& type : problem.types) {
    for (int k = 0; k < type.copies; ++k) {
      for (size_t p = 0; p < problem.masks.size(); ++p) {
        if (&problem.types[problem.placement_type[p]] != &type) continue;
        std::string option = copyItem(type.first_number + k);
        for (CellMask mask = problem.masks[p]; mask != 0; mask &= mask - 1)
          option += " " + cellItem(problem.cells[problem.scan_of[lowestCell(mask)]]);
        option += "\n";
        std::fputs(option.c_str(), out);
      }
    }
  }
}
