// The reader takes from each line what only the line can tell (the title, the convention, the
// part, the box, the drawings, the names, the copy counts, the grids' copy numbers, the totals)
// and then asks the writer for that line: anything the line says beyond them (counts, numbering,
// orientations, layout) must be just what the writer would write.
#include "format/puzzle_section_reader.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "format/assembly_copies.h"
#include "format/byte_size.h"
#include "format/line_reading.h"
#include "format/puzzle_section_writer.h"
#include "format/section_texts.h"
#include "geometry/rotations.h"
#include "puzzle/puzzle_check.h"

namespace korvandel::format {

namespace {

using geometry::Box;
using geometry::Cell;
using geometry::Shape;

// The cells of one row of a drawing of box ("  X" or "  ." per cell, two blanks between layers),
// added to *cells, and in a target's drawing (open_cells given) the cells that may stay empty
// ("  +") to both; returns the fault, or "".
std::string readMarkRow(std::string_view row, const Box& box, int y, Shape* cells,
                        Shape* open_cells) {
  // A layer takes 3 characters per cell and two blanks after it, and the last layer goes without
  // those two. A box with x = 3 and z = 2 gives layers of 11 and rows of 2 * 11 - 2 = 20
  // characters.
  const size_t layer_width = 3 * static_cast<size_t>(box.x) + 2;
  const size_t width = static_cast<size_t>(box.z) * layer_width - 2;
  // The exact length is settled before anything else, so the substr calls below stay inside the
  // row.
  if (row.size() != width) {
    return std::string("a drawing row of ") + std::to_string(row.size()) + " characters, not " +
           std::to_string(width) + " as its box takes";
  }
  for (int z = 0; z < box.z; ++z) {
    const size_t layer = static_cast<size_t>(z) * layer_width;
    // Columns in messages count from 1. With layers of 11, layer 1 starts at offset 11, its gap
    // stands at offsets 9 and 10, and a fault there is reported as column 10.
    if (z > 0 && row.substr(layer - 2, 2) != "  ") {
      return std::string("column ") + std::to_string(layer - 1) + ": " +
             quoted(row.substr(layer - 2, 2)) + " where the two blanks between layers belong";
    }
    for (int x = 0; x < box.x; ++x) {
      const size_t at = layer + 3 * static_cast<size_t>(x);
      const std::string_view cell = row.substr(at, 3);
      if (cell == "  X") {
        cells->push_back({x, y, z});
      } else if (cell == "  +" && open_cells != nullptr) {
        // A cell that may stay empty is still a cell of the target. readTarget depends on finding
        // each of open_cells among the target's cells too.
        cells->push_back({x, y, z});
        open_cells->push_back({x, y, z});
      } else if (cell != "  .") {
        return std::string("column ") + std::to_string(at + 1) + ": " + quoted(cell) +
               (open_cells != nullptr ? " where '  X', '  +' or '  .' belongs"
                                      : " where '  X' or '  .' belongs");
      }
    }
  }
  return "";
}

// The box of a piece's drawing, from its first row: its glyphs stand at columns 3c + 2 of a
// layer, so the first blank there ends the layer's columns. Returns false when the row fits no
// drawing.
bool drawingBoxOf(std::string_view row, int rows, Box* box) {
  // The blank that ends the count is the first one of the gap after the layer. In "  X  .    X  ."
  // offsets 2 and 5 hold glyphs and offset 8 is blank, which gives 2 columns.
  size_t columns = 0;
  while (3 * columns + 2 < row.size() && row[3 * columns + 2] != ' ') ++columns;
  // Adding 2 to the row's size makes up for the gap the last layer lacks, so a fitting row divides
  // evenly. The 14 characters of the row above give 16 / 8 = 2 layers.
  const size_t layer_width = 3 * columns + 2;
  if (columns == 0 || (row.size() + 2) % layer_width != 0) return false;
  const size_t layers = (row.size() + 2) / layer_width;
  // Columns and layers are held to the limit here, before the casts to int. The number of rows is
  // the caller's to check: readPieceDrawing stops beyond kMaxBoxSide and refuses 0.
  const auto limit = static_cast<size_t>(puzzle::kMaxBoxSide);
  if (columns > limit || layers > limit) return false;
  *box = {static_cast<int>(columns), rows, static_cast<int>(layers)};
  // Only the first row has been looked at. That the other rows have the same width and glyphs is
  // found by readMarkRow when the drawing is read in this box.
  return true;
}

// Removes 16 lowercase hexadecimal digits from the front of *text into *value.
bool takeDigest(std::string_view* text, uint64_t* value) {
  // 16 digits of 4 bits fill the 64 bits of v exactly, so the shifts lose nothing.
  constexpr size_t kDigits = 16;
  if (text->size() < kDigits) return false;
  uint64_t v = 0;
  for (size_t i = 0; i < kDigits; ++i) {
    const char c = (*text)[i];
    const bool digit = c >= '0' && c <= '9', letter = c >= 'a' && c <= 'f';
    if (!digit && !letter) return false;
    // Each digit moves the earlier ones up by 4 bits: after "1", the digit "f" gives 1 * 16 + 15 =
    // 31.
    v = v << 4 | static_cast<uint64_t>(digit ? c - '0' : c - 'a' + 10);
  }
  *value = v;
  // Both *text and *value change only once all 16 digits have passed; after a false return they
  // are as they were.
  text->remove_prefix(kDigits);
  return true;
}

// The program's name, a blank and a version of 1 to 32 letters, digits, '.', '-' or '+'.
bool isProgram(std::string_view text) {
  if (!takeText(&text, kProgramName) || !takeText(&text, " ")) return false;
  const auto versionChar = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-' || c == '+';
  };
  return !text.empty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), versionChar);
}

// Goes through a section once, from top to bottom, filling *section_ as it goes. Each step returns
// false after putting its fault into *error_, and the chains of && and || carry that false up to
// read(), so the first fault found is the one reported. Many lines are first parsed for their
// values, then compared whole with the text the writer builds from those values, which also
// settles numbers that are parsed but not kept.
class Reader {
 public:
  Reader(std::string_view text, int first_line, PuzzleSection* section, io::FileError* error)
      : lines_(text, first_line), section_(section), puzzle_(section->puzzle), error_(error) {}

  bool read() {
    // The order matters: the grids need the box, the target's cells and the copy counts of all
    // pieces, and checkHead judges the finished puzzle before a grid is read against it. The
    // totals come last because they are compared with the grids and notes already stored.
    return readBanner() && readConvention() && readTarget() && readPieces() && checkHead() &&
           readGrids() && readTotals();
  }

 private:
  // Returns false in every case, so a caller can write "return fail(...)" or "condition ||
  // failHere(...)".
  bool fail(int line, std::string message) {
    *error_ = {line, std::move(message)};
    return false;
  }
  // At the line taken last.
  bool failHere(std::string message) { return fail(lines_.number() - 1, std::move(message)); }
  // The cursor's number is that of the next line to take, so the line taken last is one less.
  // Faults in a line not yet taken use lines_.number() itself.
  int lastLine() const { return lines_.number() - 1; }

  bool take(std::string_view* line) {
    // With no line left to blame, the fault is shown at the last line that was there.
    if (lines_.atEnd()) return failHere("the section ends here, unfinished");
    *line = lines_.take();
    return true;
  }
  bool takeEmpty() {
    std::string_view line;
    if (!take(&line)) return false;
    return line.empty() || failHere("an empty line belongs here");
  }
  // The line taken last must be as the writer writes it.
  bool expectWritten(std::string_view line, const std::string& written) {
    // An unequal line is reported with the full text that belongs there, so the message shows the
    // correct form.
    return line == written || failHere("expected " + quoted(written));
  }

  bool readBanner() {
    std::string_view line;
    if (!take(&line)) return false;
    section_->lines.banner = lastLine();
    // The title lies between the banner's text and the line's last quote. Just that last quote is
    // removed, so a quote inside the title is left for titleFault to judge. The test for an empty
    // line must stand before back().
    if (!takeText(&line, kPuzzleBanner) || line.empty() || line.back() != '\'') {
      return failHere("the banner's title does not end with a quote");
    }
    line.remove_suffix(1);
    // The puzzle checks return their fault as text, and an empty string means there is none.
    const std::string fault = puzzle::titleFault(line);
    if (!fault.empty()) return failHere(fault);
    section_->title = std::string(line);
    return takeEmpty();
  }

  bool readConvention() {
    std::string_view line;
    if (!take(&line)) return false;
    section_->lines.convention = lastLine();
    if (line != conventionLine(false) && line != conventionLine(true)) {
      return failHere("expected " + quoted(conventionLine(false)) + " or " +
                      quoted(conventionLine(true)));
    }
    section_->mirror = line == conventionLine(true);
    // The part line follows the convention line directly, with no empty line between. A cut line
    // is looked for after a part line alone, and there it is required.
    if (lines_.peek().starts_with(kPart) && !(readPart() && readCut())) return false;
    return takeEmpty();
  }

  bool readPart() {
    std::string_view line = lines_.take();
    section_->lines.part = lastLine();
    const std::string_view whole = line;
    int64_t k = 0, n = 0;
    // The casts in the last condition are reached only when 1 <= k <= n <= INT_MAX, so both
    // numbers fit an int. Comparing the whole line with partLine refuses other spellings of the
    // same two numbers.
    if (!takeText(&line, kPart) || !takeNumber(&line, &k) || !takeText(&line, " of ") ||
        !takeNumber(&line, &n) || !line.empty() || k < 1 || k > n || n > INT_MAX ||
        whole != partLine({static_cast<int>(k), static_cast<int>(n)})) {
      return failHere("expected 'Part: K of N' with whole numbers 1 <= K <= N");
    }
    section_->part = {static_cast<int>(k), static_cast<int>(n)};
    return true;
  }

  // "Cut: U work units, digest H, korvandel-cube VERSION", right after the part line.
  bool readCut() {
    std::string_view line;
    if (!take(&line)) return false;
    section_->lines.cut = lastLine();
    const std::string_view whole = line;
    RunCut& cut = section_->cut;
    // Either "work unit" or "work units" passes here, whatever the number; the comparison with
    // cutLine at the end decides which of the two belongs. The values go straight into the
    // section, since cut is a reference to its field.
    if (!takeText(&line, kCut) || !takeNumber(&line, &cut.units) ||
        !(takeText(&line, " work units, digest ") || takeText(&line, " work unit, digest ")) ||
        !takeDigest(&line, &cut.digest) || !takeText(&line, ", ") || !isProgram(line)) {
      return failHere(std::string("expected 'Cut: U work units, digest H, ") +
                      std::string(kProgramName) + " VERSION' with H of 16 hexadecimal digits");
    }
    cut.program = std::string(line);
    return whole == cutLine(cut) || failHere("expected " + quoted(cutLine(cut)));
  }

  // Reads rows of a drawing of box into *cells, in scan order (and, for a target, those that
  // may stay empty into *open_cells too).
  bool readDrawing(const Box& box, Shape* cells, Shape* open_cells = nullptr) {
    // Takes exactly box.y lines, so the box has to be known first: from the target's own line, or
    // for a piece from drawingBoxOf.
    for (int y = 0; y < box.y; ++y) {
      std::string_view row;
      if (!take(&row)) return false;
      const std::string fault = readMarkRow(row, box, y, cells, open_cells);
      if (!fault.empty()) return failHere(fault);
    }
    // The rows deliver cells by y, then z, then x. The sort brings them into the order that the
    // lower_bound in readTarget searches by and that the grids' cells are indexed in.
    std::sort(cells->begin(), cells->end(), geometry::lessInScanOrder);
    return true;
  }

  bool readTarget() {
    std::string_view line;
    if (!take(&line)) return false;
    const std::string_view whole = line;
    puzzle_.target_line = lastLine();
    int64_t cells = 0, x = 0, y = 0, z = 0;
    // Text after " box, " is let through here and checked at the end, when the whole line is
    // compared with targetLine.
    if (!takeText(&line, kTarget) || !takeNumber(&line, &cells) ||
        !takeText(&line, " cells in a ") || !takeNumber(&line, &x) || !takeText(&line, " x ") ||
        !takeNumber(&line, &y) || !takeText(&line, " x ") || !takeNumber(&line, &z) ||
        !(line == " box" || line.starts_with(" box, "))) {
      return failHere("expected 'Target: N cells in a X x Y x Z box'");
    }
    // The sides are bounded while still 64 bits wide, before the casts to int and before any row
    // width is worked out from them.
    for (const int64_t side : {x, y, z}) {
      if (side < 1 || side > puzzle::kMaxBoxSide) {
        return failHere(std::string("a box side beyond 1 to ") +
                        std::to_string(puzzle::kMaxBoxSide) + " (the limit)");
      }
    }
    puzzle_.box = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)};
    Shape open_cells;
    if (!readDrawing(puzzle_.box, &puzzle_.target, &open_cells)) return false;
    // Every cell starts as one that must be filled, then those of open_cells are changed. With
    // four cells of which the third was drawn as '+', the third entry alone becomes kMayStayEmpty.
    puzzle_.target_kind.assign(puzzle_.target.size(), puzzle::kMustFill);
    for (const Cell& c : open_cells) {
      // The search hits the cell itself, not just a place for it, because readMarkRow put each
      // open cell into the target as well and the target is sorted by now.
      const auto at = std::lower_bound(puzzle_.target.begin(), puzzle_.target.end(), c,
                                       geometry::lessInScanOrder);
      puzzle_.target_kind[static_cast<size_t>(at - puzzle_.target.begin())] = puzzle::kMayStayEmpty;
    }
    const std::string size_fault = puzzle::targetSizeFault(puzzle_.target.size());
    if (!size_fault.empty()) return fail(puzzle_.target_line, size_fault);
    // The stated box must fit the drawn cells closely; a larger one would describe the same shape
    // in a second way. The rows have been taken by now, so the fault is shown at the target's line
    // by its stored number.
    if (geometry::boundingBox(puzzle_.target) != puzzle_.box) {
      return fail(puzzle_.target_line,
                  "the target's drawing has an empty outer row, column or layer");
    }
    // This waits until the drawing is read because targetLine works from the whole puzzle. It is
    // also the check of the cell count, which was parsed into a local and is not compared
    // elsewhere.
    if (whole != targetLine(puzzle_)) {
      return fail(puzzle_.target_line, "expected " + quoted(targetLine(puzzle_)));
    }
    return takeEmpty();
  }

  bool readPieces() {
    // Pieces follow each other without empty lines; the single empty line comes after the last
    // one.
    while (lines_.peek().starts_with(kPiece)) {
      if (!readPiece()) return false;
    }
    if (puzzle_.pieces.empty()) {
      // Taking the unexpected line makes failHere point at it rather than at the line before.
      lines_.take();
      return failHere("expected the line of piece 1");
    }
    return takeEmpty();
  }

  // "Piece P 'NAME': C cubes, K copies numbered A-B, O orientations" and its drawing.
  bool readPiece() {
    std::string_view line = lines_.take();
    const std::string_view whole = line;
    const int line_number = lastLine();
    int64_t number = 0, cubes = 0, copies = 0, most = 0;
    // Stays npos when any part of the line before the name's end does not match, so one test below
    // covers all of those cases.
    size_t name_end = std::string_view::npos;
    if (takeText(&line, kPiece) && takeNumber(&line, &number) && takeText(&line, " '")) {
      name_end = line.find("': ");
    }
    if (name_end == std::string_view::npos) {
      return failHere("expected 'Piece P 'NAME': C cubes, K copies numbered A-B, O orientations'");
    }
    // The name ends at the first quote followed by a colon and a blank. A name such as "Ann's bar"
    // is therefore read whole, and the 3 removed characters are that closing mark.
    const std::string_view name = line.substr(0, name_end);
    line.remove_prefix(name_end + 3);
    if (!takeNumber(&line, &cubes) ||
        !(takeText(&line, " cubes, ") || takeText(&line, " cube, ")) ||
        !takeNumber(&line, &copies, 3)) {
      return failHere("expected 'Piece P 'NAME': C cubes, K copies numbered A-B, O orientations'");
    }
    // A range of copies, "0-2 copies": the fewest first.
    const bool range = takeText(&line, "-");
    if (range && !takeNumber(&line, &most, 3)) {
      return failHere(
          "expected 'Piece P 'NAME': C cubes, K-L copies numbered A-B, O orientations'");
    }
    // "0-2 copies" reads 0 into copies and 2 into most, giving at most 2 and at least 0. "3
    // copies" has no range, so both counts become 3.
    puzzle::PuzzlePiece piece{std::string(name),
                              {},
                              static_cast<int>(range ? most : copies),
                              static_cast<int>(copies),
                              line_number};
    // The drawing has to come before the comparison below, since the orientation count is worked
    // out from the piece's cubes.
    if (!checkPieceLine(piece) || !readPieceDrawing(&piece)) return false;
    // Piece number and first copy number follow from the pieces read so far. After a first piece
    // of 2 copies, the next must be piece 2 with its copies numbered from 3. The number and cube
    // count parsed above are checked through this comparison alone.
    const std::string written = pieceLine(static_cast<int>(puzzle_.pieces.size()) + 1, piece,
                                          copies_before_ + 1, orientationCount(piece));
    if (whole != written) return fail(line_number, "expected " + quoted(written));
    // For a range the highest count is added, so every copy that might be used has a number of its
    // own.
    copies_before_ += piece.copies;
    puzzle_.pieces.push_back(std::move(piece));
    return true;
  }

  // The name and the copies, checked as a puzzle file's piece line is, before its drawing is read.
  bool checkPieceLine(const puzzle::PuzzlePiece& piece) {
    // Runs while the piece line is still the line taken last, which is why failHere points at it.
    // The piece is not yet in puzzle_.pieces, so the name is checked against the earlier pieces
    // alone.
    std::string fault = puzzle::pieceNameFault(piece.name, puzzle_.pieces);
    if (fault.empty()) fault = puzzle::pieceCopiesFault(piece);
    if (fault.empty()) fault = puzzle::copyTotalFault(copies_before_ + piece.copies);
    return fault.empty() || failHere(fault);
  }

  // The rows up to the next piece line or empty line.
  bool readPieceDrawing(puzzle::PuzzlePiece* piece) {
    int rows = 0;
    // A copy of the cursor counts the rows, because the box needs their number before the first
    // row is read. lines_ itself stays at that first row, where readDrawing starts.
    LineCursor ahead = lines_;
    while (!ahead.atEnd() && !ahead.peek().empty() && !ahead.peek().starts_with(kPiece)) {
      ahead.take();
      // Counting stops at the first row beyond the limit, and that row's number goes into the
      // fault.
      if (++rows > puzzle::kMaxBoxSide) {
        return fail(ahead.number() - 1, "a piece drawing of more than " +
                                            std::to_string(puzzle::kMaxBoxSide) +
                                            " rows (the limit)");
      }
    }
    Box box{};
    // drawingBoxOf is asked only when there is a row to look at. On failure the line is taken
    // first, so that the fault is shown at it.
    if (rows == 0 || !drawingBoxOf(lines_.peek(), rows, &box)) {
      lines_.take();
      return failHere("expected the drawing of piece '" + piece->name + "'");
    }
    if (!readDrawing(box, &piece->cubes)) return false;
    // From here on the faults concern the drawing as a whole, so they are shown at the piece's own
    // line instead of the last row taken.
    const std::string shape_fault = puzzle::pieceShapeFault(*piece);
    if (!shape_fault.empty()) return fail(piece->line, shape_fault);
    if (geometry::boundingBox(piece->cubes) != box) {
      return fail(piece->line, "the drawing of piece '" + piece->name +
                                   "' has an empty outer row, column or layer");
    }
    return true;
  }

  // The puzzle as a whole, as a puzzle file's is checked; a fault of the whole is shown at the
  // target's line.
  bool checkHead() {
    io::FileError fault;
    if (puzzle::checkPuzzle(puzzle_, &fault)) return true;
    return fail(fault.line != 0 ? fault.line : puzzle_.target_line, fault.message);
  }

  bool readGrids() {
    // Built once for all grids, since it works out every piece's orientations; checkGrid clears it
    // before each use.
    AssemblyCopies copies = assemblyCopies();
    while (lines_.peek().starts_with(kAssembly)) {
      std::string_view line = lines_.take();
      // Assemblies are numbered from 1 without gaps, so the number follows from the grids stored
      // so far and the header must agree.
      const size_t number = section_->grids.size() + 1;
      if (!expectWritten(line, assemblyLine(number))) return false;
      // Stored before the grid is checked because checkGrid takes the header's line from the back
      // of this list.
      section_->lines.grids.push_back(lastLine());
      Grid grid;
      if (!readGrid(number, &grid) || !checkGrid(number, grid, &copies)) return false;
      // The grid is stored before its note is read. When the grids have notes, disassemblies
      // therefore gets one entry per grid, at the same index.
      section_->grids.push_back(std::move(grid));
      if (!readDisassembly(number)) return false;
    }
    // This empty line is required even when no grid is shown. Such a section has two empty lines
    // between its pieces and its totals, the first taken by readPieces.
    return takeEmpty();
  }

  // How the grid just read comes apart, when the lines after it say so: "Level: L" and its moves,
  // "Does not come apart", or "Not decided: ...". Every grid of a section says so or none does.
  bool readDisassembly(size_t number) {
    const std::string_view next = lines_.peek();
    const bool says =
        next.starts_with(kLevel) || next == kDoesNotComeApart || next.starts_with(kNotDecided);
    // The first grid sets the rule for the section, and each later one must do as it did.
    if (number == 1) {
      says_how_ = says;
    } else if (says != says_how_) {
      // The line after the grid has only been peeked at, so its number is that of the cursor and
      // not lastLine().
      return fail(lines_.number(),
                  std::string("assembly ") + std::to_string(number) +
                      (says ? " says how it comes apart, the assemblies before do not"
                            : " does not say how it comes apart, as the assemblies before do"));
    }
    if (!says) return true;
    Disassembly disassembly;
    std::string_view line = lines_.take();
    const std::string_view whole = line;
    if (line == kDoesNotComeApart) {
      disassembly.outcome = Disassembly::Outcome::kDoesNotComeApart;
    } else if (takeText(&line, kNotDecided) && !line.empty()) {
      disassembly.outcome = Disassembly::Outcome::kNotDecided;
      disassembly.why = std::string(line);
    } else if (takeText(&line, kLevel) && isLevel(line)) {
      disassembly.outcome = Disassembly::Outcome::kComesApart;
      disassembly.level = std::string(line);
      // The moves belong to the level line and run until a line that is no move. A level of "0"
      // must have none and any other level at least one.
      while (lines_.peek().starts_with(kMove)) {
        AssemblyMove move;
        if (!readMove(lines_.take(), &move)) return false;
        disassembly.moves.push_back(std::move(move));
      }
      // Level 0: one piece, or the pieces of one group, in no move.
      if (disassembly.moves.empty() != (disassembly.level == "0"))
        return failHere("expected 'Move: COPY... DIRECTION STEPS'");
    } else {
      return failHere("expected 'Level: L', " + quoted(kDoesNotComeApart) + " or " +
                      quoted(std::string(kNotDecided) + "WHY"));
    }
    const std::string written = disassemblyText(disassembly);
    // Just the first line of the text is compared, because readMove has already held each move
    // line against moveLine.
    const std::string_view first = std::string_view(written).substr(0, written.find('\n'));
    if (whole != first) {
      return fail(lastLine() - static_cast<int>(disassembly.moves.size()),
                  "expected " + quoted(first));
    }
    section_->disassemblies.push_back(std::move(disassembly));
    return true;
  }

  // Numbers joined by dots: "4.9.3".
  static bool isLevel(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      // Looking at text[i - 1] stays in bounds because a dot at the front was refused above.
      // "4..3" fails at its second dot.
      if (c == '.' ? text[i - 1] == '.' : (c < '0' || c > '9')) return false;
    }
    return true;
  }

  // "Move: 3 5 +x 2" or "Move: 4 -z out": copies of the puzzle, ascending, a direction, the steps.
  bool readMove(std::string_view line, AssemblyMove* move) {
    const std::string_view whole = line;
    // The caller has already seen this prefix, so the result needs no test.
    takeText(&line, kMove);
    const int copies = puzzle::copyCount(puzzle_);
    int64_t copy = 0;
    // "3 5 +x 2" yields the copies 3 and 5 and stops at '+'. Each copy must be greater than the
    // one before, which also keeps a copy from being named twice.
    while (!line.empty() && line.front() >= '0' && line.front() <= '9') {
      if (!takeNumber(&line, &copy) || copy < 1 || copy > copies || !takeText(&line, " ") ||
          (!move->copies.empty() && copy <= move->copies.back())) {
        return failHere(std::string("a move's copies are copy numbers 1 to ") +
                        std::to_string(copies) + ", ascending, each followed by a blank");
      }
      move->copies.push_back(static_cast<int>(copy));
    }
    int64_t steps = 0;
    // The size is tested before the characters are indexed: sign, axis, blank and at least one
    // character of steps make 4.
    if (move->copies.empty() || line.size() < 4 || (line[0] != '+' && line[0] != '-') ||
        line[1] < 'x' || line[1] > 'z' || line[2] != ' ') {
      return failHere(
          "expected 'Move: COPY... DIRECTION STEPS', DIRECTION one of +x -x +y -y +z -z");
    }
    move->sign = line[0] == '+' ? 1 : -1;
    // The axes become 0, 1 and 2 for x, y and z, so "-z" is sign -1 with axis 2.
    move->axis = line[1] - 'x';
    line.remove_prefix(3);
    if (line == kMoveOut) {
      // A move out of the assembly has no number of steps; the special value kRemoval stands in
      // their place.
      move->steps = AssemblyMove::kRemoval;
    } else if (!takeNumber(&line, &steps) || !line.empty() || steps < 1 || steps > 1000000) {
      return failHere("a move's steps are a whole number from 1 to 1000000, or 'out'");
    } else {
      move->steps = static_cast<int>(steps);
    }
    return whole == moveLine(*move) || failHere("expected " + quoted(moveLine(*move)));
  }

  AssemblyCopies assemblyCopies() const {
    std::vector<AssemblyPiece> pieces;
    std::vector<AssemblyCopy> copies;
    // Copies are listed piece by piece, so copy number n stands at index n - 1, as checkGrid
    // expects. With pieces of 2 and 3 copies, index 2 holds "copy 3", which belongs to the second
    // piece.
    for (size_t p = 0; p < puzzle_.pieces.size(); ++p) {
      const puzzle::PuzzlePiece& piece = puzzle_.pieces[p];
      // A piece with a fixed count passes -1 in place of a least number of copies.
      const bool range = piece.min_copies < piece.copies;
      pieces.push_back({"piece '" + piece.name + "'", piece.cubes.size(),
                        geometry::orientationsOf(piece.cubes), range ? piece.min_copies : -1});
      for (int k = 0; k < piece.copies; ++k) {
        copies.push_back(
            {std::string("copy ") + std::to_string(copies.size() + 1), static_cast<int>(p)});
      }
    }
    return AssemblyCopies(std::move(pieces), std::move(copies));
  }

  // The grid's rows: a copy number in every target cell's three columns, and each row as the
  // writer writes that grid, or that row without some of its closing blanks.
  bool readGrid(size_t number, Grid* grid) {
    // Kept before the rows are taken, so that a fault in row y can be shown at first_row + y.
    const int first_row = lines_.number();
    std::vector<std::string_view> rows;
    for (int y = 0; y < puzzle_.box.y; ++y) {
      std::string_view row;
      if (!take(&row)) return false;
      rows.push_back(row);
    }
    // The numbers must be read first: the second check writes the grid out from them and compares
    // the rows with that text.
    return readCopyNumbers(rows, first_row, number, grid) &&
           checkRowsAsWritten(rows, first_row, number, *grid);
  }

  bool readCopyNumbers(const std::vector<std::string_view>& rows, int first_row, size_t number,
                       Grid* grid) {
    const int copies = puzzle::copyCount(puzzle_);
    const int bytes = puzzle::bytesPerCell(copies);
    const auto width = static_cast<size_t>(gridCellWidth(copies));
    const size_t layer_width = width * static_cast<size_t>(puzzle_.box.x) + 2;
    // The grid holds a fixed number of bytes per target cell, in the order of puzzle_.target. It
    // starts as zeros, and 0 means that no copy fills the cell.
    grid->assign(puzzle_.target.size() * static_cast<size_t>(bytes), '\0');
    for (size_t i = 0; i < puzzle_.target.size(); ++i) {
      const Cell& c = puzzle_.target[i];
      // With cells 3 wide and box.x = 3, a layer takes 11 columns, so the cell at x = 1, z = 1
      // starts at offset 11 + 3 = 14.
      const size_t column = static_cast<size_t>(c.z) * layer_width + width * static_cast<size_t>(c.x);
      const std::string_view row = rows[static_cast<size_t>(c.y)];
      // A row may lack its closing blanks and end before this column. It then gives an empty
      // field, which is refused below as no copy number; substr would throw for a start beyond the
      // row's end.
      std::string_view field = column < row.size() ? row.substr(column, width) : std::string_view();
      while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
      int64_t copy = 0;
      const bool open = puzzle_.target_kind[i] == puzzle::kMayStayEmpty;
      if (open && field == ".") continue;  // left empty: the grid's 0
      // The number must use up the field, so "1a" is refused. A '.' in a cell that must be filled
      // ends here as well.
      if (!takeNumber(&field, &copy, width - 1) || !field.empty() || copy < 1 || copy > copies) {
        return fail(first_row + c.y, std::string("assembly ") + std::to_string(number) +
                                         std::string(": no copy number 1 to ") +
                                         std::to_string(copies) + (open ? " or '.'" : "") +
                                         " where target cell (" + std::to_string(c.x) +
                                         std::string(", ") + std::to_string(c.y) + ", " +
                                         std::to_string(c.z) + ") is");
      }
      puzzle::setCopyAt(grid, i, bytes, static_cast<int>(copy));
    }
    return true;
  }

  bool checkRowsAsWritten(const std::vector<std::string_view>& rows, int first_row, size_t number,
                          const Grid& grid) {
    // Reading the copy numbers looks at target cells alone. Writing the grid out again also checks
    // what stands between and around them, and how the numbers are aligned.
    const std::string written = gridText(puzzle_, grid);
    std::string_view rest = written;
    for (size_t y = 0; y < rows.size(); ++y) {
      const std::string_view expected = rest.substr(0, rest.find('\n'));
      rest.remove_prefix(expected.size() + 1);
      const std::string_view row = rows[y];
      // The row must be a beginning of the expected one, with nothing but blanks missing. If "  1
      // 2" and five blanks are expected, "  1  2" passes, while "  1" fails because the 2 is
      // missing.
      const bool closing_blanks_only =
          row.size() <= expected.size() && expected.substr(0, row.size()) == row &&
          expected.find_first_not_of(' ', row.size()) == std::string_view::npos;
      if (!closing_blanks_only) {
        return fail(
            first_row + static_cast<int>(y),
            std::string("assembly ") + std::to_string(number) + ": expected " + quoted(expected));
      }
    }
    return true;
  }

  // Its copies are its pieces, and it does not come before the grid before.
  bool checkGrid(size_t number, const Grid& grid, AssemblyCopies* copies) {
    const int header = section_->lines.grids.back();
    // The object is shared by all grids; without this, the cells of the grid before would count
    // towards this one.
    copies->clear();
    const int bytes = puzzle::bytesPerCell(puzzle::copyCount(puzzle_));
    for (size_t i = 0; i < puzzle_.target.size(); ++i) {
      const int copy = puzzle::copyAt(grid, i, bytes);
      // Copy numbers start at 1 and indices at 0. Cells left empty hold 0 and are passed over, as
      // they belong to no copy.
      if (copy != 0) copies->add(static_cast<size_t>(copy - 1), puzzle_.target[i]);
    }
    const std::string fault = copies->fault();
    if (!fault.empty())
      return fail(header, std::string("assembly ") + std::to_string(number) + ": " + fault);
    // Equal grids may follow each other: assemblies of a puzzle with colours that differ only in
    // how a coloured piece is turned on the same cells.
    if (!section_->grids.empty() && grid < section_->grids.back()) {
      // This grid is not stored yet, so the back of the list is the one before it. Comparing
      // neighbours is enough to keep the whole list in order.
      return fail(header, std::string("assembly ") + std::to_string(number) +
                              " comes before the one before in the order of representatives");
    }
    return true;
  }

  bool readTotals() {
    std::string_view line;
    if (!take(&line)) return false;
    const std::string_view whole = line;
    section_->lines.totals = lastLine();
    std::string_view start = kComplete;
    // Of the two unfinished starts, "stopped" does not yet say why. kOutOfMemory is a first value,
    // which readStopLine keeps or replaces after reading the next line.
    if (line.starts_with(kInterrupted) || line.starts_with(kStopped)) {
      section_->complete = false;
      section_->stop =
          line.starts_with(kInterrupted) ? SearchStop::kSignal : SearchStop::kOutOfMemory;
      start = line.starts_with(kInterrupted) ? kInterrupted : kStopped;
    }
    // come_apart stays -1 when the line gives no such count, which differs from a count of 0. A
    // malformed ending turns it into -2.
    int64_t distinct = 0, assemblies = 0, come_apart = -1;
    const bool totals = takeText(&line, start) && takeNumber(&line, &distinct) &&
                        takeText(&line, " distinct assemblies, ") &&
                        takeNumber(&line, &assemblies) && takeText(&line, " assemblies in all");
    if (totals && takeText(&line, ", ") &&
        (!takeNumber(&line, &come_apart) || !takeText(&line, kComeApart))) {
      come_apart = -2;  // not the pattern
    }
    // The comparison comes last, so totalsLine is called only with values that were really read.
    if (!totals || !line.empty() || come_apart == -2 ||
        whole != totalsLine(distinct, assemblies, section_->complete, section_->stop, come_apart)) {
      return failHere(
          "expected 'Search complete: D distinct assemblies, A assemblies in all' (or "
          "'Search interrupted: ...', 'Search stopped: ...'), with ', S come apart' after a "
          "run that takes its assemblies apart");
    }
    // The following steps build on each other: this one sets disassembled, and readStopLine sets
    // the final stop and its bound, all of which readUnshown uses.
    if (!readComingApart(distinct, come_apart)) return false;
    // A stop by a signal has no line of reason, so the next line is left for readUnshown.
    if (!section_->complete && section_->stop != SearchStop::kSignal && !readStopLine())
      return false;
    // A search that stops at its maximum has found exactly that many distinct assemblies, so the
    // two numbers must agree.
    if (!section_->complete && section_->stop == SearchStop::kMaxDistinct &&
        distinct != section_->max_distinct) {
      return fail(section_->lines.totals, "a search stopped at --max " +
                                              std::to_string(section_->max_distinct) + " found " +
                                              std::to_string(distinct) + " distinct assemblies");
    }
    if (!readUnshown(distinct)) return false;
    // Each distinct assembly is itself one of the assemblies in all, so the second number cannot
    // be the smaller.
    if (assemblies < distinct) {
      return fail(section_->lines.totals, "fewer assemblies in all than distinct ones");
    }
    section_->assemblies = assemblies;
    // The last line taken is the totals line, the stop line or the line on unshown assemblies,
    // whichever came last.
    section_->lines.last = lastLine();
    if (!lines_.atEnd()) return fail(lines_.number(), "a line after the section's closing line");
    return true;
  }

  // The count of the assemblies that come apart, against the notes of the grids: a count with
  // notes, or neither; no more than the distinct assemblies, no fewer than the grids that say so.
  bool readComingApart(int64_t distinct, int64_t come_apart) {
    section_->disassembled = come_apart >= 0;
    const bool notes = !section_->disassemblies.empty();
    // Without grids there are no notes to compare, so a count alone is accepted there.
    if (section_->disassembled != notes && !section_->grids.empty()) {
      return fail(section_->lines.totals,
                  notes ? "the assemblies say how they come apart, the totals do not count them"
                        : "the totals count the assemblies that come apart, the assemblies do "
                          "not say how they do");
    }
    int64_t shown_apart = 0;
    for (const Disassembly& d : section_->disassemblies)
      shown_apart += d.outcome == Disassembly::Outcome::kComesApart ? 1 : 0;
    // With 10 distinct assemblies and 4 shown that come apart, the count has to lie from 4 to 10.
    if (section_->disassembled && (come_apart > distinct || come_apart < shown_apart)) {
      return fail(section_->lines.totals,
                  std::to_string(come_apart) + std::string(" come apart of ") +
                      std::to_string(distinct) + std::string(" distinct assemblies, ") +
                      std::to_string(shown_apart) + " of them shown");
    }
    // A missing count, -1, is stored as 0; disassembled keeps the difference between the two.
    section_->come_apart = std::max<int64_t>(come_apart, 0);
    return true;
  }

  // Why a search stopped, after its "Search stopped: ..." line.
  bool readStopLine() {
    std::string_view line;
    if (!take(&line)) return false;
    // Nothing to set here: readTotals has already put kOutOfMemory into stop.
    if (line == kStoppedOutOfMemory) return true;
    // A copy is cut down, so that line stays whole for the comparison with stopLine and for the
    // next form to be tried.
    std::string_view size = line;
    if (takeText(&size, kStoppedAtBound)) {
      const std::optional<uint64_t> bound = parseByteSize(size);
      // Writing the bound out again refuses a size that parses but is not spelled as the writer
      // spells it.
      if (bound && line == stopLine(SearchStop::kMemoryBound, *bound)) {
        section_->stop = SearchStop::kMemoryBound;
        section_->memory_bound = *bound;
        return true;
      }
    }
    std::string_view count = line;
    int64_t max = 0;
    if (takeText(&count, kStoppedAtMax) && takeNumber(&count, &max) && count.empty() && max >= 1 &&
        line == stopLine(SearchStop::kMaxDistinct, static_cast<uint64_t>(max))) {
      section_->stop = SearchStop::kMaxDistinct;
      section_->max_distinct = max;
      return true;
    }
    return failHere("expected " + quoted(kStoppedOutOfMemory) + ", " +
                    quoted(std::string(kStoppedAtBound) + "SIZE") + " or " +
                    quoted(std::string(kStoppedAtMax) + "N"));
  }

  // The distinct assemblies not shown: none, without an "Assemblies shown: ..." line; all of them
  // in a section counted with --count-only; those beyond the grids shown after a stop by a signal.
  bool readUnshown(int64_t distinct) {
    const auto shown = static_cast<int64_t>(section_->grids.size());
    // Without the line nothing is taken, and every distinct assembly must be among the grids.
    if (!lines_.peek().starts_with(kShown)) {
      if (distinct == shown) return true;
      return fail(section_->lines.totals,
                  std::string("the totals give ") + std::to_string(distinct) +
                      " distinct assemblies, the section shows " + std::to_string(shown));
    }
    std::string_view line = lines_.take();
    const std::string_view whole = line;
    takeText(&line, kShown);
    section_->counted_only = line.starts_with(kShownNone);
    section_->solutions_only = line == kShownComingApart;
    int64_t first = 0;
    if (section_->solutions_only) {
      // all_of also holds for an empty list, so a section in which no assembly is shown can pass
      // this test.
      const bool all_apart = std::all_of(
          section_->disassemblies.begin(), section_->disassemblies.end(),
          [](const Disassembly& d) { return d.outcome == Disassembly::Outcome::kComesApart; });
      if (!section_->disassembled || !all_apart || shown >= distinct) {
        return failHere(
            "a section of the assemblies that come apart alone takes them apart, shows only "
            "those, and leaves some out");
      }
    } else if (section_->counted_only) {
      // Counting alone keeps no grids, so grids, a memory bound or a maximum would each contradict
      // the line.
      if (shown != 0) return failHere("a section counted with --count-only shows no assembly");
      if (section_->stop == SearchStop::kMemoryBound && !section_->complete) {
        return failHere(
            "a search counted with --count-only keeps no assembly: no memory bound stops it");
      }
      if (section_->stop == SearchStop::kMaxDistinct && !section_->complete) {
        return failHere("a search counted with --count-only takes no --max");
      }
    } else if (!takeText(&line, kShownFirst) || !takeNumber(&line, &first) || first != shown ||
               shown >= distinct || section_->complete || section_->stop != SearchStop::kSignal) {
      return failHere(
          "expected 'Assemblies shown: none (--count-only)', or after a stop by a "
          "signal 'Assemblies shown: the first G ...' with G the grids shown, fewer "
          "than the distinct ones");
    }
    // Set before the line is written out, because unshownLine works from the section. With 12
    // distinct assemblies and 5 grids shown, 7 are unshown.
    section_->unshown = distinct - shown;
    const std::string written = unshownLine(*section_, static_cast<size_t>(shown));
    return whole == written || failHere("expected " + quoted(written));
  }

  // Shared by all steps, each of which starts at the line where the one before stopped.
  LineCursor lines_;
  PuzzleSection* section_;
  // Refers to the puzzle inside *section_, so what is read into it is already in the result.
  puzzle::Puzzle& puzzle_;
  io::FileError* error_;
  int copies_before_ = 0;  // of the pieces read so far
  bool says_how_ = false;  // the first grid says how it comes apart
};

}  // namespace

// The section is emptied first because the reader appends to its lists and relies on its default
// values. After a false return it holds whatever was read before the fault, and *error tells the
// line and the message. Line numbers count from first_line.
bool readPuzzleSection(std::string_view text, int first_line, PuzzleSection* section,
                       io::FileError* error) {
  *section = PuzzleSection{};
  return Reader(text, first_line, section, error).read();
}

}  // namespace korvandel::format
