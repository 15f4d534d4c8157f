// The two kinds of section become one model. A built-in run's grid cell (X, Y, Z) is the
// drawings' (X - 1, Y - 1, Z - 1); a puzzle run's cell (x, y, z) is the drawings' (x, z, y):
//
//     puzzle file                drawings
//     x column, left to right    x, to the right
//     y row, back to front       z, towards the viewer
//     z layer, bottom to top     y, up
//
// A puzzle run's target is listed row by row, each row layer by layer, as the section draws it;
// the assemblies list their copies in that order.
#include "pictures/solution_file.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "format/builtin_section.h"
#include "format/section_texts.h"
#include "format/solution_file.h"

namespace korvandel::pictures {

namespace {

Cell drawnCell(const Cell& c) { return {c.x, c.z, c.y}; }

Section builtInModel(const format::BuiltInSection& read) {
  Section section;
  section.kind = SectionKind::kBuiltIn;
  section.symmetry = format::kRotations;
  section.box = {3, 3, 3};
  for (int i = 0; i < section.box.volume(); ++i) section.target.push_back(section.box.cellAt(i));
  for (int p = 0; p < format::kBuiltInPieces; ++p) {
    const format::BuiltInPiece& piece = format::builtInPieces()[static_cast<size_t>(p)];
    section.pieces.push_back({piece.label, p, piece.shape, p, 1});
    section.copy_piece.push_back(p);
    section.copy_number.push_back(p);
  }
  section.assemblies.reserve(read.solutions.size() * section.target.size());
  for (const format::BuiltInGrid& grid : read.solutions) {
    section.assemblies.insert(section.assemblies.end(), grid.begin(), grid.end());
  }
  section.banner_line = read.banner_line;
  section.in_all = static_cast<int64_t>(read.solutions.size()) + read.duplicates;
  return section;
}

// The model's target, in the section's drawing order (row, layer, column), as indices into the
// puzzle's target (scan order).
std::vector<size_t> drawingOrder(const std::vector<Cell>& target) {
  std::vector<size_t> order(target.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&target](size_t a, size_t b) {
    const Cell& p = target[a];
    const Cell& q = target[b];
    if (p.y != q.y) return p.y < q.y;
    if (p.z != q.z) return p.z < q.z;
    return p.x < q.x;
  });
  return order;
}

// The format's axes are the puzzle file's; its copies are numbered from 1.
AssemblyApart apartModel(const format::Disassembly& read) {
  static constexpr int kDrawnAxis[3] = {0, 2, 1};
  AssemblyApart apart;
  apart.outcome = read.outcome == format::Disassembly::Outcome::kComesApart
                      ? AssemblyApart::Outcome::kComesApart
                  : read.outcome == format::Disassembly::Outcome::kNotDecided
                      ? AssemblyApart::Outcome::kNotDecided
                      : AssemblyApart::Outcome::kDoesNotComeApart;
  apart.level = read.level;
  apart.why = read.why;
  for (const format::AssemblyMove& move : read.moves) {
    ApartMove drawn = {{}, kDrawnAxis[move.axis], move.sign, move.steps};
    for (const int number : move.copies) drawn.copies.push_back(number - 1);
    apart.moves.push_back(std::move(drawn));
  }
  return apart;
}

Section puzzleModel(const format::PuzzleSection& read) {
  const puzzle::Puzzle& puzzle = read.puzzle;
  Section section;
  section.kind = SectionKind::kPuzzle;
  section.title = read.title;
  section.symmetry = std::string(read.mirror ? format::kRotationsAndReflections : format::kRotations);
  if (read.part.parts != 0) {
    section.part = std::to_string(read.part.part) + std::string(" of ") + std::to_string(read.part.parts);
  }
  section.box = {puzzle.box.x, puzzle.box.z, puzzle.box.y};
  const std::vector<size_t> order = drawingOrder(puzzle.target);
  for (const size_t i : order) section.target.push_back(drawnCell(puzzle.target[i]));
  for (size_t p = 0; p < puzzle.pieces.size(); ++p) {
    const puzzle::PuzzlePiece& piece = puzzle.pieces[p];
    Shape shape;
    for (const Cell& c : piece.cubes) shape.push_back(drawnCell(c));
    section.pieces.push_back({"'" + piece.name + "'", static_cast<int>(p) + 1,
                              geometry::inCorner(std::move(shape)), section.copyCount(),
                              piece.copies});
    for (int k = 0; k < piece.copies; ++k) {
      section.copy_number.push_back(section.copyCount() + 1);
      section.copy_piece.push_back(static_cast<int>(p));
    }
  }
  section.assemblies.reserve(read.grids.size() * order.size());
  const int bytes = puzzle::bytesPerCell(puzzle::copyCount(puzzle));
  for (const format::Grid& grid : read.grids) {
    for (const size_t i : order) {
      const int copy = puzzle::copyAt(grid, i, bytes);
      section.assemblies.push_back(copy == 0 ? kLeftEmpty : static_cast<uint16_t>(copy - 1));
    }
  }
  section.banner_line = read.lines.banner;
  section.interrupted = !read.complete;
  section.unshown = read.unshown;
  section.in_all = read.assemblies;
  section.disassembled = read.disassembled;
  for (const format::Disassembly& d : read.disassemblies) section.apart.push_back(apartModel(d));
  return section;
}

}  // namespace

int readSolutionSource(io::ByteSource& source, size_t max_section_bytes, Section* section,
                       io::FileError* error) {
  format::RunSection read;
  if (!format::readLastSection(source, max_section_bytes, &read, error)) return 0;
  if (const auto* builtin = std::get_if<format::BuiltInSection>(&read)) {
    *section = builtInModel(*builtin);
  } else {
    *section = puzzleModel(std::get<format::PuzzleSection>(read));
  }
  return 1;
}

int parseSolutionText(std::string_view text, Section* section, io::FileError* error) {
  io::TextSource source(text);
  return readSolutionSource(source, std::numeric_limits<size_t>::max(), section, error);
}

}  // namespace korvandel::pictures
