// The built-in run's section, with the solver's own formats:
//
//   Korvandel Cube Solver...                        banner
//                                                   empty
//   Piece  0 has 5 cubes, labeled 'Z-twisted'       six piece lines, pieces 0..5
//                                                   two empty lines
//   Piece  0 has 12 unique rotational orientations  six count lines
//                                                   empty
//   Solution 1                                      per solution: header and three grid lines
//    5 5 3    5 3 3    1 1 2                        slices Z = 3, 2, 1; Y = 3 on the first line
//                                                   empty
//   All permutations exhausted, 2 unique solutions found, 46 duplicate rotations discarded
//   Total permutations = 83334, tiles attempted = 1335360, tiles succeeded = 49028
//
// A grid cell (X, Y, Z), each 1..3, is the drawings' cell (X - 1, Y - 1, Z - 1): X to the right,
// Y up, Z towards the viewer, the board's own right-handed axes.
#include "pictures/solution_file.h"

#include <cstdio>
#include <string>

#include "pictures/section_reader.h"
#include "builtin/catalogue.h"

namespace korvandel::pictures {

namespace {

constexpr std::string_view kBannerStart = "Korvandel Cube Solver";
constexpr std::string_view kPuzzleBannerStart = "Korvandel Cube Solver - puzzle '";
constexpr std::string_view kClosingStarts[] = {
    "Total permutations = ", "Search complete: ", "Search interrupted: "};
constexpr int kSide = 3;
constexpr int kBuiltInPieces = 6;
constexpr int kGridLineLength = 26;

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t stop = text.find('\n');
    std::string_view line = text.substr(0, stop);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = stop == std::string_view::npos ? std::string_view() : text.substr(stop + 1);
  }
  return lines;
}

int isClosingLine(std::string_view line) {
  for (std::string_view start : kClosingStarts) {
    if (startsWith(line, start)) return 1;
  }
  return 0;
}

std::string piecePrefix(int piece) {
  char text[32];
  std::snprintf(text, sizeof text, "Piece %2d has ", piece);
  return text;
}

Shape catalogueShape(int piece) {
  const builtin::PieceRecord& record = builtin::pieceCatalogue[piece];
  Shape shape;
  for (int i = 0; i < record.cube_count; ++i)
    shape.push_back({record.cubes[i].x, record.cubes[i].y, record.cubes[i].z});
  return geometry::inCorner(shape);
}

int readPieceLine(SectionReader* reader, int piece, PieceEntry* entry) {
  std::string what = "the piece list line of piece " + std::to_string(piece);
  std::string_view line;
  int cube_count = 0;
  if (!takeLine(reader, what, &line)) return 0;
  if (!takeText(&line, piecePrefix(piece)) || !takeNumber(&line, &cube_count) ||
      !takeText(&line, " cubes, labeled ") || line.empty()) {
    return fail(reader->error, reader->next - 1,
                "expected " + what + ": \"" + piecePrefix(piece) + "N cubes, labeled LABEL\"");
  }
  // The grids are checked against the catalogue's shapes, so the counts must be its own.
  *entry = {std::string(line), piece, catalogueShape(piece), piece, 1};
  const int puzzle_count = static_cast<int>(entry->shape.size());
  if (cube_count != puzzle_count) {
    return fail(reader->error, reader->next - 1,
                "piece " + std::to_string(piece) + " is listed with " + std::to_string(cube_count) +
                    " cubes, but the puzzle's piece " + std::to_string(piece) + " has " +
                    std::to_string(puzzle_count));
  }
  return 1;
}

int readPieceList(SectionReader* reader, Section* section) {
  section->pieces.resize(kBuiltInPieces);
  for (int piece = 0; piece < kBuiltInPieces; ++piece) {
    if (!readPieceLine(reader, piece, &section->pieces[piece])) return 0;
    section->copy_piece.push_back(piece);
    section->copy_number.push_back(piece);
  }
  return readEmptyLine(reader, "an empty line after the piece list") &&
         readEmptyLine(reader, "a second empty line after the piece list");
}

int readOrientationCounts(SectionReader* reader) {
  for (int piece = 0; piece < kBuiltInPieces; ++piece) {
    std::string what = "the orientation count line of piece " + std::to_string(piece);
    std::string_view line;
    int count = 0;
    if (!takeLine(reader, what, &line)) return 0;
    if (!takeText(&line, piecePrefix(piece)) || !takeNumber(&line, &count) ||
        line != " unique rotational orientations") {
      return fail(
          reader->error, reader->next - 1,
          "expected " + what + ": \"" + piecePrefix(piece) + "N unique rotational orientations\"");
    }
  }
  return readEmptyLine(reader, "an empty line after the orientation counts");
}

// Finds the cell whose glyph sits in a grid-line column (1-based). Each slice Z = 3, 2, 1 takes
// nine columns, its cells X = 1..3 in the group's columns 2, 4, 6 and the solver's always blank
// wall cell X = 4 in column 8. Returns 1 with *x and *z (1-based) for a cell column, 0 otherwise.
int cellAtColumn(int column, int* x, int* z) {
  for (int slice = 1; slice <= 3; ++slice) {
    int offset = column - 9 * (3 - slice);
    if (offset == 2 || offset == 4 || offset == 6) {
      *x = offset / 2;
      *z = slice;
      return 1;
    }
  }
  return 0;
}

// Reads grid line y_line (0: the line of Y = 3) into the grid, indexed as the box.
int readGridLine(SectionReader* reader, const Box& box, int solution, int y_line,
                 std::vector<int>* grid) {
  std::string what =
      "grid line " + std::to_string(y_line + 1) + " of solution " + std::to_string(solution);
  std::string_view line;
  if (!takeLine(reader, what, &line)) return 0;
  size_t index = reader->next - 1;
  if (line.size() != static_cast<size_t>(kGridLineLength)) {
    return fail(reader->error, index,
                what + " has " + std::to_string(line.size()) + " characters, expected " +
                    std::to_string(kGridLineLength));
  }
  for (int column = 1; column <= kGridLineLength; ++column) {
    char c = line[column - 1];
    int x = 0, z = 0;
    int is_cell = cellAtColumn(column, &x, &z);
    if (!is_cell && c != ' ') {
      return fail(reader->error, index,
                  what + ": column " + std::to_string(column) + " holds " + quoteChar(c) +
                      ", expected a blank");
    }
    if (is_cell && (c < '0' || c >= '0' + kBuiltInPieces)) {
      return fail(reader->error, index,
                  what + ": column " + std::to_string(column) + " holds " + quoteChar(c) +
                      ", expected a piece number 0 to 5");
    }
    if (is_cell) (*grid)[box.indexOf({x - 1, 2 - y_line, z - 1})] = c - '0';
  }
  return 1;
}

int readSolution(SectionReader* reader, Section* section) {
  const int number = section->assemblyCount() + 1;
  const size_t header_index = reader->next;
  if (!readAssemblyHeader(reader, "Solution", number)) return 0;
  std::vector<int> grid(section->box.volume(), kNoCopy);
  for (int y_line = 0; y_line < kSide; ++y_line) {
    if (!readGridLine(reader, section->box, number, y_line, &grid)) return 0;
  }
  return addAssembly(reader, header_index, grid, section);
}

int readSolutions(SectionReader* reader, Section* section) {
  while (reader->next < reader->end && startsWith(reader->lines[reader->next], "Solution ")) {
    if (!readSolution(reader, section)) return 0;
  }
  return readEmptyLine(reader, "an empty line or a \"Solution " +
                                   std::to_string(section->assemblyCount() + 1) + "\" header");
}

int readSummary(SectionReader* reader, const Section& section) {
  std::string_view line;
  int found = 0, duplicates = 0;
  if (!takeLine(reader, "the \"All permutations exhausted\" line", &line)) return 0;
  if (!takeText(&line, "All permutations exhausted, ") || !takeNumber(&line, &found) ||
      !takeText(&line, " unique solutions found, ") || !takeNumber(&line, &duplicates) ||
      line != " duplicate rotations discarded") {
    return fail(reader->error, reader->next - 1,
                "expected the \"All permutations exhausted\" line");
  }
  if (found != section.assemblyCount()) {
    return fail(reader->error, reader->next - 1,
                "the summary counts " + std::to_string(found) + " solutions, the section holds " +
                    std::to_string(section.assemblyCount()));
  }
  if (reader->next != reader->end || !startsWith(reader->lines[reader->end], kClosingStarts[0])) {
    return fail(reader->error, reader->next, "expected the \"Total permutations\" line");
  }
  return 1;
}

// Finds the last complete section: *end at its closing line, *begin at the banner before it.
int findLastSection(const std::vector<std::string_view>& lines, size_t* begin, size_t* end,
                    io::FileError* error) {
  size_t last_banner = lines.size(), last_closing = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (startsWith(lines[i], kBannerStart)) last_banner = i;
    if (isClosingLine(lines[i])) last_closing = i;
  }
  if (lines.empty()) return fail(error, 0, "no complete section: the file is empty");
  if (last_closing == lines.size()) {
    if (last_banner == lines.size()) {
      return fail(error, 0, "no complete section: no line starts with \"Korvandel Cube Solver\"");
    }
    return fail(error, lines.size() - 1,
                "section cut short: the section starting at line " +
                    std::to_string(last_banner + 1) + " has no closing line");
  }
  size_t banner = last_closing;
  while (banner > 0 && !startsWith(lines[banner], kBannerStart)) --banner;
  if (!startsWith(lines[banner], kBannerStart)) {
    return fail(error, last_closing,
                "no complete section: no \"Korvandel Cube Solver\" line before this closing line");
  }
  size_t after = last_closing + 1;
  while (after < lines.size() && lines[after].empty()) ++after;
  if (after < lines.size() && !startsWith(lines[after], kBannerStart)) {
    return fail(error, after, "unexpected text after the last section's closing line");
  }
  *begin = banner;
  *end = last_closing;
  return 1;
}

}  // namespace

int readBuiltInSection(SectionReader* reader, Section* section) {
  section->kind = SectionKind::kBuiltIn;
  section->symmetry = "rotations";
  section->box = {kSide, kSide, kSide};
  for (int i = 0; i < section->box.volume(); ++i) section->target.push_back(section->box.cellAt(i));
  section->layers = {2, -1, 1, -1, "Z"};  // slices Z = 3, 2, 1; Y = 3 on the top row
  return readEmptyLine(reader, "an empty line after the banner") &&
         readPieceList(reader, section) && readOrientationCounts(reader) &&
         readSolutions(reader, section) && readSummary(reader, *section);
}

int parseSolutionText(std::string_view text, Section* section, io::FileError* error) {
  SectionReader reader = {splitLines(text), 0, 0, error};
  size_t begin = 0;
  if (!findLastSection(reader.lines, &begin, &reader.end, error)) return 0;
  reader.next = begin + 1;
  *section = Section{};
  section->banner_line = static_cast<int>(begin) + 1;
  const std::string_view banner = reader.lines[begin];
  if (startsWith(banner, kPuzzleBannerStart)) {
    size_t last_quote = banner.rfind('\'');
    if (last_quote < kPuzzleBannerStart.size())
      return fail(error, begin, "the banner's title has no closing \"'\"");
    section->title = std::string(
        banner.substr(kPuzzleBannerStart.size(), last_quote - kPuzzleBannerStart.size()));
    return readPuzzleSection(&reader, section);
  }
  return readBuiltInSection(&reader, section);
}

int fail(io::FileError* error, size_t index, std::string message) {
  error->line = static_cast<int>(index) + 1;
  error->message = std::move(message);
  return 0;
}

std::string quoteChar(char c) {
  char text[8];
  auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f)
    std::snprintf(text, sizeof text, "'%c'", c);
  else
    std::snprintf(text, sizeof text, "'\\x%02X'", byte);
  return text;
}

int startsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

int takeText(std::string_view* text, std::string_view prefix) {
  if (text->substr(0, prefix.size()) != prefix) return 0;
  text->remove_prefix(prefix.size());
  return 1;
}

int takeNumber(std::string_view* text, int* value) {
  constexpr size_t kMaxDigits = 9;  // keeps every number read within int
  size_t digits = 0;
  while (digits < text->size() && (*text)[digits] >= '0' && (*text)[digits] <= '9') ++digits;
  if (digits == 0 || digits > kMaxDigits) return 0;
  *value = 0;
  for (size_t i = 0; i < digits; ++i) *value = *value * 10 + ((*text)[i] - '0');
  text->remove_prefix(digits);
  return 1;
}

int takeLine(SectionReader* reader, const std::string& what, std::string_view* line) {
  if (reader->next >= reader->end) {
    return fail(reader->error, reader->end,
                "section cut short: expected " + what + " before the closing line");
  }
  *line = reader->lines[reader->next++];
  return 1;
}

int readEmptyLine(SectionReader* reader, const std::string& what) {
  std::string_view line;
  if (!takeLine(reader, what, &line)) return 0;
  if (!line.empty()) return fail(reader->error, reader->next - 1, "expected " + what);
  return 1;
}

int readAssemblyHeader(SectionReader* reader, const std::string& word, int number) {
  std::string_view header = reader->lines[reader->next++];
  int value = 0;
  if (!takeText(&header, word) || !takeText(&header, " ") || !takeNumber(&header, &value) ||
      !header.empty() || value != number) {
    return fail(reader->error, reader->next - 1,
                "expected the header \"" + word + " " + std::to_string(number) + "\"");
  }
  return 1;
}

int addAssembly(SectionReader* reader, size_t header_index, const std::vector<int>& grid,
                Section* section) {
  std::string problem;
  if (!checkAssemblyCopies(*section, grid, &problem)) {
    const std::string noun = section->kind == SectionKind::kBuiltIn ? "solution " : "assembly ";
    return fail(reader->error, header_index,
                noun + std::to_string(section->assemblyCount() + 1) + ": " + problem);
  }
  for (const Cell& cell : section->target)
    section->assemblies.push_back(static_cast<uint8_t>(grid[section->box.indexOf(cell)]));
  return 1;
}

}  // namespace korvandel::pictures
