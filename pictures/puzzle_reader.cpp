// A puzzle run's section (after the banner "Korvandel Cube Solver - puzzle 'TITLE'"):
//
//                                                    empty
//   Distinct under: rotations                        or: rotations and reflections
//   Part: 2 of 4                                     only in a part run
//                                                    empty
//   Target: 8 cells in a 2 x 2 x 2 box               then one drawing line per row
//   <empty>
//   Piece 1 'V': 3 cubes, 1 copy numbered 1, 12 orientations     then its drawing
//   ...
//   <empty>
//   Assembly 1                                       then one drawing line per row
//   ...
//   <empty>
//   Search complete: 2 distinct assemblies, 48 assemblies in all   (or "Search interrupted: ")
//
// A drawing line holds row y; the layers z = 0, 1, ... stand side by side, two blanks apart, each
// cell three characters wide:
//
//     col 0  col 1       col 0  col 1
//   "  X  X"        "  "  "  X  ."           layer 0, separator, layer 1
//
// The drawings' cell of file cell (x, y, z) is (x, z, y): the layers are horizontal slices seen
// from above, layer 0 at the bottom, and the rows run from the back (row 0) to the front. The
// messages count columns, rows and layers from 1, as the page does.
#include <string>

#include "pictures/section_reader.h"

namespace korvandel::pictures {

namespace {

struct Drawing {
  int columns, rows, layers;  // the file's X, Y, Z
};

Cell drawnCell(int x, int y, int z) { return {x, z, y}; }

std::string_view glyphAt(std::string_view line, const Drawing& d, int x, int z) {
  size_t at = static_cast<size_t>(z) * (3 * d.columns + 2) + 3 * x;
  return at >= line.size() ? std::string_view() : line.substr(at, 3);
}

// Returns 1 when the characters of the line outside the cells are blanks and it is no longer
// than the drawing, 0 otherwise (with the error).
int checkDrawingLine(SectionReader* reader, std::string_view line, const Drawing& d,
                     const std::string& what) {
  const size_t width = static_cast<size_t>(d.layers) * (3 * d.columns + 2) - 2;
  if (line.size() > width) {
    return fail(reader->error, reader->next - 1,
                what + " has " + std::to_string(line.size()) + " characters, expected at most " +
                    std::to_string(width));
  }
  for (int z = 0; z + 1 < d.layers; ++z) {
    for (size_t at = (z + 1) * (3 * d.columns + 2) - 2, n = 0; n < 2 && at < line.size();
         ++n, ++at) {
      if (line[at] != ' ') {
        return fail(reader->error, reader->next - 1,
                    what + ": column " + std::to_string(at + 1) + " holds " + quoteChar(line[at]) +
                        ", expected the blank between two layers");
      }
    }
  }
  return 1;
}

// Reads a drawing of "  X" and "  ." cells into the cells marked X, in the drawings' axes.
int readMarkDrawing(SectionReader* reader, const Drawing& d, const std::string& what,
                    Shape* cells) {
  for (int y = 0; y < d.rows; ++y) {
    std::string_view line;
    std::string row_what = "row " + std::to_string(y + 1) + " of " + what;
    if (!takeLine(reader, row_what, &line) || !checkDrawingLine(reader, line, d, row_what))
      return 0;
    for (int z = 0; z < d.layers; ++z) {
      for (int x = 0; x < d.columns; ++x) {
        std::string_view glyph = glyphAt(line, d, x, z);
        if (glyph == "  X") {
          cells->push_back(drawnCell(x, y, z));
        } else if (glyph != "  .") {
          return fail(reader->error, reader->next - 1,
                      row_what + ": the cell of column " + std::to_string(x + 1) + ", layer " +
                          std::to_string(z + 1) + " is neither \"  X\" nor \"  .\"");
        }
      }
    }
  }
  return 1;
}

// A piece's drawing spans its own box, which only the drawing tells: its glyphs stand in columns
// 3, 6, ... of a layer and a layer is 3 * columns + 2 characters wide, so the first gap of five
// between glyphs gives the columns. Returns 0 when the line fits no drawing.
int drawingOfLine(std::string_view line, Drawing* d) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line.size() < 3) return 0;
  size_t columns = 0;
  while (3 * columns + 2 < line.size() && line[3 * columns + 2] != ' ') ++columns;
  if (columns == 0 || (line.size() + 2) % (3 * columns + 2) != 0) return 0;
  d->columns = static_cast<int>(columns);
  d->layers = static_cast<int>((line.size() + 2) / (3 * columns + 2));
  return 1;
}

int takeCount(std::string_view* line, const char* singular, const char* plural, int* value) {
  return takeNumber(line, value) && (takeText(line, plural) || takeText(line, singular));
}

int readHeaderLines(SectionReader* reader, Section* section) {
  std::string_view line;
  if (!readEmptyLine(reader, "an empty line after the banner")) return 0;
  if (!takeLine(reader, "the \"Distinct under\" line", &line)) return 0;
  if (!takeText(&line, "Distinct under: ") ||
      (line != "rotations" && line != "rotations and reflections")) {
    return fail(reader->error, reader->next - 1,
                "expected \"Distinct under: rotations\" or \"Distinct under: rotations and "
                "reflections\"");
  }
  section->symmetry = std::string(line);
  if (!takeLine(reader, "an empty line or the \"Part\" line", &line)) return 0;
  if (takeText(&line, "Part: ")) {
    section->part = std::string(line);
    return readEmptyLine(reader, "an empty line after the \"Part\" line");
  }
  if (!line.empty()) return fail(reader->error, reader->next - 1, "expected an empty line");
  return 1;
}

int readTarget(SectionReader* reader, Section* section, Drawing* box) {
  std::string_view line;
  int cells = 0;
  if (!takeLine(reader, "the \"Target\" line", &line)) return 0;
  const size_t index = reader->next - 1;
  if (!takeText(&line, "Target: ") || !takeCount(&line, " cell in a ", " cells in a ", &cells) ||
      !takeNumber(&line, &box->columns) || !takeText(&line, " x ") ||
      !takeNumber(&line, &box->rows) || !takeText(&line, " x ") ||
      !takeNumber(&line, &box->layers) || line != " box") {
    return fail(reader->error, index, "expected \"Target: N cells in a X x Y x Z box\"");
  }
  for (int side : {box->columns, box->rows, box->layers}) {
    if (side < 1 || side > kMaxSectionBoxSide)
      return fail(reader->error, index, "each side of the box must be 1 to 128");
  }
  if (cells < 1 || cells > kMaxTargetCells)
    return fail(reader->error, index, "the target must have 1 to 128 cells");
  section->box = {box->columns, box->layers, box->rows};
  if (!readMarkDrawing(reader, *box, "the target", &section->target)) return 0;
  if (static_cast<int>(section->target.size()) != cells) {
    return fail(reader->error, index,
                "the target line counts " + std::to_string(cells) + " cells, its drawing has " +
                    std::to_string(section->target.size()));
  }
  return readEmptyLine(reader, "an empty line after the target's drawing");
}

// "Piece 1 'V': 3 cubes, 1 copy numbered 1, 12 orientations"
int readPieceHeader(SectionReader* reader, Section* section, std::string_view line, int* cubes) {
  const int number = static_cast<int>(section->pieces.size()) + 1;
  const int first_copy = section->copyCount();
  const std::string expected = "expected \"Piece " + std::to_string(number) +
                               " 'NAME': N cubes, N copies numbered K-L, N orientations\"";
  int value = 0, copies = 0, first = 0, last = 0, orientations = 0;
  if (!takeText(&line, "Piece ") || !takeNumber(&line, &value) || value != number ||
      !takeText(&line, " '")) {
    return fail(reader->error, reader->next - 1, expected);
  }
  const size_t name_end = line.rfind("': ");  // the name may hold quotes of its own
  if (name_end == std::string_view::npos) return fail(reader->error, reader->next - 1, expected);
  std::string label(1, '\'');
  label.append(line.substr(0, name_end));
  label += '\'';
  line.remove_prefix(name_end + 3);
  if (!takeCount(&line, " cube, ", " cubes, ", cubes) ||
      !takeCount(&line, " copy numbered ", " copies numbered ", &copies) ||
      !takeNumber(&line, &first)) {
    return fail(reader->error, reader->next - 1, expected);
  }
  last = first;
  if (takeText(&line, "-") && !takeNumber(&line, &last))
    return fail(reader->error, reader->next - 1, expected);
  if (!takeText(&line, ", ") || !takeCount(&line, " orientation", " orientations", &orientations) ||
      !line.empty()) {
    return fail(reader->error, reader->next - 1, expected);
  }
  if (first != first_copy + 1 || last - first + 1 != copies || copies < 1) {
    return fail(reader->error, reader->next - 1,
                "piece " + std::to_string(number) + "'s copies must be numbered " +
                    std::to_string(first_copy + 1) + " on, one number per copy");
  }
  if (last > kMaxCopies) return fail(reader->error, reader->next - 1, "more than 64 copies in all");
  section->pieces.push_back({label, number, {}, first_copy, copies});
  for (int copy = first; copy <= last; ++copy) {
    section->copy_piece.push_back(number - 1);
    section->copy_number.push_back(copy);
  }
  return 1;
}

int readPiece(SectionReader* reader, Section* section) {
  int cubes = 0;
  std::string_view header = reader->lines[reader->next++];
  const size_t header_index = reader->next - 1;
  if (!readPieceHeader(reader, section, header, &cubes)) return 0;
  PieceEntry& piece = section->pieces.back();
  const std::string what = "the drawing of piece " + std::to_string(piece.number);
  Drawing d = {0, 0, 0};
  if (reader->next >= reader->end || !drawingOfLine(reader->lines[reader->next], &d))
    return fail(reader->error, reader->next, "expected " + what);
  while (reader->next + d.rows < reader->end &&
         startsWith(reader->lines[reader->next + d.rows], " "))
    ++d.rows;
  if (!readMarkDrawing(reader, d, what, &piece.shape)) return 0;
  if (static_cast<int>(piece.shape.size()) != cubes) {
    return fail(reader->error, header_index,
                "piece " + std::to_string(piece.number) + " is listed with " +
                    std::to_string(cubes) + " cubes, its drawing has " +
                    std::to_string(piece.shape.size()));
  }
  if (!geometry::isFaceConnected(piece.shape)) {
    return fail(
        reader->error, header_index,
        "the cubes of piece " + std::to_string(piece.number) + " are not one connected shape");
  }
  piece.shape = geometry::inCorner(piece.shape);
  return 1;
}

int readPieces(SectionReader* reader, Section* section) {
  while (reader->next < reader->end && startsWith(reader->lines[reader->next], "Piece ")) {
    if (!readPiece(reader, section)) return 0;
  }
  if (section->pieces.empty())
    return fail(reader->error, reader->next, "expected the line of piece 1");
  return readEmptyLine(reader, "an empty line after the pieces");
}

// Reads one assembly's rows: a copy number in every target cell, a blank in every other cell.
int readAssembly(SectionReader* reader, Section* section, const Drawing& box) {
  const int number = section->assemblyCount() + 1;
  const size_t header_index = reader->next;
  if (!readAssemblyHeader(reader, "Assembly", number)) return 0;
  std::vector<int> grid(section->box.volume(), kNoCopy);
  std::vector<char> in_target(section->box.volume(), 0);
  for (const Cell& c : section->target) in_target[section->box.indexOf(c)] = 1;
  for (int y = 0; y < box.rows; ++y) {
    std::string_view line;
    const std::string what =
        "row " + std::to_string(y + 1) + " of assembly " + std::to_string(number);
    if (!takeLine(reader, what, &line) || !checkDrawingLine(reader, line, box, what)) return 0;
    for (int z = 0; z < box.layers; ++z) {
      for (int x = 0; x < box.columns; ++x) {
        std::string_view glyph = glyphAt(line, box, x, z);
        const int at = section->box.indexOf(drawnCell(x, y, z));
        const std::string where = what + ": the cell of column " + std::to_string(x + 1) +
                                  ", layer " + std::to_string(z + 1);
        if (!in_target[at]) {
          if (glyph.find_first_not_of(' ') != std::string_view::npos)
            return fail(reader->error, reader->next - 1,
                        where + " lies outside the target but is not blank");
          continue;
        }
        while (!glyph.empty() && glyph.front() == ' ') glyph.remove_prefix(1);
        int copy = 0;
        if (!takeNumber(&glyph, &copy) || !glyph.empty() || copy < 1 ||
            copy > section->copyCount()) {
          return fail(reader->error, reader->next - 1,
                      where + " holds no copy number 1 to " + std::to_string(section->copyCount()));
        }
        grid[at] = copy - 1;
      }
    }
  }
  return addAssembly(reader, header_index, grid, section);
}

int readClosingLine(SectionReader* reader, Section* section) {
  if (reader->next != reader->end)
    return fail(reader->error, reader->next, "expected the \"Search complete\" line");
  std::string_view line = reader->lines[reader->next++];
  int distinct = 0, in_all = 0;
  section->interrupted = startsWith(line, "Search interrupted: ");
  if ((!takeText(&line, "Search complete: ") && !takeText(&line, "Search interrupted: ")) ||
      !takeCount(&line, " distinct assembly, ", " distinct assemblies, ", &distinct) ||
      !takeCount(&line, " assembly in all", " assemblies in all", &in_all) || !line.empty()) {
    return fail(reader->error, reader->end,
                "expected \"Search complete: N distinct assemblies, N assemblies in all\"");
  }
  if (distinct != section->assemblyCount()) {
    return fail(reader->error, reader->end,
                "the closing line counts " + std::to_string(distinct) +
                    " distinct assemblies, the section holds " +
                    std::to_string(section->assemblyCount()));
  }
  return 1;
}

}  // namespace

int readPuzzleSection(SectionReader* reader, Section* section) {
  section->kind = SectionKind::kPuzzle;
  section->layers = {1, 1, 2, 1, "layer"};
  Drawing box = {0, 0, 0};
  if (!readHeaderLines(reader, section) || !readTarget(reader, section, &box) ||
      !readPieces(reader, section))
    return 0;
  while (reader->next < reader->end && startsWith(reader->lines[reader->next], "Assembly ")) {
    if (!readAssembly(reader, section, box)) return 0;
  }
  if (section->assemblyCount() > 0 || reader->next < reader->end) {
    if (section->assemblyCount() == 0 && !reader->lines[reader->next].empty())
      return fail(reader->error, reader->next, "expected the header \"Assembly 1\"");
    if (!readEmptyLine(reader, "an empty line or an \"Assembly " +
                                   std::to_string(section->assemblyCount() + 1) + "\" header"))
      return 0;
  }
  return readClosingLine(reader, section);
}

}  // namespace korvandel::pictures
