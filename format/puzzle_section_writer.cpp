// Every drawing is built in one buffer of blanks, its rows one after another, into which each
// cell's three characters are put ("  X" or "  ." in a drawing, "%3d" in a grid):
//
//     row y = 0:  "  X  X  .    X  .  X\n"     cell (x, y, z) at column z * (3X + 2) + 3x of
//     row y = 1:  "  X  .  .    .  .  X\n"     its row, a row Z * (3X + 2) - 2 wide; the two
//                  \_layer 0/  \_layer 1/       blanks between layers, and a grid's cells
//                                               outside the target, stay blank
#include "format/puzzle_section_writer.h"

#include <cinttypes>

#include "format/section_texts.h"
#include "geometry/rotations.h"

namespace korvandel::format {

namespace {

class DrawingBuffer {
 public:
  explicit DrawingBuffer(const geometry::Box& box)
      : layer_width_(3 * static_cast<size_t>(box.x) + 2),
        row_width_(static_cast<size_t>(box.z) * layer_width_ - 2),
        text_(static_cast<size_t>(box.y) * (row_width_ + 1), ' ') {
    for (size_t row_end = row_width_; row_end < text_.size(); row_end += row_width_ + 1) {
      text_[row_end] = '\n';
    }
  }

  // Puts the three characters of a cell's text.
  void put(const geometry::Cell& c, const char* cell_text) {
    const size_t at = static_cast<size_t>(c.y) * (row_width_ + 1) +
                      static_cast<size_t>(c.z) * layer_width_ + 3 * static_cast<size_t>(c.x);
    text_.replace(at, 3, cell_text, 3);
  }

  std::string take() { return std::move(text_); }

 private:
  size_t layer_width_;
  size_t row_width_;
  std::string text_;
};

const char* plural(int64_t n, const char* one, const char* many) { return n == 1 ? one : many; }

std::string number(int64_t n) { return std::to_string(n); }

// fwrite rather than fputs: a title is written whole, whatever bytes it holds.
void put(FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

// The rows of a drawing of a box (target or piece): "  X" where cells has a cube, "  ." elsewhere.
std::string markDrawing(const geometry::Box& box, const geometry::Shape& cells) {
  DrawingBuffer drawing(box);
  for (int i = 0; i < box.volume(); ++i) drawing.put(box.cellAt(i), "  .");
  for (const geometry::Cell& c : cells) drawing.put(c, "  X");
  return drawing.take();
}

std::string bannerLine(const std::string& title) {
  return std::string(kPuzzleBanner) + title + "'";
}

}  // namespace

std::string gridText(const puzzle::Puzzle& puzzle, const Grid& grid) {
  DrawingBuffer drawing(puzzle.box);
  for (size_t i = 0; i < puzzle.target.size(); ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", static_cast<unsigned char>(grid[i]));
    drawing.put(puzzle.target[i], text);
  }
  return drawing.take();
}

size_t orientationCount(const puzzle::PuzzlePiece& piece) {
  return geometry::orientationsOf(piece.cubes).size();
}

std::string conventionLine(bool mirror) {
  return std::string(kDistinctUnder) + std::string(mirror ? kRotationsAndReflections : kRotations);
}

std::string partLine(RunPart part) {
  return std::string(kPart) + number(part.part) + " of " + number(part.parts);
}

std::string digestText(uint64_t digest) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, digest);
  return text;
}

// "Cut: 51972 work units, digest 0123456789abcdef, korvandel-cube 1.0"
std::string cutLine(const RunCut& cut) {
  return std::string(kCut) + number(cut.units) + plural(cut.units, " work unit", " work units") +
         ", digest " + digestText(cut.digest) + ", " + cut.program;
}

std::string targetLine(const puzzle::Puzzle& puzzle) {
  const geometry::Box& box = puzzle.box;
  return std::string(kTarget) + number(static_cast<int64_t>(puzzle.target.size())) +
         " cells in a " + number(box.x) + " x " + number(box.y) + " x " + number(box.z) + " box";
}

// "Piece 2 'unit': 1 cube, 3 copies numbered 2-4, 1 orientation"
std::string pieceLine(int piece_number, const puzzle::PuzzlePiece& piece, int first_copy,
                      size_t orientations) {
  const auto cubes = static_cast<int64_t>(piece.cubes.size());
  const auto turns = static_cast<int64_t>(orientations);
  std::string line =
      std::string(kPiece) + number(piece_number) + " '" + piece.name + "': " + number(cubes) +
      plural(cubes, " cube, ", " cubes, ") + number(piece.copies) +
      plural(piece.copies, " copy numbered ", " copies numbered ") + number(first_copy);
  if (piece.copies != 1) line += '-' + number(first_copy + piece.copies - 1);
  return line + ", " + number(turns) + plural(turns, " orientation", " orientations");
}

std::string assemblyLine(size_t number) { return std::string(kAssembly) + std::to_string(number); }

std::string totalsLine(int64_t distinct, int64_t assemblies, bool complete) {
  return std::string(complete ? kComplete : kInterrupted) + number(distinct) +
         " distinct assemblies, " + number(assemblies) + " assemblies in all";
}

std::string totalsText(int64_t distinct, int64_t assemblies, bool complete) {
  return totalsLine(distinct, assemblies, complete) + "\n";
}

std::string headText(const PuzzleSection& section) {
  const puzzle::Puzzle& puzzle = section.puzzle;
  std::string out = bannerLine(section.title) + "\n\n" + conventionLine(section.mirror) + "\n";
  if (section.part.parts != 0) out += partLine(section.part) + "\n" + cutLine(section.cut) + "\n";
  out += '\n' + targetLine(puzzle) + "\n" + markDrawing(puzzle.box, puzzle.target) + "\n";
  int first_copy = 1;
  for (size_t p = 0; p < puzzle.pieces.size(); ++p) {
    const puzzle::PuzzlePiece& piece = puzzle.pieces[p];
    out += pieceLine(static_cast<int>(p) + 1, piece, first_copy, orientationCount(piece)) + "\n";
    out += markDrawing(geometry::boundingBox(piece.cubes), piece.cubes);
    first_copy += piece.copies;
  }
  return out + "\n";
}

void writePuzzleSection(FILE* out, const PuzzleSection& section) {
  put(out, headText(section));
  for (size_t g = 0; g < section.grids.size(); ++g) {
    put(out, assemblyLine(g + 1) + "\n" + gridText(section.puzzle, section.grids[g]));
  }
  put(out, '\n' + totalsText(static_cast<int64_t>(section.grids.size()), section.assemblies,
                             section.complete));
}

}  // namespace korvandel::format
