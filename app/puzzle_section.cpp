// Drawings and the section of a puzzle run.
#include "app/puzzle_section.h"

#include <cinttypes>
#include <filesystem>
#include <functional>

namespace {

// Writes the cells of a box as drawing lines; cellText gives each cell's three characters.
void writeDrawing(FILE* out, const BoxSize& box, const std::function<void(char*, const Cell&)>& cellText) {
  // One text line per y, with the z layers side by side: a 3 x 2 x 2 box gives two lines, each
  // with two groups of nine characters, two spaces apart.
  for (int y = 0; y < box.y; ++y) {
    for (int z = 0; z < box.z; ++z) {
      if (z > 0) std::fputs("  ", out);
      for (int x = 0; x < box.x; ++x) {
        // The callbacks pass this size to snprintf as a literal 8, so the two must change
        // together.
        char text[8];
        cellText(text, {x, y, z});
        std::fputs(text, out);
      }
    }
    std::fputs("\n", out);
  }
}

// Measures from the origin, not from the smallest cell: (0,0,0) and (2,1,0) give 3 x 2 x 1. An
// empty list gives a box of zeros, for which writeDrawing prints nothing.
BoxSize boundingBox(const std::vector<Cell>& cells) {
  BoxSize box{0, 0, 0};
  for (const Cell& c : cells) box = {std::max(box.x, c.x + 1), std::max(box.y, c.y + 1), std::max(box.z, c.z + 1)};
  return box;
}

bool contains(const std::vector<Cell>& cells, const Cell& c) {
  for (const Cell& d : cells) {
    if (d.x == c.x && d.y == c.y && d.z == c.z) return true;
  }
  return false;
}

const char* plural(long long n, const char* one, const char* many) { return n == 1 ? one : many; }

void writePieceLine(FILE* out, int number, const PuzzlePiece& piece, const PieceType& type) {
  // Sizes are widened to long long to match both the %lld conversions and the parameter of plural.
  const auto cubes = static_cast<long long>(piece.cubes.size());
  const auto orientations = static_cast<long long>(type.orientations.size());
  std::fprintf(out, "Piece %d '%s': %lld %s, %d %s numbered ", number, piece.name.c_str(), cubes,
               plural(cubes, "cube", "cubes"), type.copies, plural(type.copies, "copy", "copies"));
  if (type.copies == 1) {
    std::fprintf(out, "%d", type.first_number);
  } else {
    // Copies take consecutive numbers: first_number 4 with 3 copies prints 4-6.
    std::fprintf(out, "%d-%d", type.first_number, type.first_number + type.copies - 1);
  }
  std::fprintf(out, ", %lld %s\n", orientations, plural(orientations, "orientation", "orientations"));
}

}  // namespace

// The puzzle's own title wins; without one, a file named puzzles/cross.txt gives the title cross.
std::string puzzleTitle(const Puzzle& puzzle, const std::string& puzzle_file) {
  if (!puzzle.title.empty()) return puzzle.title;
  return std::filesystem::path(puzzle_file).stem().string();
}

void writePuzzleHead(FILE* out, const std::string& title, const Puzzle& puzzle,
                     const PackingProblem& problem, bool mirror) {
  std::fprintf(out, "Korvandel Cube Solver - puzzle '%s'\n\n", title.c_str());
  std::fprintf(out, "Distinct under: %s\n\n", mirror ? "rotations and reflections" : "rotations");
  const BoxSize& box = puzzle.box;
  std::fprintf(out, "Target: %d cells in a %d x %d x %d box\n", problem.cell_count, box.x, box.y, box.z);
  writeDrawing(out, box, [&problem](char* text, const Cell& c) {
    std::snprintf(text, 8, "  %c", targetCellAt(problem, c) >= 0 ? 'X' : '.');
  });
  std::fputs("\n", out);
  for (size_t p = 0; p < puzzle.pieces.size(); ++p) {
    const PuzzlePiece& piece = puzzle.pieces[p];
    // problem.types must run parallel to puzzle.pieces, since the same index p reads both; the
    // printed piece number is p + 1.
    writePieceLine(out, static_cast<int>(p) + 1, piece, problem.types[p]);
    writeDrawing(out, boundingBox(piece.cubes), [&piece](char* text, const Cell& c) {
      std::snprintf(text, 8, "  %c", contains(piece.cubes, c) ? 'X' : '.');
    });
  }
  std::fputs("\n", out);
}

// The form holds one entry per target cell, at the index targetCellAt returns. A negative index
// marks a box cell outside the target, which is left as three blanks so that the columns stay
// aligned.
void writeAssemblyGrid(FILE* out, const PackingProblem& problem, const AssemblyForm& form) {
  writeDrawing(out, problem.box, [&](char* text, const Cell& c) {
    const int cell = targetCellAt(problem, c);
    if (cell < 0) {
      std::snprintf(text, 8, "   ");
    } else {
      // Without the cast, a piece number above 127 held in a signed char would print as negative.
      std::snprintf(text, 8, "%3d", static_cast<unsigned char>(form[static_cast<size_t>(cell)]));
    }
  });
}

void writeSearchTotals(FILE* out, int64_t distinct, int64_t assemblies) {
  std::fprintf(out, "Search complete: %" PRId64 " distinct assemblies, %" PRId64 " assemblies in all\n",
               distinct, assemblies);
}

void writePuzzleSection(FILE* out, const std::string& title, const Puzzle& puzzle,
                        const PackingProblem& problem, bool mirror,
                        const DistinctAssemblies& distinct, int64_t assemblies) {
  writePuzzleHead(out, title, puzzle, problem, mirror);
  int number = 0;
  // Assemblies are numbered from 1 in the order forms() yields them, so the numbers follow that
  // order and not the order of discovery.
  for (const AssemblyForm& form : distinct.forms()) {
    std::fprintf(out, "Assembly %d\n", ++number);
    writeAssemblyGrid(out, problem, form);
  }
  std::fputs("\n", out);
  writeSearchTotals(out, distinct.count(), assemblies);
}
