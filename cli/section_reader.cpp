// The reader works on the section's lines. It takes apart only what it needs to rebuild the
// puzzle (title, convention, part, box, target and piece drawings, names and copy counts) and the
// grids; everything else is checked by writing the head and each grid again and comparing.
#include "cli/section_reader.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "format/puzzle_section_writer.h"
#include "packing/target_symmetry.h"

namespace korvandel::cli {

namespace {

constexpr std::string_view kAnyBanner = "Korvandel Cube Solver - ";
constexpr std::string_view kPuzzleBanner = "Korvandel Cube Solver - puzzle '";
constexpr std::string_view kComplete = "Search complete: ";
constexpr std::string_view kInterrupted = "Search interrupted: ";

// substr cuts at the text's end, so a line shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The text's lines without their line ends; a last line without a line end (cut off) is left out.
std::vector<std::string_view> splitLines(std::string_view text) {
  // The views point into text, so the caller has to keep it alive as long as the lines. From
  // "a\r\nb" comes the single line "a", as "b" has no line end.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Matches line against pattern, where each '#' stands for a whole number of 1 to 18 digits.
bool matchNumbers(std::string_view line, std::string_view pattern, std::vector<int64_t>* numbers) {
  // The numbers come out in the order of the '#' marks: "Part: 2 of 5" against "Part: # of #"
  // gives {2, 5}. After a failed match the vector may hold fewer numbers than the pattern has
  // marks, so callers test the result before they index it.
  numbers->clear();
  size_t at = 0;
  for (const char p : pattern) {
    if (p != '#') {
      if (at >= line.size() || line[at] != p) return false;
      ++at;
      continue;
    }
    size_t digits = 0;
    while (at + digits < line.size() && line[at + digits] >= '0' && line[at + digits] <= '9') ++digits;
    // Eighteen digits stay below the int64_t limit of about 9.2e18, so the conversion below cannot
    // overflow.
    if (digits == 0 || digits > 18) return false;
    int64_t value = 0;
    std::from_chars(line.data() + at, line.data() + at + digits, value);
    numbers->push_back(value);
    at += digits;
  }
  // Text left over after the pattern makes the match fail.
  return at == line.size();
}

// A drawing's rows, read as the writer lays them out: each cell "  g", one more "  " between
// layers. Cells are the 'X' glyphs; '.' is an empty cell.
struct Drawing {
  std::vector<geometry::Cell> cubes;
  int layers = 0;
};

// at_ is the index of the next unread line and moves forward through [begin, end). The head is
// first read loosely into puzzle_text_, which becomes the puzzle; checkHead then goes back to the
// banner and compares strictly. The grids and totals come last, because they are checked against
// the rebuilt problem.
class SectionParser {
 public:
  SectionParser(const std::vector<std::string_view>& lines, size_t begin, size_t end, ReadSection* section,
                io::FileError* error)
      : lines_(lines), at_(begin), end_(end), section_(section), error_(error) {}

  // The order matters: each step relies on what the earlier ones stored, and && stops at the first
  // fault, so the first message is the one that stays in *error_.
  bool parse() {
    return readBanner() && readConvention() && readTarget() && readPieces() && rebuildPuzzle() &&
           checkHead() && readAssemblies() && readTotals();
  }

 private:
  int lineNumber(size_t index) const { return static_cast<int>(index) + 1; }
  bool fail(size_t index, std::string message) {
    *error_ = {lineNumber(index), std::move(message)};
    return false;
  }
  // The next line, or nullptr after saying that the section ends early.
  const std::string_view* next() {
    // With nothing left to read, the fault is put on the last line of the section.
    if (at_ >= end_) {
      fail(at_ - 1, "the section ends here, unfinished");
      return nullptr;
    }
    return &lines_[at_++];
  }
  bool expectEmpty() {
    const std::string_view* line = next();
    if (line == nullptr) return false;
    return line->empty() || fail(at_ - 1, "an empty line belongs here");
  }

  bool readBanner() {
    // No null check is needed: the section begins at its banner, so it holds at least one line.
    const std::string_view line = *next();
    section_->banner_line = lineNumber(at_ - 1);
    // The prefix itself ends with a quote. Without the length test, a line that is just the prefix
    // would pass that opening quote off as the closing one; with it, the shortest line accepted is
    // one with an empty title, "puzzle ''".
    if (line.size() <= kPuzzleBanner.size() || line.back() != '\'') {
      return fail(at_ - 1, "the banner's title does not end with a quote");
    }
    section_->title = std::string(line.substr(kPuzzleBanner.size(), line.size() - kPuzzleBanner.size() - 1));
    return expectEmpty();
  }

  bool readConvention() {
    const std::string_view* line = next();
    if (line == nullptr) return false;
    if (*line == "Distinct under: rotations") {
      section_->mirror = false;
    } else if (*line == "Distinct under: rotations and reflections") {
      section_->mirror = true;
    } else {
      return fail(at_ - 1, "expected 'Distinct under: rotations' or '... rotations and reflections'");
    }
    // The part line is optional, so it is looked at without being consumed; that is why the fault
    // below is put on at_ and not on at_ - 1.
    if (at_ < end_ && startsWith(lines_[at_], "Part:")) {
      std::vector<int64_t> n;
      // matchNumbers has to come first, since n has its two entries only after a match. As K <= N
      // and N <= INT32_MAX, both casts below keep their value.
      if (!matchNumbers(lines_[at_], "Part: # of #", &n) || n[0] < 1 || n[0] > n[1] || n[1] > INT32_MAX) {
        return fail(at_, "expected 'Part: K of N' with 1 <= K <= N");
      }
      section_->part = {static_cast<int>(n[0]), static_cast<int>(n[1])};
      section_->part_line = lineNumber(at_++);
    }
    return expectEmpty();
  }

  // Reads `rows` drawing lines into cells: each cell is "  X" or "  .", and two more blanks come
  // before the first cell of every layer but the first.
  bool readDrawing(size_t rows, Drawing* drawing) {
    for (size_t y = 0; y < rows; ++y) {
      const std::string_view* line = next();
      if (line == nullptr) return false;
      int x = 0, z = 0;
      // col is the column just after the last glyph. The line "  X  .    X" gives a cube at x 0 of
      // layer 0, an empty cell at x 1, then four blanks, which start layer 1 with a cube at x 0.
      for (size_t col = 0; col < line->size();) {
        const size_t glyph_at = line->find_first_not_of(' ', col);
        // Blanks after the last glyph are let through here; checkHead compares the line exactly
        // later.
        if (glyph_at == std::string_view::npos) break;
        const size_t blanks = glyph_at - col;
        // Four blanks are the cell's own two and the two between layers. x > 0 keeps a line from
        // opening with a layer gap.
        if (blanks == 4 && x > 0) {
          ++z;
          x = 0;
        } else if (blanks != 2) {
          return fail(at_ - 1, "a drawing line out of its columns");
        }
        const char glyph = (*line)[glyph_at];
        if (glyph != 'X' && glyph != '.') return fail(at_ - 1, std::string("'") + glyph + "' in a drawing");
        if (glyph == 'X') drawing->cubes.push_back({x, static_cast<int>(y), z});
        ++x;
        col = glyph_at + 1;
      }
      // z is still the index of a layer while x has become a count of cells, hence >= for one and
      // > for the other.
      if (z >= puzzle::kMaxBoxSide || x > puzzle::kMaxBoxSide) return fail(at_ - 1, "a drawing beyond 16 cells a side");
      drawing->layers = std::max(drawing->layers, z + 1);
    }
    return true;
  }

  // Adds a drawing to the puzzle text, layer by layer, remembering the section line of each line.
  void addDrawingText(const Drawing& drawing, int rows, size_t first_row_index) {
    // The section draws the layers side by side, while the puzzle text stacks them with "/"
    // between. Row y of each layer therefore maps to the same section line, and a "/" to the
    // drawing's first line.
    for (int z = 0; z < drawing.layers; ++z) {
      if (z > 0) addText("/", first_row_index);
      for (int y = 0; y < rows; ++y) {
        std::string row;
        for (const geometry::Cell& c : drawing.cubes) {
          if (c.y != y || c.z != z) continue;
          // The row grows as cubes need it, with '.' in the gaps: cubes at x 0 and 2 give "X.X".
          // Empty cells after the last cube are dropped.
          if (row.size() <= static_cast<size_t>(c.x)) row.resize(static_cast<size_t>(c.x) + 1, '.');
          row[static_cast<size_t>(c.x)] = 'X';
        }
        // A row without cubes still takes a line, so that the rows after it keep their y.
        addText(row.empty() ? "." : row, first_row_index + static_cast<size_t>(y));
      }
    }
  }
  // Text and index grow together, one entry for each line; sectionIndex depends on that, so text
  // must not be appended to puzzle_text_ in another way.
  void addText(const std::string& line, size_t index) {
    puzzle_text_ += line + "\n";
    text_line_index_.push_back(index);
  }

  bool readTarget() {
    const std::string_view* line = next();
    if (line == nullptr) return false;
    std::vector<int64_t> n;
    if (!matchNumbers(*line, "Target: # cells in a # x # x # box", &n)) {
      return fail(at_ - 1, "expected 'Target: N cells in a X x Y x Z box'");
    }
    // n[0], the cell count, is not examined here; the sides are n[1] to n[3]. The range test
    // precedes the casts to int.
    for (size_t side = 1; side <= 3; ++side) {
      if (n[side] < 1 || n[side] > puzzle::kMaxBoxSide) return fail(at_ - 1, "a box side beyond 1 to 16");
    }
    // box_ gives the number of rows to read here and, in readGrid, the rows and column width of a
    // grid.
    box_ = {static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3])};
    addText("target", at_ - 1);
    const size_t first_row = at_;
    Drawing target;
    if (!readDrawing(static_cast<size_t>(box_.y), &target)) return false;
    addDrawingText(target, box_.y, first_row);
    return expectEmpty();
  }

  bool readPieces() {
    while (at_ < end_ && startsWith(lines_[at_], "Piece ")) {
      const std::string_view line = lines_[at_++];
      // The name runs from the first quote to the last "': ", so it may hold quotes itself: "Piece
      // 1 'a'b': ..." is named a'b. close <= open covers a line where both searches hit the same
      // quote.
      const size_t open = line.find('\'');
      const size_t close = line.rfind("': ");
      std::vector<int64_t> n;
      if (open == std::string_view::npos || close == std::string_view::npos || close <= open ||
          !matchNumbers(line.substr(0, open), "Piece # ", &n)) {
        return fail(at_ - 1, "expected 'Piece P 'NAME': ...'");
      }
      const std::string_view counts = line.substr(close + 3);
      const size_t comma = counts.find(", ");
      int64_t copies = 0;
      // Without a comma, first is the end of the text; from_chars then gets an empty range and
      // reports a fault, which the test below catches. Otherwise it stops after the digits, and
      // the words behind them are left to checkHead.
      const char* first = counts.data() + (comma == std::string_view::npos ? counts.size() : comma + 2);
      const auto [rest, fault] = std::from_chars(first, counts.data() + counts.size(), copies);
      if (fault != std::errc() || copies < 1 || copies > puzzle::kMaxCopies) {
        return fail(at_ - 1, "expected the piece's copies after its cubes: 'C cubes, K copies ...'");
      }
      addText("piece " + std::string(line.substr(open + 1, close - open - 1)) + " " + std::to_string(copies),
              at_ - 1);
      const size_t first_row = at_;
      size_t rows = 0;
      // A drawing has no stated height: it ends at an empty line, at the next piece or at the
      // section's end.
      while (first_row + rows < end_ && !lines_[first_row + rows].empty() &&
             !startsWith(lines_[first_row + rows], "Piece ")) {
        ++rows;
      }
      // readDrawing limits layers and columns but takes the number of rows from its caller, so the
      // rows are limited here.
      if (rows > static_cast<size_t>(puzzle::kMaxBoxSide)) return fail(first_row + rows - 1, "a piece drawing of more than 16 rows");
      Drawing piece;
      if (!readDrawing(rows, &piece)) return false;
      addDrawingText(piece, static_cast<int>(rows), first_row);
    }
    return expectEmpty();
  }

  bool rebuildPuzzle() {
    io::FileError fault;
    // The parser counts lines of the rebuilt text; sectionIndex turns its line into the section
    // line that the user can look up.
    if (!puzzle::parsePuzzleText(puzzle_text_, &section_->puzzle, &fault)) return fail(sectionIndex(fault.line), fault.message);
    // The puzzle text carries no title, so the one from the banner is put in after parsing.
    section_->puzzle.title = section_->title;
    const int unfit = packing::buildPackingProblem(section_->puzzle, &section_->problem);
    // A result other than kNoPieceFits is the index of the piece that has no placement, so here
    // that constant is the good outcome.
    if (unfit != packing::kNoPieceFits) {
      const puzzle::PuzzlePiece& piece = section_->puzzle.pieces[static_cast<size_t>(unfit)];
      return fail(sectionIndex(piece.line), "piece '" + piece.name + "' fits nowhere in the target");
    }
    return true;
  }

  // The section line that line `line` of the puzzle text comes from (the line before the
  // assemblies for none).
  size_t sectionIndex(int line) const {
    if (line < 1 || static_cast<size_t>(line) > text_line_index_.size()) return at_ - 1;
    return text_line_index_[static_cast<size_t>(line - 1)];
  }

  // The head as a run writes it for this puzzle must be the section's head, line for line.
  bool checkHead() {
    format::PuzzleSection written;
    written.title = section_->title;
    written.puzzle = section_->puzzle;
    written.mirror = section_->mirror;
    written.part = section_->part;
    const std::string head = format::headText(written);
    // Comparison starts again at the banner, although at_ is already past the pieces, so lines
    // that were read loosely are now held to the exact wording.
    size_t index = static_cast<size_t>(section_->banner_line - 1);
    for (const std::string_view expected : splitLines(head)) {
      if (index >= end_ || lines_[index] != expected) {
        // When the section ends before the written head does, the fault goes on its last line.
        return fail(std::min(index, end_ - 1), "not as a run writes it: '" + std::string(expected) + "' belongs here");
      }
      // Without a part line part_line is 0, which no line number equals, so nothing is left out
      // then.
      if (lineNumber(index) != section_->part_line) section_->head.emplace_back(lineNumber(index), expected);
      ++index;
    }
    // The grids are looked for right after the last line of the written head, wherever the loose
    // reading had stopped.
    at_ = index;
    return true;
  }

  bool readAssemblies() {
    const packing::PackingProblem& problem = section_->problem;
    // Turns the list of placements around: for each piece type, the cells covered lead to the
    // placement's index. checkAssembly looks its copies up here.
    placements_of_type_.assign(problem.types.size(), {});
    for (uint32_t p = 0; p < problem.masks.size(); ++p) {
      placements_of_type_[problem.placement_type[p]][problem.masks[p]] = p;
    }
    symmetries_ = packing::targetSymmetries(problem, section_->mirror);
    // Numbers must run 1, 2, 3 without a gap. If "Assembly 3" follows assembly 1, the loop ends
    // and readTotals reports that an empty line belongs there.
    for (int number = 1; at_ < end_ && lines_[at_] == "Assembly " + std::to_string(number); ++number) {
      const size_t header = at_++;
      packing::AssemblyForm form;
      if (!readGrid(number, &form) || !checkAssembly(header, number, form)) return false;
      // Appended only after its check, because checkAssembly compares the new form with the last
      // one in the list.
      section_->forms.push_back(std::move(form));
    }
    return true;
  }

  bool readGrid(int number, packing::AssemblyForm* form) {
    const packing::PackingProblem& problem = section_->problem;
    const int copies = puzzle::copyCount(section_->puzzle);
    // A cell takes 3 columns and a layer gap 2. In a box 4 wide a layer takes 14 columns, so the
    // cell at x 1 of layer 1 starts at column 17.
    const size_t layer_width = 3 * static_cast<size_t>(box_.x) + 2;
    form->assign(static_cast<size_t>(problem.cell_count), '\0');
    const size_t first_row = at_;
    for (int y = 0; y < box_.y; ++y) {
      const std::string_view* row = next();
      if (row == nullptr) return false;
      // The form follows the order of problem.cells, not the order of the drawing, so each row
      // picks out the cells with its y.
      for (int c = 0; c < problem.cell_count; ++c) {
        const geometry::Cell& cell = problem.cells[static_cast<size_t>(c)];
        if (cell.y != y) continue;
        const size_t col = static_cast<size_t>(cell.z) * layer_width + 3 * static_cast<size_t>(cell.x);
        // The test on col keeps substr from throwing when a line is cut short; the cell then has
        // an empty field and is reported as having no number.
        std::string_view field = col < row->size() ? row->substr(col, 3) : std::string_view();
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        int value = 0;
        // from_chars skips no blanks, so they were removed before, and the number has to use up
        // the whole field.
        const auto [end, fault] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || fault != std::errc() || end != field.data() + field.size() || value < 1 ||
            value > copies) {
          return fail(at_ - 1, "assembly " + std::to_string(number) + ": no copy number 1 to " +
                                   std::to_string(copies) + " where target cell (" + std::to_string(cell.x) +
                                   ", " + std::to_string(cell.y) + ", " + std::to_string(cell.z) + ") is");
        }
        (*form)[static_cast<size_t>(c)] = static_cast<char>(value);
      }
    }
    // The loop above saw just the columns of target cells. Writing the grid again also finds stray
    // text elsewhere and numbers placed differently in their field.
    const std::string grid = format::gridText(section_->puzzle, *form);
    const std::vector<std::string_view> expected = splitLines(grid);
    for (size_t y = 0; y < expected.size(); ++y) {
      const std::string_view row = lines_[first_row + y];
      // A row may lack blanks at its end: "  1" passes for "  1   ". The length test comes first
      // because substr throws when the row is longer than expected.
      const bool padded = row.size() <= expected[y].size() &&
                          expected[y].substr(row.size()).find_first_not_of(' ') == std::string_view::npos;
      if (!padded || expected[y].substr(0, row.size()) != row) {
        return fail(first_row + y, "assembly " + std::to_string(number) + ": not as a run writes it: '" +
                                       std::string(expected[y]) + "' belongs here");
      }
    }
    return true;
  }

  // The grid must be an assembly of the puzzle, drawn as its representative, after the one before.
  bool checkAssembly(size_t header, int number, const packing::AssemblyForm& form) {
    const packing::PackingProblem& problem = section_->problem;
    // The map is ordered, so placements are collected by ascending copy number and a fault names
    // the lowest copy at fault.
    std::map<int, packing::CellMask> cells_of_copy;
    for (size_t c = 0; c < form.size(); ++c) {
      // The byte is read as unsigned because char may be signed. search_of translates the cell's
      // index into the bit that the placement masks use.
      cells_of_copy[static_cast<unsigned char>(form[c])] |= packing::cellBit(problem.search_of[c]);
    }
    std::vector<uint32_t> placements;
    for (const auto& [copy, mask] : cells_of_copy) {
      const int type = packing::typeOfCopy(problem, copy);
      const auto& placements_of = placements_of_type_[static_cast<size_t>(type)];
      // The mask must equal a placement's cells exactly; a cell too many or too few finds nothing.
      const auto placement = placements_of.find(mask);
      if (placement == placements_of.end()) {
        return fail(header, "assembly " + std::to_string(number) + ": copy " + std::to_string(copy) +
                                " is not piece '" + section_->puzzle.pieces[static_cast<size_t>(type)].name +
                                "' in the target");
      }
      placements.push_back(placement->second);
    }
    // Another orientation of a valid assembly is refused too, since its form differs from the
    // canonical one.
    if (packing::canonicalForm(problem, symmetries_, placements) != form) {
      return fail(header, "assembly " + std::to_string(number) + " is not drawn as its representative");
    }
    // The comparison is strict, so a repeated assembly is refused as well. Comparing with the last
    // form is enough, as the ones before it are already in order.
    if (!section_->forms.empty() && !(section_->forms.back() < form)) {
      return fail(header, "assembly " + std::to_string(number) +
                              " does not come after the one before in the order of representatives");
    }
    return true;
  }

  bool readTotals() {
    if (!expectEmpty()) return false;
    const std::string_view* line = next();
    if (line == nullptr) return false;
    std::vector<int64_t> n;
    // A line with neither opening is treated as interrupted here and then fails to match the
    // pattern.
    section_->complete = startsWith(*line, kComplete);
    const std::string pattern = std::string(section_->complete ? kComplete : kInterrupted) +
                                "# distinct assemblies, # assemblies in all";
    if (!matchNumbers(*line, pattern, &n)) {
      return fail(at_ - 1, "expected 'Search complete: D distinct assemblies, A assemblies in all' "
                           "(or 'Search interrupted: ...')");
    }
    section_->totals_line = lineNumber(at_ - 1);
    const auto shown = static_cast<int64_t>(section_->forms.size());
    if (n[0] != shown) {
      return fail(at_ - 1, "the totals give " + std::to_string(n[0]) + " distinct assemblies, the section shows " +
                               std::to_string(shown));
    }
    if (n[1] < n[0]) return fail(at_ - 1, "fewer assemblies in all than distinct ones");
    section_->assemblies = n[1];
    // Even an empty line after the totals is a fault.
    if (at_ < end_) return fail(at_, "a line after the section's totals");
    return true;
  }

  // A reference, not a copy: the lines must outlive the parser.
  const std::vector<std::string_view>& lines_;
  size_t at_;
  const size_t end_;
  ReadSection* section_;
  io::FileError* error_;
  geometry::Box box_{};
  std::string puzzle_text_;               // the puzzle as a puzzle file
  std::vector<size_t> text_line_index_;   // its line i+1 comes from section line index [i]
  std::vector<std::map<packing::CellMask, uint32_t>> placements_of_type_;
  std::vector<packing::TargetSymmetry> symmetries_;
};

// Looks just at how a line opens; readTotals checks the numbers. A totals line cut off before its
// line end does not count, because splitLines has dropped it.
bool isComplete(const std::vector<std::string_view>& lines, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (startsWith(lines[i], kComplete) || startsWith(lines[i], kInterrupted)) return true;
  }
  return false;
}

}  // namespace

bool readPuzzleSectionText(std::string_view text, ReadSection* section, io::FileError* error) {
  const std::vector<std::string_view> lines = splitLines(text);
  size_t end = lines.size();
  for (size_t i = lines.size(); i-- > 0;) {
    if (!startsWith(lines[i], kAnyBanner)) continue;
    if (startsWith(lines[i], kPuzzleBanner) && isComplete(lines, i, end)) {
      *section = ReadSection{};
      return SectionParser(lines, i, end, section, error).parse();
    }
    // Banners of the other kind and unfinished sections are not read, but still bound the section
    // before them.
    end = i;
  }
  *error = {0, "holds no complete section of a puzzle run"};
  return false;
}

}  // namespace korvandel::cli
