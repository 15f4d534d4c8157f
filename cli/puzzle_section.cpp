// Drawings and the section of a puzzle run.
#include "cli/puzzle_section.h"

#include <cinttypes>
#include <filesystem>
#include <functional>

namespace korvandel::cli {

namespace {

// Appends the cells of a box as drawing lines; cellText gives each cell's three characters.
void addDrawing(std::string& out, const geometry::Box& box, const std::function<void(char*, const geometry::Cell&)>& cellText) {
  // One output line per y, with the z layers side by side and two blanks between them: a 3 x 2 x 2
  // box gives 2 lines of 3 * 3 + 2 + 3 * 3 = 20 characters.
  for (int y = 0; y < box.y; ++y) {
    for (int z = 0; z < box.z; ++z) {
      if (z > 0) out += "  ";
      for (int x = 0; x < box.x; ++x) {
        char text[8];
        // The buffer starts uninitialised, so cellText must leave a terminated string in it;
        // exactly three characters keep the columns aligned.
        cellText(text, {x, y, z});
        out += text;
      }
    }
    out += "\n";
  }
}

// printf into a string.
template <class... Args>
void addFormatted(std::string& out, const char* format, Args... args) {
  // snprintf cuts what passes 255 characters, so titles and piece names, which have no bound here,
  // are appended with += instead.
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  out += text;
}

bool contains(const std::vector<geometry::Cell>& cells, const geometry::Cell& c) {
  // A linear search, repeated for each cell addDrawing visits. Those count from (0, 0, 0), so a
  // cube shows only if its coordinates do too.
  for (const geometry::Cell& d : cells) {
    if (d.x == c.x && d.y == c.y && d.z == c.z) return true;
  }
  return false;
}

const char* plural(long long n, const char* one, const char* many) { return n == 1 ? one : many; }

void addPieceLine(std::string& out, int number, const puzzle::PuzzlePiece& piece, const packing::PieceType& type) {
  const auto cubes = static_cast<long long>(piece.cubes.size());
  const auto orientations = static_cast<long long>(type.orientations.size());
  out += "Piece " + std::to_string(number) + " '" + piece.name + "': ";
  addFormatted(out, "%lld %s, %d %s numbered ", cubes, plural(cubes, "cube", "cubes"), type.copies,
               plural(type.copies, "copy", "copies"));
  if (type.copies == 1) {
    addFormatted(out, "%d", type.first_number);
  } else {
    // Copies hold consecutive numbers: three copies from 4 on print as 4-6, while a single one
    // prints as 4 alone.
    addFormatted(out, "%d-%d", type.first_number, type.first_number + type.copies - 1);
  }
  addFormatted(out, ", %lld %s\n", orientations, plural(orientations, "orientation", "orientations"));
}

}  // namespace

std::string puzzleTitle(const puzzle::Puzzle& puzzle, const std::string& puzzle_file) {
  if (!puzzle.title.empty()) return puzzle.title;
  // stem() drops the directory and the last extension only: puzzles/cube.v2.txt gives cube.v2.
  return std::filesystem::path(puzzle_file).stem().string();
}

std::string puzzleHeadText(const std::string& title, const puzzle::Puzzle& puzzle, const packing::PackingProblem& problem,
                           bool mirror, RunPart part) {
  std::string out = "Korvandel Cube Solver - puzzle '" + title + "'\n\n";
  out += std::string("Distinct under: ") + (mirror ? "rotations and reflections" : "rotations") + "\n";
  if (part.parts != 0) addFormatted(out, "Part: %d of %d\n", part.part, part.parts);
  out += "\n";
  const geometry::Box& box = puzzle.box;
  addFormatted(out, "Target: %d cells in a %d x %d x %d box\n", problem.cell_count, box.x, box.y, box.z);
  addDrawing(out, box, [&problem](char* text, const geometry::Cell& c) {
    std::snprintf(text, 8, "  %c", packing::targetCellAt(problem, c) >= 0 ? 'X' : '.');
  });
  out += "\n";
  for (size_t p = 0; p < puzzle.pieces.size(); ++p) {
    const puzzle::PuzzlePiece& piece = puzzle.pieces[p];
    // Types are matched to pieces by index, so the problem must come from this same puzzle with
    // its types in piece order.
    addPieceLine(out, static_cast<int>(p) + 1, piece, problem.types[p]);
    addDrawing(out, geometry::boundingBox(piece.cubes), [&piece](char* text, const geometry::Cell& c) {
      std::snprintf(text, 8, "  %c", contains(piece.cubes, c) ? 'X' : '.');
    });
  }
  out += "\n";
  return out;
}

std::string assemblyGridText(const packing::PackingProblem& problem, const packing::AssemblyForm& form) {
  std::string out;
  addDrawing(out, problem.box, [&](char* text, const geometry::Cell& c) {
    const int cell = packing::targetCellAt(problem, c);
    if (cell < 0) {
      std::snprintf(text, 8, "   ");
    } else {
      // The cell's index in the target is also its index in the form. Going through unsigned char
      // keeps a number above 127 positive where char is signed: 200 prints as 200, not -56, and up
      // to 255 fits the three columns.
      std::snprintf(text, 8, "%3d", static_cast<unsigned char>(form[static_cast<size_t>(cell)]));
    }
  });
  return out;
}

std::string searchTotalsText(int64_t distinct, int64_t assemblies, bool complete) {
  std::string out = complete ? "Search complete: " : "Search interrupted: ";
  addFormatted(out, "%" PRId64 " distinct assemblies, %" PRId64 " assemblies in all\n", distinct, assemblies);
  return out;
}

void writePuzzleSection(FILE* out, const std::string& title, const puzzle::Puzzle& puzzle,
                        const packing::PackingProblem& problem, bool mirror, RunPart part,
                        const packing::DistinctAssemblies& distinct, int64_t assemblies, bool complete) {
  std::fputs(puzzleHeadText(title, puzzle, problem, mirror, part).c_str(), out);
  int number = 0;
  for (const packing::AssemblyForm& form : distinct.forms()) {
    std::fprintf(out, "Assembly %d\n", ++number);
    std::fputs(assemblyGridText(problem, form).c_str(), out);
  }
  // The head ends with an empty line of its own, so a section without assemblies has two empty
  // lines before the totals.
  std::fputs("\n", out);
  std::fputs(searchTotalsText(distinct.count(), assemblies, complete).c_str(), out);
}

}  // namespace korvandel::cli
