// The piece list and the orientation counts are fixed: the reader writes them as the run does and
// compares. A grid's digits are read and its rows written again the same way.
#include "format/builtin_section.h"

#include "builtin/catalogue.h"
#include "format/assembly_copies.h"
#include "format/line_reading.h"
#include "format/section_texts.h"
#include "geometry/rotations.h"

namespace korvandel::format {

namespace {

constexpr int kSide = 3;
constexpr geometry::Box kBoard{kSide, kSide, kSide};

// The index in a grid of board cell (x + 1, y + 1, z + 1).
size_t cellIndex(int x, int y, int z) { return static_cast<size_t>(kBoard.indexOf({x, y, z})); }

// The shapes are moved into the corner once, here, so the rest of the code can take them as they
// are.
std::vector<BuiltInPiece> cataloguePieces() {
  std::vector<BuiltInPiece> pieces;
  for (int p = 0; p < kBuiltInPieces; ++p) {
    const builtin::PieceRecord& record = builtin::pieceCatalogue[p];
    geometry::Shape shape;
    for (int i = 0; i < record.cube_count; ++i) {
      shape.push_back({record.cubes[i].x, record.cubes[i].y, record.cubes[i].z});
    }
    pieces.push_back({builtin::pieceLabels[p], geometry::inCorner(std::move(shape))});
  }
  return pieces;
}

// "Piece  3 has ": the number right-aligned in two columns, as the run prints it.
std::string pieceStart(int p) {
  return std::string(kPiece) + (p < 10 ? " " : "") + std::to_string(p) + " has ";
}

std::string pieceListLine(int p) {
  const BuiltInPiece& piece = builtInPieces()[static_cast<size_t>(p)];
  return pieceStart(p) + std::to_string(piece.shape.size()) + " cubes, labeled " + piece.label;
}

// The count is worked out from the shape, so it follows the catalogue.
std::string orientationLine(int p) {
  const geometry::Shape& shape = builtInPieces()[static_cast<size_t>(p)].shape;
  return pieceStart(p) + std::to_string(geometry::orientationsOf(shape).size()) +
         " unique rotational orientations";
}

// Row r of a grid (r = 0: Y = 3): for Z = 3, 2, 1 the pieces at X = 1, 2, 3 and the wall's blank,
// each after a blank, and a blank between slices.
std::string gridRow(const BuiltInGrid& grid, int r) {
  // A slice takes 9 columns, 6 for its cells and 3 blanks, except the last, which ends with 2
  // blanks: 26 columns in all.
  std::string row;
  for (int z = kSide - 1; z >= 0; --z) {
    for (int x = 0; x < kSide; ++x) {
      row += ' ';
      // Rows run from the top down: r = 0 reads y index 2. One digit is enough, as piece numbers
      // end at 5.
      row += static_cast<char>('0' + grid[cellIndex(x, kSide - 1 - r, z)]);
    }
    row += z > 0 ? "   " : "  ";
  }
  return row;
}

// Goes through the section once from top to bottom and fills *section_ on the way. Fixed lines are
// compared with their written form; lines with values are read first, then written again from
// those values and compared.
class Reader {
 public:
  Reader(std::string_view text, int first_line, BuiltInSection* section, io::FileError* error)
      : lines_(text, first_line), section_(section), error_(error) {}

  bool read() {
    // Has to be taken before the first line is consumed, as number() gives the line to be read
    // next.
    section_->banner_line = lines_.number();
    if (!expectLine(std::string(kBuiltInBanner)) || !expectLine("")) return false;
    for (int p = 0; p < kBuiltInPieces; ++p) {
      if (!expectLine(pieceListLine(p))) return false;
    }
    if (!expectLine("") || !expectLine("")) return false;
    for (int p = 0; p < kBuiltInPieces; ++p) {
      if (!expectLine(orientationLine(p))) return false;
    }
    return expectLine("") && readSolutions() && expectLine("") && readSummary() && readTotals();
  }

 private:
  bool fail(int line, std::string message) {
    *error_ = {line, std::move(message)};
    return false;
  }
  // For a fault in the line just taken, which is one before the cursor.
  bool failHere(std::string message) { return fail(lines_.number() - 1, std::move(message)); }

  bool take(std::string_view* line) {
    if (lines_.atEnd()) return failHere("the section ends here, unfinished");
    *line = lines_.take();
    return true;
  }
  bool expectLine(const std::string& written) {
    std::string_view line;
    if (!take(&line)) return false;
    if (line == written) return true;
    return failHere(written.empty() ? "an empty line belongs here" : "expected " + quoted(written));
  }

  bool readSolutions() {
    // One checker serves all the grids, so the orientations are worked out once; checkPieces
    // clears it before each use.
    AssemblyCopies copies = assemblyCopies();
    while (lines_.peek().starts_with(kSolution)) {
      BuiltInGrid grid{};
      if (!readSolution(&grid) || !checkPieces(grid, &copies)) return false;
      section_->solutions.push_back(grid);
    }
    return true;
  }

  // "Solution N" and its three rows.
  bool readSolution(BuiltInGrid* grid) {
    // The number expected comes from the solutions stored so far, so they must be numbered from 1
    // without gaps.
    const size_t number = section_->solutions.size() + 1;
    if (!expectLine(std::string(kSolution) + std::to_string(number))) return false;
    // Recorded before the solution itself is stored, so in checkPieces the last entry and the size
    // belong to the grid under check.
    section_->solution_lines.push_back(lines_.number() - 1);
    for (int r = 0; r < kSide; ++r) {
      if (!readGridRow(number, r, grid)) return false;
    }
    return true;
  }

  bool checkPieces(const BuiltInGrid& grid, AssemblyCopies* copies) {
    copies->clear();
    for (size_t i = 0; i < grid.size(); ++i) {
      // The digit serves directly as the copy's index, which holds because assemblyCopies lists
      // copy p at place p.
      copies->add(grid[i], kBoard.cellAt(static_cast<int>(i)));
    }
    const std::string fault = copies->fault();
    if (fault.empty()) return true;
    return fail(section_->solution_lines.back(),
                "solution " + std::to_string(section_->solution_lines.size()) + ": " + fault);
  }

  // Each piece is used exactly once, so there is one copy for each piece, with the same number.
  static AssemblyCopies assemblyCopies() {
    std::vector<AssemblyPiece> pieces;
    std::vector<AssemblyCopy> copies;
    for (int p = 0; p < kBuiltInPieces; ++p) {
      const BuiltInPiece& piece = builtInPieces()[static_cast<size_t>(p)];
      pieces.push_back({piece.label, piece.shape.size(), geometry::orientationsOf(piece.shape)});
      copies.push_back({"piece " + std::to_string(p), p});
    }
    return AssemblyCopies(std::move(pieces), std::move(copies));
  }

  // Row r's digits: each cell's is the second of its two columns.
  bool readGridRow(size_t number, int r, BuiltInGrid* grid) {
    std::string_view row;
    if (!take(&row)) return false;
    for (int z = kSide - 1; z >= 0; --z) {
      for (int x = 0; x < kSide; ++x) {
        // For z = 1 and x = 2 this is 9 * 1 + 2 * 2 + 1 = 14; the message counts from 1 and says
        // column 15.
        const size_t column =
            9 * static_cast<size_t>(kSide - 1 - z) + 2 * static_cast<size_t>(x) + 1;
        const char digit = column < row.size() ? row[column] : ' ';
        // Besides refusing other characters and rows cut short, this keeps the digit within the
        // copies that checkPieces indexes.
        if (digit < '0' || digit >= '0' + kBuiltInPieces) {
          return failHere("solution " + std::to_string(number) +
                          ": no piece number 0 to 5 in column " + std::to_string(column + 1));
        }
        (*grid)[cellIndex(x, kSide - 1 - r, z)] = static_cast<uint8_t>(digit - '0');
      }
    }
    // Only the digit columns were looked at so far; the comparison covers the blanks between and
    // after them too.
    const std::string written = gridRow(*grid, r);
    return row == written ||
           failHere("solution " + std::to_string(number) + ": expected " + quoted(written));
  }

  bool readSummary() {
    std::string_view line;
    if (!take(&line)) return false;
    // The calls below cut what they have read off line, so the full line is kept for the
    // comparison.
    const std::string_view whole = line;
    int64_t found = 0;
    if (!takeText(&line, kExhausted) || !takeNumber(&line, &found, 9) ||
        !takeText(&line, " unique solutions found, ") ||
        !takeNumber(&line, &section_->duplicates, 9) || line != " duplicate rotations discarded" ||
        whole != summaryLine(found, section_->duplicates)) {
      return failHere(
          "expected 'All permutations exhausted, S unique solutions found, D duplicate "
          "rotations discarded'");
    }
    const auto shown = static_cast<int64_t>(section_->solutions.size());
    // The duplicates leave no trace in the section, so just the number of solutions can be checked
    // against it.
    if (found != shown) {
      return failHere("the summary gives " + std::to_string(found) +
                      " solutions, the section shows " + std::to_string(shown));
    }
    return true;
  }

  static std::string summaryLine(int64_t found, int64_t duplicates) {
    return std::string(kExhausted) + std::to_string(found) + " unique solutions found, " +
           std::to_string(duplicates) + " duplicate rotations discarded";
  }

  static std::string totalsLine(const BuiltInSection& s) {
    return std::string(kBuiltInTotals) + std::to_string(s.permutations) +
           ", tiles attempted = " + std::to_string(s.tiles_attempted) +
           ", tiles succeeded = " + std::to_string(s.tiles_succeeded);
  }

  bool readTotals() {
    std::string_view line;
    if (!take(&line)) return false;
    const std::string_view whole = line;
    // The counts go straight into the section, so that totalsLine can write the line again from
    // them.
    BuiltInSection& s = *section_;
    if (!takeText(&line, kBuiltInTotals) || !takeNumber(&line, &s.permutations) ||
        !takeText(&line, ", tiles attempted = ") || !takeNumber(&line, &s.tiles_attempted) ||
        !takeText(&line, ", tiles succeeded = ") || !takeNumber(&line, &s.tiles_succeeded) ||
        !line.empty() || whole != totalsLine(s)) {
      return failHere(
          "expected 'Total permutations = P, tiles attempted = A, tiles succeeded = S'");
    }
    // This line has not been taken yet, so its number is number() itself, without the step back
    // that failHere makes.
    if (!lines_.atEnd()) return fail(lines_.number(), "a line after the section's closing line");
    return true;
  }

  LineCursor lines_;
  BuiltInSection* section_;
  io::FileError* error_;
};

}  // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<BuiltInPiece>& builtInPieces() {
  static const std::vector<BuiltInPiece> pieces = cataloguePieces();
  return pieces;
}

// The section is emptied first; after a fault it holds what was read up to there.
bool readBuiltInSection(std::string_view text, int first_line, BuiltInSection* section,
                        io::FileError* error) {
  *section = BuiltInSection{};
  return Reader(text, first_line, section, error).read();
}

}  // namespace korvandel::format
