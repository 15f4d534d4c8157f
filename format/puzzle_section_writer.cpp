// Every drawing is built in one buffer of blanks, its rows one after another, into which each
// cell's W characters are put ("  X" or "  ." in a drawing, W = 3; the copy number right-aligned
// in a grid, W = gridCellWidth):
//
//     row y = 0:  "  X  X  .    X  .  X\n"     cell (x, y, z) at column z * (WX + 2) + Wx of
//     row y = 1:  "  X  .  .    .  .  X\n"     its row, a row Z * (WX + 2) - 2 wide; the two
//                  \_layer 0/  \_layer 1/       blanks between layers, and a grid's cells
//                                               outside the target, stay blank
#include "format/puzzle_section_writer.h"

#include <charconv>
#include <cinttypes>
#include <algorithm>
#include <cstring>

#include "format/byte_size.h"
#include "format/section_texts.h"
#include "geometry/rotations.h"

namespace korvandel::format {

namespace {

class DrawingBuffer {
 public:
  explicit DrawingBuffer(const geometry::Box& box, int cell_width = 3)
      : cell_width_(static_cast<size_t>(cell_width)),
        layer_width_(cell_width_ * static_cast<size_t>(box.x) + 2),
        row_width_(static_cast<size_t>(box.z) * layer_width_ - 2),
        text_(static_cast<size_t>(box.y) * (row_width_ + 1), ' ') {
    for (size_t row_end = row_width_; row_end < text_.size(); row_end += row_width_ + 1) {
      text_[row_end] = '\n';
    }
  }

  // Puts the characters of a cell's text.
  void put(const geometry::Cell& c, const char* cell_text) {
    text_.replace(offsetOf(c), cell_width_, cell_text, cell_width_);
  }

  // Where the characters of a cell's text are.
  size_t offsetOf(const geometry::Cell& c) const {
    return static_cast<size_t>(c.y) * (row_width_ + 1) + static_cast<size_t>(c.z) * layer_width_ +
           cell_width_ * static_cast<size_t>(c.x);
  }

  // Moves the text out, so the drawing must not be used afterwards.
  std::string take() { return std::move(text_); }

 private:
  size_t cell_width_;
  // Each of these three is initialized from those before it, so their order here matters.
  size_t layer_width_;
  size_t row_width_;
  std::string text_;
};

// A grid cell's W characters: "%Wd" of its copy number, or "." right-aligned for a cell left
// empty (copy number 0).
void putGridCell(char* text, int width, int copy) {
  if (copy == 0) {
    std::snprintf(text, 16, "%*s", width, ".");
  } else {
    std::snprintf(text, 16, "%*d", width, copy);
  }
}

// The texts of every copy number 0 .. copies, W characters each.
std::string cellTexts(int copies, int width) {
  std::string texts;
  for (int n = 0; n <= copies; ++n) {
    char text[16];
    putGridCell(text, width, n);
    texts.append(text, static_cast<size_t>(width));
  }
  return texts;
}

// How much text a GridWriter gathers before it writes.
constexpr size_t kBlock = size_t{64} << 10;

// Zero takes the plural, like every number but 1.
const char* plural(int64_t n, const char* one, const char* many) { return n == 1 ? one : many; }

std::string number(int64_t n) { return std::to_string(n); }

// fwrite rather than fputs: a title is written whole, whatever bytes it holds.
void put(FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

// The rows of a drawing of a box (target or piece): "  X" where cells has a cube, "  ." elsewhere;
// "  +" for a target cell that may stay empty (kinds, when given, per cell).
std::string markDrawing(const geometry::Box& box, const geometry::Shape& cells,
                        const std::vector<int>& kinds = {}) {
  DrawingBuffer drawing(box);
  for (int i = 0; i < box.volume(); ++i) drawing.put(box.cellAt(i), "  .");
  for (size_t i = 0; i < cells.size(); ++i) {
    const bool open = i < kinds.size() && kinds[i] == puzzle::kMayStayEmpty;
    drawing.put(cells[i], open ? "  +" : "  X");
  }
  return drawing.take();
}

std::string bannerLine(const std::string& title) {
  return std::string(kPuzzleBanner) + title + "'";
}

}  // namespace

std::string gridText(const puzzle::Puzzle& puzzle, const Grid& grid) {
  const int copies = puzzle::copyCount(puzzle);
  const int width = gridCellWidth(copies), bytes = puzzle::bytesPerCell(copies);
  DrawingBuffer drawing(puzzle.box, width);
  for (size_t i = 0; i < puzzle.target.size(); ++i) {
    char text[16];
    putGridCell(text, width, puzzle::copyAt(grid, i, bytes));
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

// Leading zeros are kept, so a digest of 0xabc gives 0000000000000abc.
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
  const int open = puzzle::cellsOfKind(puzzle, puzzle::kMayStayEmpty);
  return std::string(kTarget) + number(static_cast<int64_t>(puzzle.target.size())) +
         " cells in a " + number(box.x) + " x " + number(box.y) + " x " + number(box.z) + " box" +
         (open == 0 ? "" : ", " + number(open) + std::string(kOpenCells));
}

// "Piece 2 'unit': 1 cube, 3 copies numbered 2-4, 1 orientation", and with a range of copies
// "Piece 3 'L': 5 cubes, 0-2 copies numbered 3-4, 24 orientations"
std::string pieceLine(int piece_number, const puzzle::PuzzlePiece& piece, int first_copy,
                      size_t orientations) {
  const auto cubes = static_cast<int64_t>(piece.cubes.size());
  const auto turns = static_cast<int64_t>(orientations);
  const bool range = piece.min_copies != piece.copies;
  std::string line =
      std::string(kPiece) + number(piece_number) + " '" + piece.name + "': " + number(cubes) +
      plural(cubes, " cube, ", " cubes, ") +
      (range
           ? number(piece.min_copies) + "-" + number(piece.copies) + " copies numbered "
           : number(piece.copies) + plural(piece.copies, " copy numbered ", " copies numbered ")) +
      number(first_copy);
  if (piece.copies != 1) line += '-' + number(first_copy + piece.copies - 1);
  return line + ", " + number(turns) + plural(turns, " orientation", " orientations");
}

// The parameter hides the helper number(), hence std::to_string here.
std::string assemblyLine(size_t number) { return std::string(kAssembly) + std::to_string(number); }

std::string totalsLine(int64_t distinct, int64_t assemblies, bool complete, SearchStop stop,
                       int64_t come_apart) {
  const std::string_view start = complete                      ? kComplete
                                 : stop == SearchStop::kSignal ? kInterrupted
                                                               : kStopped;
  std::string line = std::string(start) + number(distinct) + " distinct assemblies, " +
                     number(assemblies) + " assemblies in all";
  if (come_apart >= 0) line += ", " + number(come_apart) + std::string(kComeApart);
  return line;
}

// "Move: 3 5 +x 2", or for a removal "Move: 4 -z out"
std::string moveLine(const AssemblyMove& move) {
  std::string line(kMove);
  for (const int copy : move.copies) line += number(copy) + " ";
  line += move.sign > 0 ? '+' : '-';
  line += static_cast<char>('x' + move.axis);
  line += ' ';
  return line + (move.steps == AssemblyMove::kRemoval ? std::string(kMoveOut) : number(move.steps));
}

std::string disassemblyText(const Disassembly& disassembly) {
  switch (disassembly.outcome) {
    case Disassembly::Outcome::kDoesNotComeApart: return std::string(kDoesNotComeApart) + "\n";
    case Disassembly::Outcome::kNotDecided:
      return std::string(kNotDecided) + disassembly.why + "\n";
    case Disassembly::Outcome::kComesApart: break;
  }
  std::string text = std::string(kLevel) + disassembly.level + "\n";
  for (const AssemblyMove& move : disassembly.moves) text += moveLine(move) + "\n";
  return text;
}

std::string stopLine(SearchStop stop, uint64_t limit) {
  if (stop == SearchStop::kMemoryBound) return std::string(kStoppedAtBound) + byteSizeText(limit);
  if (stop == SearchStop::kMaxDistinct) return std::string(kStoppedAtMax) + std::to_string(limit);
  return std::string(kStoppedOutOfMemory);
}

std::string unshownLine(const PuzzleSection& section, size_t shown) {
  if (section.solutions_only) return std::string(kShown) + std::string(kShownComingApart);
  if (section.counted_only) {
    const bool lower_bound = !section.complete || section.part.parts != 0;
    return std::string(kShown) + std::string(kShownNone) +
           std::string(lower_bound ? kLowerBound : "");
  }
  return std::string(kShown) + std::string(kShownFirst) + std::to_string(shown) +
         std::string(kNoTimeLeft);
}

std::string closingText(const PuzzleSection& section, size_t shown) {
  const int64_t distinct = static_cast<int64_t>(shown) + section.unshown;
  std::string text = totalsLine(distinct, section.assemblies, section.complete, section.stop,
                                section.disassembled ? section.come_apart : -1) +
                     "\n";
  if (!section.complete && section.stop != SearchStop::kSignal) {
    const bool at_max = section.stop == SearchStop::kMaxDistinct;
    text += stopLine(section.stop, at_max ? static_cast<uint64_t>(section.max_distinct)
                                          : section.memory_bound) +
            "\n";
  }
  if (section.counted_only || section.unshown != 0) text += unshownLine(section, shown) + "\n";
  return text;
}

GridWriter::GridWriter(FILE* out, const puzzle::Puzzle& puzzle)
    : out_(out),
      width_(static_cast<size_t>(gridCellWidth(puzzle::copyCount(puzzle)))),
      bytes_(puzzle::bytesPerCell(puzzle::copyCount(puzzle))),
      cell_texts_(cellTexts(std::max(puzzle::copyCount(puzzle), 255), static_cast<int>(width_))) {
  DrawingBuffer drawing(puzzle.box, static_cast<int>(width_));
  for (const geometry::Cell& c : puzzle.target) cell_at_.push_back(drawing.offsetOf(c));
  blank_ = drawing.take();
  buffer_.reserve(kBlock + blank_.size() + 32);
}

// The file must still be open when the writer is destroyed.
GridWriter::~GridWriter() { flush(); }

void GridWriter::write(std::string_view grid, const Disassembly* disassembly) {
  char number[24];
  char* const end = std::to_chars(number, number + sizeof number, ++written_).ptr;
  (buffer_ += kAssembly).append(number, static_cast<size_t>(end - number)).push_back('\n');
  const size_t rows = buffer_.size();
  buffer_ += blank_;
  char* const at = buffer_.data() + rows;
  const auto* copy = reinterpret_cast<const unsigned char*>(grid.data());
  if (width_ == 3 && bytes_ == 1) {  // up to 99 copies: three characters a cell, a byte each
    for (size_t i = 0; i < cell_at_.size(); ++i) {
      std::memcpy(at + cell_at_[i], cell_texts_.data() + 3 * size_t{copy[i]}, 3);
    }
  } else {
    for (size_t i = 0; i < cell_at_.size(); ++i) {
      const auto n = static_cast<size_t>(bytes_ == 1 ? copy[i] : copy[2 * i] << 8 | copy[2 * i + 1]);
      std::memcpy(at + cell_at_[i], cell_texts_.data() + width_ * n, width_);
    }
  }
  if (disassembly != nullptr) buffer_ += disassemblyText(*disassembly);
  if (buffer_.size() >= kBlock) flush();
}

// Emptying the buffer lets the destructor flush again after an explicit flush without repeating
// any text.
void GridWriter::flush() {
  std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  buffer_.clear();
}

std::string headText(const PuzzleSection& section) {
  const puzzle::Puzzle& puzzle = section.puzzle;
  std::string out = bannerLine(section.title) + "\n\n" + conventionLine(section.mirror) + "\n";
  if (section.part.parts != 0) out += partLine(section.part) + "\n" + cutLine(section.cut) + "\n";
  out += '\n' + targetLine(puzzle) + "\n" +
         markDrawing(puzzle.box, puzzle.target, puzzle.target_kind) + "\n";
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
  {
    GridWriter grids(out, section.puzzle);
    for (size_t g = 0; g < section.grids.size(); ++g)
      grids.write(section.grids[g], section.disassembled ? &section.disassemblies[g] : nullptr);
  }
  put(out, '\n' + closingText(section, section.grids.size()));
}

}  // namespace korvandel::format
