// Line-by-line reader of one solver section. The layout it expects, with the solver's own formats:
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
#include "pictures/solution_file.h"

#include <cstdio>
#include <string>

#include "pictures/shape.h"
#include "pieces/catalogue.h"

namespace {

constexpr std::string_view kBannerStart = "Korvandel Cube Solver";
constexpr std::string_view kTotalsStart = "Total permutations = ";
constexpr int kGridLineLength = 26;
constexpr int kMaxNumberDigits = 9;  // keeps every number read within int

struct SectionReader {
  std::vector<std::string_view> lines;
  size_t next;  // index of the next line to read
  size_t end;   // index of the section's "Total permutations" line
  ParseError* error;
};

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

int fail(ParseError* error, size_t index, std::string message) {
  error->line = static_cast<int>(index) + 1;
  error->message = std::move(message);
  return 0;
}

// Shows a character in a message: printable ones as themselves, others as \xNN.
std::string quoteChar(char c) {
  char text[8];
  auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f)
    std::snprintf(text, sizeof text, "'%c'", c);
  else
    std::snprintf(text, sizeof text, "'\\x%02X'", byte);
  return text;
}

// Reads an unsigned decimal at the front of *text and removes it. Returns 1 when there were 1 to
// kMaxNumberDigits digits, 0 otherwise.
int takeNumber(std::string_view* text, int* value) {
  size_t digits = 0;
  while (digits < text->size() && (*text)[digits] >= '0' && (*text)[digits] <= '9') ++digits;
  if (digits == 0 || digits > static_cast<size_t>(kMaxNumberDigits)) return 0;
  *value = 0;
  for (size_t i = 0; i < digits; ++i) *value = *value * 10 + ((*text)[i] - '0');
  text->remove_prefix(digits);
  return 1;
}

int startsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// Removes the prefix from *text. Returns 1 when *text started with it, 0 otherwise.
int takeText(std::string_view* text, std::string_view prefix) {
  if (text->substr(0, prefix.size()) != prefix) return 0;
  text->remove_prefix(prefix.size());
  return 1;
}

std::string piecePrefix(int piece) {
  char text[32];
  std::snprintf(text, sizeof text, "Piece %2d has ", piece);
  return text;
}

// Hands out the next line of the section. Returns 1 with *line set, 0 (with the error) when the
// section's closing totals line comes first.
int takeLine(SectionReader* reader, const std::string& what, std::string_view* line) {
  if (reader->next >= reader->end) {
    return fail(reader->error, reader->end,
                "section cut short: expected " + what + " before the \"Total permutations\" line");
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

int readPieceLine(SectionReader* reader, int piece, PieceListEntry* entry) {
  std::string what = "the piece list line of piece " + std::to_string(piece);
  std::string_view line;
  if (!takeLine(reader, what, &line)) return 0;
  if (!takeText(&line, piecePrefix(piece)) || !takeNumber(&line, &entry->cube_count) ||
      !takeText(&line, " cubes, labeled ") || line.empty()) {
    return fail(reader->error, reader->next - 1,
                "expected " + what + ": \"" + piecePrefix(piece) + "N cubes, labeled LABEL\"");
  }
  // The grids are checked against these counts, so they must be the puzzle's own.
  const int puzzle_count = pieceCatalogue[piece].cube_count;
  if (entry->cube_count != puzzle_count) {
    return fail(reader->error, reader->next - 1,
                "piece " + std::to_string(piece) + " is listed with " +
                    std::to_string(entry->cube_count) + " cubes, but the puzzle's piece " +
                    std::to_string(piece) + " has " + std::to_string(puzzle_count));
  }
  entry->label = std::string(line);
  return 1;
}

int readPieceList(SectionReader* reader, SolutionSection* section) {
  for (int piece = 0; piece < kGridPieceCount; ++piece) {
    if (!readPieceLine(reader, piece, &section->pieces[piece])) return 0;
  }
  return readEmptyLine(reader, "an empty line after the piece list") &&
         readEmptyLine(reader, "a second empty line after the piece list");
}

int readOrientationCounts(SectionReader* reader) {
  for (int piece = 0; piece < kGridPieceCount; ++piece) {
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

// Reads grid line y_line (0: the line of Y = 3) into the grid.
int readGridLine(SectionReader* reader, int solution, int y_line, CubeGrid* grid) {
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
    if (is_cell && (c < '0' || c >= '0' + kGridPieceCount)) {
      return fail(reader->error, index,
                  what + ": column " + std::to_string(column) + " holds " + quoteChar(c) +
                      ", expected a piece number 0 to 5");
    }
    if (is_cell) grid->cells[x - 1][2 - y_line][z - 1] = static_cast<int8_t>(c - '0');
  }
  return 1;
}

Shape cellsOfPiece(const CubeGrid& grid, int piece) {
  Shape cells;
  for (int i = 0; i < kCubeSide * kCubeSide * kCubeSide; ++i) {
    if (grid.cells[i / 9][i / 3 % 3][i % 3] == piece) cells.push_back({i / 9, i / 3 % 3, i % 3});
  }
  return cells;
}

// The grid shows the cells in the board's own axes, the catalogue's offsets are in the same axes.
Shape catalogueShape(int piece) {
  const PieceRecord& record = pieceCatalogue[piece];
  Shape shape;
  for (int i = 0; i < record.cube_count; ++i)
    shape.push_back({record.cubes[i].x, record.cubes[i].y, record.cubes[i].z});
  return shape;
}

int readSolution(SectionReader* reader, const SolutionSection& section, CubeGrid* grid) {
  int number = static_cast<int>(section.solutions.size()) + 1;
  std::string_view header = reader->lines[reader->next++];
  size_t header_index = reader->next - 1;
  int value = 0;
  if (!takeText(&header, "Solution ") || !takeNumber(&header, &value) || !header.empty() ||
      value != number) {
    return fail(reader->error, header_index,
                "expected the header \"Solution " + std::to_string(number) + "\"");
  }
  for (int y_line = 0; y_line < 3; ++y_line) {
    if (!readGridLine(reader, number, y_line, grid)) return 0;
  }
  PieceCubeCounts counts;
  for (int piece = 0; piece < kGridPieceCount; ++piece)
    counts[piece] = section.pieces[piece].cube_count;
  std::string problem;
  if (!checkGridPieces(*grid, counts, &problem)) {
    return fail(reader->error, header_index, "solution " + std::to_string(number) + ": " + problem);
  }
  for (int piece = 0; piece < kGridPieceCount; ++piece) {
    if (!sameShapeTurned(cellsOfPiece(*grid, piece), catalogueShape(piece))) {
      return fail(reader->error, header_index,
                  "solution " + std::to_string(number) + ": the cells of piece " +
                      std::to_string(piece) + " are not the shape of " +
                      section.pieces[piece].label + " in any rotation");
    }
  }
  return 1;
}

int readSolutions(SectionReader* reader, SolutionSection* section) {
  while (reader->next < reader->end && startsWith(reader->lines[reader->next], "Solution ")) {
    CubeGrid grid{};
    if (!readSolution(reader, *section, &grid)) return 0;
    section->solutions.push_back(grid);
  }
  return readEmptyLine(reader, "an empty line or a \"Solution " +
                                   std::to_string(section->solutions.size() + 1) + "\" header");
}

int readSummary(SectionReader* reader, const SolutionSection& section) {
  std::string_view line;
  int found = 0, duplicates = 0;
  if (!takeLine(reader, "the \"All permutations exhausted\" line", &line)) return 0;
  if (!takeText(&line, "All permutations exhausted, ") || !takeNumber(&line, &found) ||
      !takeText(&line, " unique solutions found, ") || !takeNumber(&line, &duplicates) ||
      line != " duplicate rotations discarded") {
    return fail(reader->error, reader->next - 1,
                "expected the \"All permutations exhausted\" line");
  }
  if (found != static_cast<int>(section.solutions.size())) {
    return fail(reader->error, reader->next - 1,
                "the summary counts " + std::to_string(found) + " solutions, the section holds " +
                    std::to_string(section.solutions.size()));
  }
  if (reader->next != reader->end) {
    return fail(reader->error, reader->next, "expected the \"Total permutations\" line");
  }
  return 1;
}

// Finds the last complete section: *end at its totals line, *begin at the banner before it.
int findLastSection(const std::vector<std::string_view>& lines, size_t* begin, size_t* end,
                    ParseError* error) {
  size_t last_banner = lines.size(), last_totals = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (startsWith(lines[i], kBannerStart)) last_banner = i;
    if (startsWith(lines[i], kTotalsStart)) last_totals = i;
  }
  if (lines.empty()) return fail(error, 0, "no complete section: the file is empty");
  if (last_totals == lines.size()) {
    if (last_banner == lines.size()) {
      return fail(error, 0, "no complete section: no line starts with \"Korvandel Cube Solver\"");
    }
    return fail(error, lines.size() - 1,
                "section cut short: the section starting at line " +
                    std::to_string(last_banner + 1) + " has no \"Total permutations\" line");
  }
  size_t banner = last_totals;
  while (banner > 0 && !startsWith(lines[banner], kBannerStart)) --banner;
  if (!startsWith(lines[banner], kBannerStart)) {
    return fail(error, last_totals,
                "no complete section: no \"Korvandel Cube Solver\" line before these totals");
  }
  size_t after = last_totals + 1;
  while (after < lines.size() && lines[after].empty()) ++after;
  if (after < lines.size() && !startsWith(lines[after], kBannerStart)) {
    return fail(error, after, "unexpected text after the last section's totals line");
  }
  *begin = banner;
  *end = last_totals;
  return 1;
}

}  // namespace

int parseSolutionText(std::string_view text, SolutionSection* section, ParseError* error) {
  SectionReader reader = {splitLines(text), 0, 0, error};
  size_t begin = 0;
  if (!findLastSection(reader.lines, &begin, &reader.end, error)) return 0;
  reader.next = begin + 1;
  section->banner_line = static_cast<int>(begin) + 1;
  section->solutions.clear();
  return readEmptyLine(&reader, "an empty line after the banner") &&
         readPieceList(&reader, section) && readOrientationCounts(&reader) &&
         readSolutions(&reader, section) && readSummary(&reader, *section);
}
