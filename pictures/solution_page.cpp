// Page text is built by appending formatted pieces to one string. The faces of the drawings are
// paths in whole pixels, which keeps the many static drawings small.
//
// The assemblies reach the script as one text of fixed-length records, a character per value
// ('0' + value, so '0' to 'o' for 0 to 63, none of them special in a <script> element), or two
// per value when there are more than 64 copies (value / 64, then value % 64, each so):
//
//   [stand] [view] [order: M copies] [copies: one per target cell, in target order]
//
// stand is the index into kUpChoices, plus 6 when no side lets the pieces be lowered in, plus 12
// when the order is the build of the assembly's disassembly (AssemblyPlan::from_apart); view is
// the index into kUpperCorners that all of its steps are seen from. The order lists the copies an
// assembly holds first (of a puzzle with ranges of copies, not all of them; the script counts them
// from its cells); a cell left empty holds M, the number of copies, which no copy has.
#include "pictures/solution_page.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "pictures/display_text.h"
#include "pictures/floor_outline.h"
#include "pictures/page_script.h"
#include "pictures/palette.h"

namespace korvandel::pictures {

namespace {

// Formats twice: the first vsnprintf only measures, the second writes into the grown string. A
// va_list is used up by one pass, hence the copy. Arguments must not point into *page, because the
// resize may move its buffer before the second pass reads them.
[[gnu::format(printf, 2, 3)]] void appendf(std::string* page, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // An empty result or a formatting error (negative length) adds nothing. Otherwise the string
  // grows by one more than the text: "ab" appended to 10 characters resizes to 13, and the pop
  // leaves 12.
  if (length > 0) {
    size_t start = page->size();
    page->resize(start + length + 1);
    std::vsnprintf(page->data() + start, length + 1, format, again);
    page->pop_back();  // the terminator vsnprintf wrote
  }
  va_end(again);
}

// Escaping comes last, so that whatever displayText returns is in markup form when it reaches the
// page. Text bound for the JSON block goes through jsonString instead.
std::string shown(const std::string& bytes) { return escapeHtml(displayText(bytes)); }

// The numbers of a path, a blank between two unless the next one starts with its minus sign.
void appendPathNumbers(std::string* out, std::initializer_list<long> numbers) {
  bool first = true;
  for (long n : numbers) {
    appendf(out, first || n < 0 ? "%ld" : " %ld", n);
    first = false;
  }
}

// "3", "3 and 4", "3 to 5".
std::string numbersText(int first, int last) {
  if (first == last) return std::to_string(first);
  return std::to_string(first) + (last == first + 1 ? " and " : " to ") + std::to_string(last);
}

// The characters of one value in a record.
constexpr int kCopiesInOneCharacter = 64;

// Value 12 gives '<', but '/' and '!' lie below '0' and cannot occur, so the records can form
// neither an end tag nor a comment opener. A value above 63 would leave the documented range.
char code(int value) { return static_cast<char>('0' + value); }

void appendCode(std::string* records, const Section& s, int value) {
  if (s.copyCount() > kCopiesInOneCharacter) *records += code(value / kCopiesInOneCharacter);
  *records += code(value % kCopiesInOneCharacter);
}

// The characters of one record: stand, view, the order and the cells.
size_t recordLength(const Section& s) {
  const size_t values = 2 + static_cast<size_t>(s.copyCount()) + s.target.size();
  return values * (s.copyCount() > kCopiesInOneCharacter ? 2 : 1);
}

// The count only selects singular or plural, and zero takes the plural. Callers that need a fixed
// form pass 1 or 2 instead of a real count.
const char* noun(const Section& s, int count) {
  if (s.kind == SectionKind::kBuiltIn) return count == 1 ? "solution" : "solutions";
  return count == 1 ? "assembly" : "assemblies";
}

void openSvg(std::string* page, const std::string& id, double width, double height,
             const std::string& label) {
  appendf(page,
          "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"%s\" width=\"%.1f\" height=\"%.1f\" "
          "viewBox=\"0 0 %.1f %.1f\" font-family=\"sans-serif\" role=\"img\" "
          "aria-label=\"%s\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"#fff\"/>\n",
          id.c_str(), width, height, width, height, label.c_str());
}

CellSet cellsOfCopies(const CopyGrid& grid, CopySet copies) {
  CellSet cells = {grid.box, std::vector<char>(grid.box.volume(), 0)};
  for (int i = 0; i < grid.box.volume(); ++i) {
    int copy = grid.copies[i];
    cells.filled[i] = copy != kNoCopy && copies.test(static_cast<size_t>(copy));
  }
  return cells;
}

// A face as a path in its colour: its first corner, then each next one from the one before, which
// are the same few numbers for all faces of one direction. Corners are rounded to whole pixels,
// each as itself, so that the faces that share one meet exactly there.
void appendFacePath(std::string* svg, const IsoFrame& frame, const CubeFace& face, Rgb colour,
                    bool strong) {
  long x[4], y[4];
  const std::array<Point3, 4> corners = faceCorners(face, frame.view);
  for (int i = 0; i < 4; ++i) {
    const Point2 p = projectToFrame(frame, corners[i]);
    x[i] = std::lround(p.x);
    y[i] = std::lround(p.y);
  }
  appendf(svg, "<path fill=\"%s\"%s d=\"M", hexColour(colour).c_str(),
          strong ? " stroke=\"#000\" stroke-width=\"3\"" : "");
  appendPathNumbers(svg, {x[0], y[0]});
  *svg += 'l';
  appendPathNumbers(svg,
                    {x[1] - x[0], y[1] - y[0], x[2] - x[1], y[2] - y[1], x[3] - x[2], y[3] - y[2]});
  *svg += "z\"/>\n";
}

// The faces of the cells in one colour, shaded by direction, with a thin outline.
void appendPlainFaces(std::string* svg, const CellSet& cells, const IsoFrame& frame, Rgb colour,
                      const char* stroke) {
  appendf(svg, "<g stroke=\"%s\">\n", stroke);
  for (const CubeFace& face : facesToPaint(cells, frame.view)) {
    appendFacePath(svg, frame, face, shadedColour(colour, face.axis), false);
  }
  *svg += "</g>\n";
}

// The signs of a, b and c choose right, above and front. For example, {-1, 1, -1} reads "seen from
// above, back left".
std::string viewName(CornerView v) {
  return std::string("seen from ") + (v.b > 0 ? "above" : "below") + ", " +
         (v.c > 0 ? "front" : "back") + " " + (v.a > 0 ? "right" : "left");
}

// A puzzle run's names of the slices across each axis of the drawings.
constexpr const char* kSliceNames[3] = {"column", "layer", "row"};

// The file's name of the slice at coordinate v (from 0) across the axis: "Z = 2", "row 2".
std::string sliceName(const Section& s, int axis, int v) {
  if (s.kind == SectionKind::kBuiltIn) {
    return std::string(1, static_cast<char>('X' + axis)) + " = " + std::to_string(v + 1);
  }
  return std::string(kSliceNames[axis]) + " " + std::to_string(v + 1);
}

// Where the puzzle stands: the side of smallest (up +1) or largest (up -1) coordinate on the table.
std::string standingText(const Section& s, UpDirection up) {
  const int sides[3] = {s.box.x, s.box.y, s.box.z};
  const int down_end = up.sign > 0 ? 1 : sides[up.axis];
  const int up_end = up.sign > 0 ? sides[up.axis] : 1;
  if (s.kind == SectionKind::kBuiltIn) {
    const char axis = static_cast<char>('X' + up.axis);
    char text[96];
    std::snprintf(text, sizeof text, "standing on its face %c = %d, so that %c = %d is on top",
                  axis, down_end, axis, up_end);
    return text;
  }
  const char* name = kSliceNames[up.axis];
  if (down_end == up_end) {  // one cell thick that way: the same side is on the table and on top
    return std::string("lying flat on its only ") + name + ", " + sliceName(s, up.axis, 0);
  }
  return std::string("standing on its side of ") + sliceName(s, up.axis, down_end - 1) +
         ", so that " + sliceName(s, up.axis, up_end - 1) + " is on top";
}

// How the texts name a copy: a piece of one copy "piece N 'NAME'", with the number its copy has
// in the drawings where that differs; one of the identical copies of a piece "copy N of 'NAME'".
std::string copyName(const Section& s, int copy) {
  const PieceEntry& piece = s.pieces[s.copy_piece[copy]];
  const std::string number = std::to_string(s.copy_number[copy]);
  const std::string label = displayText(piece.label);
  if (piece.copies > 1) return std::string("copy ") + number + " of " + label;
  std::string name = std::string("piece ") + std::to_string(piece.number) + " " + label;
  if (piece.number != s.copy_number[copy]) name += std::string(", numbered ") + number;
  return name;
}

// The faces in painting order, thin outlines and the highlighted copy's heavy; then the numbers,
// each on a face whose middle is in sight, in one group above them.
void appendFaces(std::string* svg, const Section& s, const CopyGrid& grid, CopySet copies,
                 const IsoFrame& frame, int highlighted) {
  const CellSet cells = cellsOfCopies(grid, copies);
  const double size = frame.scale * 0.36;
  std::string numbers;
  *svg += "<g stroke=\"#222\" stroke-width=\".8\" stroke-linejoin=\"round\">\n";
  for (const CubeFace& face : facesToPaint(cells, frame.view)) {
    const int copy = grid.at({face.x, face.y, face.z});
    const bool strong = copy == highlighted;
    appendFacePath(svg, frame, face, shadedColour(copyColour(copy), face.axis), strong);
    const Point3 middle = faceCentre(face, frame.view);
    if (!pointIsInSight(cells, frame.view, middle)) continue;
    const Point2 at = projectToFrame(frame, middle);
    appendf(&numbers, "<text x=\"%.1f\" y=\"%.1f\"%s>%d</text>\n", at.x, at.y + 0.35 * size,
            strong ? " font-weight=\"bold\"" : "", s.copy_number[copy]);
  }
  appendf(svg,
          "</g>\n<g font-size=\"%.1f\" text-anchor=\"middle\" stroke=\"#fff\" "
          "stroke-width=\"%.1f\" paint-order=\"stroke\">\n%s</g>\n",
          size, size / 6, numbers.c_str());
}

// A piece alone, as the file draws it, from two opposite corners.
void appendPieceCard(std::string* page, const Section& s, int index) {
  const PieceEntry& piece = s.pieces[index];
  CopyGrid grid = {{1, 1, 1}, {}};
  for (const Cell& c : piece.shape) {
    grid.box = {std::max(grid.box.x, c.x + 1), std::max(grid.box.y, c.y + 1),
                std::max(grid.box.z, c.z + 1)};
  }
  grid.copies.assign(grid.box.volume(), kNoCopy);
  for (const Cell& c : piece.shape) grid.copies[grid.box.indexOf(c)] = piece.first_copy;
  appendf(page, "<figure class=\"piece\" id=\"piece-%d\">\n<div class=\"pair\">\n", piece.number);
  for (CornerView view : {kFromTopCorner, kFromBottomCorner}) {
    IsoFrame frame = makeIsoFrame(view, kPieceViewScale, grid.box);
    std::string id =
        std::string("piece-") + std::to_string(piece.number) + (view.b > 0 ? "-top" : "-bottom");
    openSvg(page, id, frame.width, frame.height, viewName(view));
    appendPlainFaces(page, cellsOfCopies(grid, kAllCopies), frame, copyColour(piece.first_copy),
                     "#222");
    appendf(page, "</svg>\n");
  }
  const int first = s.copy_number[piece.first_copy];
  std::string numbers;
  if (piece.copies > 1) {
    numbers = std::string(", ") + std::to_string(piece.copies) + " copies numbered " +
              numbersText(first, first + piece.copies - 1);
  } else if (first != piece.number) {
    numbers = std::string(", numbered ") + std::to_string(first);
  }
  appendf(page,
          "</div>\n<figcaption><span class=\"swatch k%d\"></span> "
          "<b>piece %d</b> %s: %d cube%s%s. Left: seen from above, front right; right: from "
          "below, back left.</figcaption>\n</figure>\n",
          piece.first_copy, piece.number, shown(piece.label).c_str(),
          static_cast<int>(piece.shape.size()), piece.shape.size() == 1 ? "" : "s",
          numbers.c_str());
}

void appendPieces(std::string* page, const Section& s) {
  const int last = s.pieces.empty() ? 0 : s.pieces.back().number;
  appendf(page,
          "<section id=\"pieces\">\n<h2>The pieces</h2>\n<p>The pieces are numbered %d to %d, "
          "as the section numbers them%s.</p>\n<div class=\"cards\">\n",
          s.pieces.empty() ? 0 : s.pieces.front().number, last,
          s.copyCount() > static_cast<int>(s.pieces.size())
              ? "; the identical copies of a piece have numbers of their own, in the drawings "
                "and in the texts (&quot;copy 3 of &#39;unit&#39;&quot;)"
              : "");
  for (size_t i = 0; i < s.pieces.size(); ++i) appendPieceCard(page, s, static_cast<int>(i));
  appendf(page, "</div>\n</section>\n");
}

void appendTarget(std::string* page, const Section& s) {
  CopyGrid grid = {s.box, std::vector<int>(s.box.volume(), kNoCopy)};
  for (const Cell& c : s.target) grid.copies[s.box.indexOf(c)] = 0;
  IsoFrame frame = makeIsoFrame(kFromTopCorner, kPieceViewScale, s.box);
  appendf(page, "<section id=\"the-target\">\n<h2>The target</h2>\n<figure>\n");
  openSvg(page, "target", frame.width, frame.height, "the target, seen from above, front right");
  appendPlainFaces(page, cellsOfCopies(grid, kAllCopies), frame, {0xbb, 0xbb, 0xbb}, "#555");
  appendf(page,
          "</svg>\n<figcaption>%d cells in a %d &times; %d &times; %d box, seen from above, front "
          "right.</figcaption>\n</figure>\n</section>\n",
          static_cast<int>(s.target.size()), s.box.x, s.box.z, s.box.y);
}

// The caption of layer k (from the bottom) of a puzzle standing so: the file's slice it is.
std::string layerCaption(const Section& s, UpDirection up, int k, int layers) {
  const int sides[3] = {s.box.x, s.box.y, s.box.z};
  std::string caption = sliceName(s, up.axis, up.sign > 0 ? k : sides[up.axis] - 1 - k);
  if (layers > 1 && k == 0) caption += ", bottom";
  if (layers > 1 && k == layers - 1) caption += ", top";
  return caption;
}

// One layer of a standing assembly as a table: its rows from the back (top) to the front
// (bottom), marked so, its columns left to right, each cell with its copy's number and colour,
// an empty cell blank. One line, so that no line end falls into a cell's text. The script writes
// the same (page_script.cpp, layerTables).
void appendLayerTable(std::string* page, const Section& s, const CopyGrid& standing, int y,
                      const std::string& caption) {
  appendf(page, "<table class=\"layer\"><caption>%s</caption>", caption.c_str());
  const int rows = standing.box.z;
  for (int z = 0; z < rows; ++z) {
    appendf(page, "<tr><th>%s", z == rows - 1 ? "front" : z == 0 ? "back" : "");
    for (int x = 0; x < standing.box.x; ++x) {
      const int copy = standing.at({x, y, z});
      if (copy == kNoCopy) {
        *page += "<td class=e>";
      } else {
        appendf(page, "<td class=k%d>%d", copy, s.copy_number[copy]);
      }
    }
  }
  *page += "</table>\n";
}

// The layers of the assembly standing as its steps put it together, from the bottom up.
void appendLayers(std::string* page, const Section& s, const CopyGrid& standing, UpDirection up) {
  appendf(page, "<div class=\"layers\">\n");
  const int layers = standing.box.y;
  for (int k = 0; k < layers; ++k) {
    appendLayerTable(page, s, standing, k, layerCaption(s, up, k, layers));
  }
  appendf(page, "</div>\n");
}

void appendStandingViews(std::string* page, const Section& s, const CopyGrid& standing,
                         const std::string& stand, int assembly) {
  appendf(page, "<div class=\"views\">\n<h3>Assembled, %s</h3>\n", stand.c_str());
  for (CornerView view : {kFromTopCorner, kFromBottomCorner}) {
    IsoFrame frame = cubeViewFrame(view, standing.box);
    appendf(page, "<figure>\n");
    *page += cubeDrawing(drawingId(assembly, view.b > 0 ? "top" : "bottom"), s, standing,
                         kAllCopies, frame, -1);
    appendf(page, "<figcaption>%s.</figcaption>\n</figure>\n", viewName(view).c_str());
  }
  appendf(page, "</div>\n");
}

// The target standing as the assembly stands, every target cell holding copy 0.
CopyGrid standingTarget(const Section& s, UpDirection up) {
  CopyGrid grid = {s.box, std::vector<int>(s.box.volume(), kNoCopy)};
  for (const Cell& c : s.target) grid.copies[s.box.indexOf(c)] = 0;
  return standOnTable(grid, up);
}

// The loops of the target's footprint as it stands.
std::vector<FloorLoop> targetFloor(const Section& s, UpDirection up) {
  const CopyGrid target = standingTarget(s, up);
  return floorLoops(footprintOf(target), target.box.x, target.box.z);
}

// The floor's marker on its edge nearer the viewer, the front (z = box.z) or the back (z = 0): an
// arrow pointing out of the middle of the edge and the word "front" or "back" beyond it, in cube
// units from the edge; the word's half extent in pixels.
constexpr double kArrowFrom = 0.15, kArrowTo = 0.5, kArrowHalf = 0.25, kEdgeWordAt = 0.95;
constexpr double kEdgeWordSize = 13, kEdgeWordHalfWidth = 18, kEdgeWordHalfHeight = 9;

// Where the floor lies in a frame: the standing box whose footprint it is, with its corner
// (0, 0, 0) at `at` in the frame's box (which pieces moved off their places may widen).
struct FloorPlace {
  Box box;
  Point3 at;
};

// A point of the floor's marker: along the near edge from its middle, and out of it.
Point3 markerPoint(const IsoFrame& frame, const FloorPlace& floor, double along, double out) {
  const bool front = frame.view.c > 0;
  return {floor.at.x + floor.box.x / 2.0 + along, floor.at.y,
          floor.at.z + (front ? floor.box.z + out : -out)};
}

IsoFrame stepViewFrame(CornerView view, const Box& box, const FloorPlace& floor) {
  IsoFrame frame = makeIsoFrame(view, kStepViewScale, box);
  const Point2 word = projectToFrame(frame, markerPoint(frame, floor, 0, kEdgeWordAt));
  frame.width =
      std::max(frame.width, 2 * (std::abs(word.x - frame.width / 2) + kEdgeWordHalfWidth));
  frame.height =
      std::max(frame.height, 2 * (std::abs(word.y - frame.height / 2) + kEdgeWordHalfHeight));
  return frame;
}

}  // namespace

IsoFrame stepViewFrame(CornerView view, const Box& box) {
  return stepViewFrame(view, box, {box, {0, 0, 0}});
}

namespace {

// The footprint's outline on the floor and the marker of its near edge, drawn first: seen from
// above, the pieces stand on it and nothing stands between the viewer and the near edge.
void appendFloor(std::string* svg, const std::vector<FloorLoop>& loops, const IsoFrame& frame,
                 const FloorPlace& place) {
  std::string path;
  for (const FloorLoop& loop : loops) {
    for (size_t i = 0; i < loop.size(); ++i) {
      Point2 p =
          projectToFrame(frame, {place.at.x + loop[i][0], place.at.y, place.at.z + loop[i][1]});
      appendf(&path, "%c%.1f,%.1f", i ? 'L' : 'M', p.x, p.y);
    }
    path += 'Z';
  }
  appendf(svg,
          "<path class=\"floor\" d=\"%s\" fill=\"#ececec\" stroke=\"#888888\" "
          "stroke-width=\"1.2\" stroke-linejoin=\"round\"/>\n",
          path.c_str());
  const Point2 tip = projectToFrame(frame, markerPoint(frame, place, 0, kArrowTo));
  const Point2 left = projectToFrame(frame, markerPoint(frame, place, -kArrowHalf, kArrowFrom));
  const Point2 right = projectToFrame(frame, markerPoint(frame, place, kArrowHalf, kArrowFrom));
  const Point2 word = projectToFrame(frame, markerPoint(frame, place, 0, kEdgeWordAt));
  appendf(svg,
          "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" fill=\"#555555\"/>\n<text "
          "x=\"%.1f\" y=\"%.1f\" font-size=\"%.0f\" text-anchor=\"middle\" dy=\"0.35em\" "
          "fill=\"#333333\">%s</text>\n",
          tip.x, tip.y, left.x, left.y, right.x, right.y, word.x, word.y, kEdgeWordSize,
          frame.view.c > 0 ? "front" : "back");
}

// A puzzle file's axis letter for an axis of the drawings.
char fileAxis(int axis) { return "xzy"[axis]; }

Cell unitStep(const ApartMove& move) {
  return {move.axis == 0 ? move.sign : 0, move.axis == 1 ? move.sign : 0,
          move.axis == 2 ? move.sign : 0};
}

// Whether a step of a build from the disassembly only lowers its copy straight in from above.
bool loweredFromAbove(const std::vector<ApartMove>& moves, const std::vector<int>& undone, int copy,
                      UpDirection up) {
  if (undone.size() != 1) return false;
  const ApartMove& move = moves[undone[0]];
  return move.steps == ApartMove::kRemoval && move.copies == std::vector<int>{copy} &&
         turnedToStand(unitStep(move), up).y == 1;
}

// The steps of a build from the disassembly, standing (`standing` is the grid as it stands), all
// in one box that holds the assembly's box, the copies placed at every step where it leaves them
// and the new copies' ways in: per step its grid and its way, the new copy's centre before and
// after each move of it (the first point at most a cube and a half beyond the copy, along the line
// it comes in on; none when it is only lowered in); and where the standing box lies in that box.
struct ApartSteps {
  std::vector<CopyGrid> grids;
  std::vector<std::vector<Point3>> ways;
  Point3 at;
};

// A copy's cubes as the puzzle stands: their centre and the box around them.
struct CopyExtent {
  Point3 centre, low, high;
};

CopyExtent copyExtent(const CopyGrid& standing, int copy) {
  CopyExtent e = {{0, 0, 0}, {1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
  int count = 0;
  for (int i = 0; i < standing.box.volume(); ++i) {
    if (standing.copies[i] != copy) continue;
    const Cell c = standing.box.cellAt(i);
    e.centre = {e.centre.x + c.x + 0.5, e.centre.y + c.y + 0.5, e.centre.z + c.z + 0.5};
    e.low = {std::min(e.low.x, c.x + 0.), std::min(e.low.y, c.y + 0.), std::min(e.low.z, c.z + 0.)};
    e.high = {std::max(e.high.x, c.x + 1.), std::max(e.high.y, c.y + 1.),
              std::max(e.high.z, c.z + 1.)};
    ++count;
  }
  e.centre = {e.centre.x / count, e.centre.y / count, e.centre.z / count};
  return e;
}

// The whole cells that hold every point and cube centre added, from the standing box out.
struct CellCover {
  int lo[3], hi[3];
  void add(const Point3& p) {
    const double v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], static_cast<int>(std::floor(v[k] - 0.5)));
      hi[k] = std::max(hi[k], static_cast<int>(std::ceil(v[k] + 0.5)));
    }
  }
};

// Undoes a step's moves on the copies' offsets `at` and returns the way its copy comes in: its
// centre before and after each move of it, the first point at most a cube and a half beyond the
// copy along the line it comes in on (none when it is only lowered in).
std::vector<Point3> stepWay(const std::vector<ApartMove>& moves, const std::vector<int>& undone,
                            int copy, const CopyExtent& e, const Box& box, UpDirection up,
                            std::vector<Cell>* at) {
  auto centreAt = [&](Cell offset) {
    const Cell t = turnedToStand(offset, up);
    return Point3{e.centre.x + t.x, e.centre.y + t.y, e.centre.z + t.z};
  };
  const bool lowered = loweredFromAbove(moves, undone, copy, up);
  std::vector<Point3> way;
  for (int index : undone) {
    const ApartMove& move = moves[index];
    undoMove(at, move, box);
    if (lowered || std::find(move.copies.begin(), move.copies.end(), copy) == move.copies.end())
      continue;
    const Point3 end = centreAt((*at)[copy]);
    if (way.empty()) {
      const Cell out = turnedToStand(unitStep(move), up);
      const double reach = out.x   ? e.high.x - e.low.x
                           : out.y ? e.high.y - e.low.y
                                   : e.high.z - e.low.z;
      const double lead = std::min(static_cast<double>(moveDistance(move, box)), reach / 2 + 1.5);
      way.push_back({end.x + lead * out.x, end.y + lead * out.y, end.z + lead * out.z});
    }
    way.push_back(end);
  }
  return way;
}

// The cubes of the placed copies, standing, each moved by its copy's offset.
std::vector<std::pair<Cell, int>> placedCubes(const CopyGrid& standing,
                                              const std::vector<char>& placed,
                                              const std::vector<Cell>& at, UpDirection up) {
  std::vector<std::pair<Cell, int>> cubes;
  for (int i = 0; i < standing.box.volume(); ++i) {
    const int owner = standing.copies[i];
    if (owner == kNoCopy || !placed[owner]) continue;
    const Cell c = standing.box.cellAt(i), t = turnedToStand(at[owner], up);
    cubes.push_back({{c.x + t.x, c.y + t.y, c.z + t.z}, owner});
  }
  return cubes;
}

// The grid of a step in the box of all steps, whose corner is at `lo` in the standing grid's cells.
CopyGrid stepGrid(const std::vector<std::pair<Cell, int>>& cubes, const Box& box, const int lo[3]) {
  CopyGrid grid = {box, std::vector<int>(box.volume(), kNoCopy)};
  for (const auto& [c, owner] : cubes) {
    grid.copies[box.indexOf({c.x - lo[0], c.y - lo[1], c.z - lo[2]})] = owner;
  }
  return grid;
}

ApartSteps apartSteps(const Section& s, const CopyGrid& grid, const CopyGrid& standing,
                      const AssemblyPlan& plan, const std::vector<ApartMove>& moves) {
  const UpDirection up = kUpChoices[plan.up_choice];
  CellCover cover = {{0, 0, 0}, {standing.box.x, standing.box.y, standing.box.z}};
  std::vector<std::vector<std::pair<Cell, int>>> cubes(plan.used);
  ApartSteps steps;
  std::vector<char> placed(s.copyCount(), 0);
  std::vector<Cell> at = offsetsAfterSteps(moves, plan.step_moves, grid.box, s.copyCount(), 0);
  for (int step = 0; step < plan.used; ++step) {
    const int copy = plan.order[step];
    placed[copy] = 1;
    steps.ways.push_back(
        stepWay(moves, plan.step_moves[step], copy, copyExtent(standing, copy), grid.box, up, &at));
    for (const Point3& p : steps.ways.back()) cover.add(p);
    cubes[step] = placedCubes(standing, placed, at, up);
    for (const auto& [c, owner] : cubes[step]) cover.add({c.x + 0.5, c.y + 0.5, c.z + 0.5});
  }
  const int* lo = cover.lo;
  const Box box = {cover.hi[0] - lo[0], cover.hi[1] - lo[1], cover.hi[2] - lo[2]};
  for (int step = 0; step < plan.used; ++step) {
    steps.grids.push_back(stepGrid(cubes[step], box, lo));
    for (Point3& p : steps.ways[step]) p = {p.x - lo[0], p.y - lo[1], p.z - lo[2]};
  }
  steps.at = {-lo[0] + 0., -lo[1] + 0., -lo[2] + 0.};
  return steps;
}

// How a step of a build from the disassembly brings its copy in, in the file's axes, to follow
// its name in a caption: ": in along +x, then -z 1, then piece 3 'cube' -z 1" (the moves of other
// pieces named); "" when it is only lowered in from above or placed as it is.
std::string wayText(const Section& s, const std::vector<ApartMove>& moves,
                    const std::vector<int>& undone, int copy, UpDirection up) {
  if (undone.empty() || loweredFromAbove(moves, undone, copy, up)) return "";
  std::string text = ":";
  for (size_t i = 0; i < undone.size(); ++i) {
    const ApartMove& move = moves[undone[i]];
    const char way[3] = {move.sign > 0 ? '-' : '+', fileAxis(move.axis), '\0'};
    text += i ? ", then " : " ";
    const bool in = move.steps == ApartMove::kRemoval;
    if (move.copies != std::vector<int>{copy}) {
      for (size_t k = 0; k < move.copies.size(); ++k) {
        text += k ? ", " : "";
        text += copyName(s, move.copies[k]);
      }
      text += " ";
    }
    text +=
        in ? std::string("in along ") + way : std::string(way) + " " + std::to_string(move.steps);
  }
  return text;
}

// The way in drawn over a step: a line with a white edge and an arrowhead at its end.
void appendWay(std::string* svg, const IsoFrame& frame, const std::vector<Point3>& way) {
  if (way.size() < 2) return;
  std::string points;
  Point2 last = {0, 0}, before = {0, 0};
  for (const Point3& p : way) {
    before = last;
    last = projectToFrame(frame, p);
    appendf(&points, "%.1f,%.1f ", last.x, last.y);
  }
  points.pop_back();
  const double dx = last.x - before.x, dy = last.y - before.y, length = std::hypot(dx, dy);
  const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 1;
  const double head = 0.4 * frame.scale;
  appendf(svg,
          "<polyline class=\"way\" points=\"%s\" fill=\"none\" stroke=\"#ffffff\" "
          "stroke-width=\"6\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
          "<polyline points=\"%s\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2.5\" "
          "stroke-linejoin=\"round\"/>\n<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" "
          "fill=\"#000000\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>\n",
          points.c_str(), points.c_str(), last.x + ux * head * 0.3, last.y + uy * head * 0.3,
          last.x - ux * head - uy * head * 0.5, last.y - uy * head + ux * head * 0.5,
          last.x - ux * head + uy * head * 0.5, last.y - uy * head - ux * head * 0.5);
}

// With scripting on, the steps are those the script draws for the opened assembly alone.
void appendSteps(std::string* page, const Section& s, const CopyGrid& grid,
                 const CopyGrid& standing, const AssemblyPlan& plan, const std::string& stand,
                 int assembly) {
  const CornerView view = kUpperCorners[assemblyView(standing, plan.order, plan.used)];
  const std::vector<FloorLoop> floor = targetFloor(s, kUpChoices[plan.up_choice]);
  const std::vector<ApartMove>* moves =
      plan.from_apart ? &s.apart[static_cast<size_t>(assembly - 1)].moves : nullptr;
  ApartSteps built;
  if (moves != nullptr) built = apartSteps(s, grid, standing, plan, *moves);
  const FloorPlace place = {standing.box, moves != nullptr ? built.at : Point3{0, 0, 0}};
  const IsoFrame frame =
      stepViewFrame(view, moves != nullptr ? built.grids[0].box : standing.box, place);
  const std::string seen = viewName(view);
  appendf(page, "<div class=\"needs-no-script\">\n<h3>Putting it together</h3>\n");
  if (plan.from_apart) {
    appendf(page,
            "<p>With the puzzle %s, place the pieces in this order, the disassembly above played "
            "backwards. A piece that is not simply lowered straight down into its place is "
            "shown the way it goes in, with the moves of the pieces already there that follow "
            "(x the columns, y the rows, z the layers of the file). The new piece has the heavy "
            "outline and the arrow.",
            stand.c_str());
  } else if (plan.lowerable) {
    appendf(page,
            "<p>With the puzzle %s, place the pieces in this order: each one is lowered straight "
            "down into its place and rests on the table or on the pieces already there. The new "
            "piece has the heavy outline.",
            stand.c_str());
  } else {
    appendf(page,
            "<p class=\"notice\">On whichever side the puzzle stands, some piece cannot be lowered "
            "straight down into its place: the pieces interlock. Shown instead is the bottom-first "
            "order, %s (pieces by their lowest cube); some must be slid in from the side.",
            stand.c_str());
  }
  appendf(page,
          " Every step is %s; the grey floor is the target's footprint, its edge nearest to you "
          "marked front or back."
          "</p>\n<div class=\"steps\">\n",
          seen.c_str());
  CopySet placed;
  for (size_t step = 0; step < static_cast<size_t>(plan.used); ++step) {
    int copy = plan.order[step];
    placed.set(static_cast<size_t>(copy));
    appendf(page, "<figure>\n");
    openSvg(page, drawingId(assembly, std::string("step-") + std::to_string(step + 1)), frame.width,
            frame.height, seen);
    appendFloor(page, floor, frame, place);
    std::string way;
    if (moves != nullptr) {
      appendFaces(page, s, built.grids[step], placed, frame, copy);
      appendWay(page, frame, built.ways[step]);
      way = wayText(s, *moves, plan.step_moves[step], copy, kUpChoices[plan.up_choice]);
    } else {
      appendFaces(page, s, standing, placed, frame, copy);
    }
    appendf(page, "</svg>\n<figcaption>%d. %s%s</figcaption>\n</figure>\n",
            static_cast<int>(step) + 1, shown(copyName(s, copy)).c_str(), shown(way).c_str());
  }
  appendf(page, "</div>\n</div>\n");
}

// How the assembly comes apart, the moves in the file's axes as the section gives them.
void appendApartNote(std::string* page, const Section& s, const AssemblyApart& apart,
                     int steps_follow) {
  if (apart.outcome == AssemblyApart::Outcome::kDoesNotComeApart) {
    appendf(page, "<p class=\"apart notice\">Does not come apart.</p>\n");
    return;
  }
  if (apart.outcome == AssemblyApart::Outcome::kNotDecided) {
    appendf(page, "<p class=\"apart notice\">Not decided: %s.</p>\n", shown(apart.why).c_str());
    return;
  }
  appendf(page, "<p class=\"apart\"><b>Level %s.</b>", shown(apart.level).c_str());
  if (apart.moves.empty()) {
    appendf(page, " It is a single piece, or pieces of one group, taken apart by no move.</p>\n");
    return;
  }
  appendf(page, " Taken apart");
  for (size_t m = 0; m < apart.moves.size(); ++m) {
    const ApartMove& move = apart.moves[m];
    appendf(page, "%s %d.", m ? ";" : ":", static_cast<int>(m) + 1);
    for (size_t i = 0; i < move.copies.size(); ++i) {
      appendf(page, "%s %s", i ? "," : "", escapeHtml(copyName(s, move.copies[i])).c_str());
    }
    appendf(page, " %c%c %s", move.sign > 0 ? '+' : '-', fileAxis(move.axis),
            move.steps == ApartMove::kRemoval ? "out" : std::to_string(move.steps).c_str());
  }
  appendf(page,
          " (x the columns, y the rows, z the layers of the file). Played backwards, the moves "
          "are the order in which it really goes together%s</p>\n",
          steps_follow ? ", as the steps below put it together."
                       : "; the steps below only lower pieces in.");
}

// How assembly `index` comes apart, when the run took it apart.
const AssemblyApart* apartOf(const Section& s, int index) {
  return s.disassembled ? &s.apart[static_cast<size_t>(index)] : nullptr;
}

// An assembly as the static drawings show it: standing on the side its steps use, built as its
// disassembly backwards when it comes apart.
struct StandingAssembly {
  CopyGrid grid;
  AssemblyPlan plan;
  UpDirection up;
  CopyGrid standing;
  std::string stand;
};

StandingAssembly standingAssembly(const Section& s, int index) {
  StandingAssembly a = {{s.box, assemblyGrid(s, index)}, {}, {}, {}, {}};
  a.plan = planBuild(a.grid, s.copyCount(), apartOf(s, index));
  a.up = kUpChoices[a.plan.up_choice];
  a.standing = standOnTable(a.grid, a.up);
  a.stand = standingText(s, a.up);
  return a;
}

void openAssemblySection(std::string* page, const Section& s, const StandingAssembly& a, int index,
                         const char* kind) {
  appendf(page, "<section class=\"assembly %s\" id=\"assembly-%d\">\n<h2>%s %d</h2>\n", kind,
          index + 1, s.kind == SectionKind::kBuiltIn ? "Solution" : "Assembly", index + 1);
  if (s.disassembled) {
    appendApartNote(page, s, s.apart[static_cast<size_t>(index)], a.plan.from_apart);
  }
}

// In full: from two corners, layer by layer and step by step.
void appendFullAssembly(std::string* page, const Section& s, int index) {
  const StandingAssembly a = standingAssembly(s, index);
  openAssemblySection(page, s, a, index, "full");
  appendStandingViews(page, s, a.standing, a.stand, index + 1);
  appendf(page, "<h3>Layer by layer, from the bottom up</h3>\n");
  appendLayers(page, s, a.standing, a.up);
  appendSteps(page, s, a.grid, a.standing, a.plan, a.stand, index + 1);
  appendf(page, "</section>\n");
}

// Briefly: the order of its pieces and its layers, whose captions say how it stands.
void appendBriefAssembly(std::string* page, const Section& s, int index) {
  const StandingAssembly a = standingAssembly(s, index);
  openAssemblySection(page, s, a, index, "brief");
  appendf(page, "<p>%s: ",
          a.plan.from_apart ? "Put together in this order, the disassembly played backwards"
          : a.plan.lowerable
              ? "The pieces lowered in this order"
              : "The pieces interlock, some must be slid in from the side; bottom first");
  for (int step = 0; step < a.plan.used; ++step) {
    appendf(page, "%s%d", step ? ", " : "", s.copy_number[a.plan.order[step]]);
  }
  appendf(page, ".</p>\n");
  appendLayers(page, s, a.standing, a.up);
  appendf(page, "</section>\n");
}

// The counts by name: "480 distinct assemblies, 11520 in all".
std::string countsText(const Section& s) {
  const int64_t distinct = s.distinctCount();
  return std::to_string(distinct) + " distinct " + noun(s, distinct == 1 ? 1 : 2) + ", " +
         std::to_string(s.in_all) + " in all";
}

// The colour of each copy as a class, for the layer tables and the swatches.
void appendColourClasses(std::string* page, const Section& s) {
  for (int copy = 0; copy < s.copyCount(); ++copy) {
    appendf(page, ".k%d{background:%s}", copy, hexColour(copyColour(copy)).c_str());
    if (copy % 8 == 7 || copy + 1 == s.copyCount()) *page += '\n';
  }
}

// What the static drawings below hold, how to read their layers and how they print; without
// scripting also the limit and links to each.
void appendStaticIntro(std::string* page, const Section& s) {
  const int count = s.assemblyCount(), full = std::min(count, kFullAssemblies);
  const int drawn = std::min(count, kLayerAssemblies);
  const char* nouns = noun(s, 2);
  appendf(page,
          "<p class=\"reading\">The layers are drawn standing as in the steps, from the bottom "
          "up, each seen from above: its back row at the top, its front row (the side towards "
          "the viewer of the drawings seen from the front) at the bottom, marked front.</p>\n"
          "<p class=\"needs-no-script\">Without scripting, this page draws %s %s in full",
          noun(s, full), numbersText(1, full).c_str());
  if (drawn > full) {
    appendf(page, " and %s layer by layer, with the order of their pieces",
            numbersText(full + 1, drawn).c_str());
  }
  if (count > drawn) {
    appendf(page,
            ". It draws no more than %d, so that the page stays small; with scripting on, it "
            "draws any of its %d",
            kLayerAssemblies, count);
  }
  if (drawn == 1) {
    appendf(page, ". Printing prints it on a page of its own.</p>\n");
    return;
  }
  appendf(page,
          ". Printing prints each on a page of its own, or only the one that the page&#39;s "
          "address names (#assembly-2, as the links give).</p>\n"
          "<nav class=\"needs-no-script\" aria-label=\"the %s drawn\">Go to",
          nouns);
  for (int n = 1; n <= drawn; ++n) appendf(page, " <a href=\"#assembly-%d\">%d</a>", n, n);
  appendf(page, "</nav>\n");
}

void appendRecord(std::string* records, const Section& s, int index) {
  CopyGrid grid = {s.box, assemblyGrid(s, index)};
  AssemblyPlan plan = planBuild(grid, s.copyCount(), apartOf(s, index));
  CopyGrid standing = standOnTable(grid, kUpChoices[plan.up_choice]);
  appendCode(records, s, plan.up_choice + (plan.lowerable ? 0 : 6) + (plan.from_apart ? 12 : 0));
  appendCode(records, s, assemblyView(standing, plan.order, plan.used));
  for (int copy : plan.order) appendCode(records, s, copy);
  const uint16_t* cells = s.assemblies.data() + index * s.target.size();
  for (size_t i = 0; i < s.target.size(); ++i) {
    appendCode(records, s, cells[i] == kLeftEmpty ? s.copyCount() : cells[i]);
  }
}

// How the script reads an assembly's disassembly (page_script.cpp): "LEVEL MOVE ...", each MOVE
// the copies' indices with commas, the sign, the file's axis and the steps or "o" for out; "-"
// when it does not come apart; "?WHY" when that was not decided.
std::string apartRecord(const AssemblyApart& apart) {
  if (apart.outcome == AssemblyApart::Outcome::kDoesNotComeApart) return "-";
  if (apart.outcome == AssemblyApart::Outcome::kNotDecided) return std::string("?") += displayText(apart.why);
  std::string record = apart.level;
  for (const ApartMove& move : apart.moves) {
    for (size_t i = 0; i < move.copies.size(); ++i) {
      appendf(&record, "%c%d", i ? ',' : ' ', move.copies[i]);
    }
    appendf(&record, "%c%c", move.sign > 0 ? '+' : '-', fileAxis(move.axis));
    if (move.steps == ApartMove::kRemoval) {
      record += 'o';
    } else {
      appendf(&record, "%d", move.steps);
    }
  }
  return record;
}

// A JSON string: quotes, backslashes and control characters escaped, and "<" too, so that no
// "</script" can appear.
std::string jsonString(const std::string& text) {
  // Bytes from 0x80 up pass through unchanged. The unsigned comparison matters for them: where
  // char is signed they would be negative, count as control characters and be escaped one by one.
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// For each way of standing (kUpChoices), the loops of the target's footprint as flat lists of
// corners x, z: "floor":[[[x,z,x,z,...],...],...].
void appendFloorData(std::string* page, const Section& s) {
  appendf(page, "],\"floor\":[");
  for (int i = 0; i < 6; ++i) {
    appendf(page, "%s[", i ? "," : "");
    const std::vector<FloorLoop> loops = targetFloor(s, kUpChoices[i]);
    for (size_t l = 0; l < loops.size(); ++l) {
      appendf(page, "%s[", l ? "," : "");
      for (size_t k = 0; k < loops[l].size(); ++k) {
        appendf(page, "%s%d,%d", k ? "," : "", loops[l][k][0], loops[l][k][1]);
      }
      appendf(page, "]");
    }
    appendf(page, "]");
  }
  appendf(page, "]");
}

void appendData(std::string* page, const Section& s) {
  appendf(page,
          "<script type=\"application/json\" id=\"puzzle-data\">{\"kind\":\"%s\",\"box\":[%d,%d,"
          "%d],\"count\":%d,\"noun\":[\"%s\",\"%s\"],\"stand\":[",
          s.kind == SectionKind::kBuiltIn ? "built-in" : "puzzle", s.box.x, s.box.y, s.box.z,
          s.assemblyCount(), s.kind == SectionKind::kBuiltIn ? "Solution" : "Assembly", noun(s, 2));
  for (int i = 0; i < 6; ++i) {
    appendf(page, "%s%s", i ? "," : "", jsonString(standingText(s, kUpChoices[i])).c_str());
  }
  appendFloorData(page, s);
  appendf(page, ",\"slices\":[");
  for (int axis = 0; axis < 3; ++axis) {
    const std::string name = sliceName(s, axis, 0);
    appendf(page, "%s%s", axis ? "," : "", jsonString(name.substr(0, name.size() - 1)).c_str());
  }
  appendf(page, "],\"target\":[");
  for (size_t i = 0; i < s.target.size(); ++i) {
    const Cell& c = s.target[i];
    appendf(page, "%s%d,%d,%d", i ? "," : "", c.x, c.y, c.z);
  }
  appendf(page, "],\"copies\":[");
  for (int copy = 0; copy < s.copyCount(); ++copy) {
    appendf(page, "%s[%d,%s,%s]", copy ? "," : "", s.copy_number[copy],
            jsonString(copyName(s, copy)).c_str(), jsonString(hexColour(copyColour(copy))).c_str());
  }
  appendf(page, "]");
  if (s.disassembled) {
    appendf(page, ",\"apart\":[");
    for (size_t i = 0; i < s.apart.size(); ++i) {
      appendf(page, "%s%s", i ? "," : "", jsonString(apartRecord(s.apart[i])).c_str());
    }
    appendf(page, "]");
  }
  appendf(page, "}</script>\n<script type=\"text/plain\" id=\"assemblies\">");
  for (int i = 0; i < s.assemblyCount(); ++i) appendRecord(page, s, i);
  appendf(page, "</script>\n");
}

// The disassembly player's controls, which the script fills in for the opened assembly.
constexpr const char* kApartControls =
    "<div class=\"controls\" id=\"apart-controls\"><span id=\"apart-level\"></span><br><label>"
    "taken apart <input type=\"range\" id=\"apart-step\" min=\"0\" max=\"0\" value=\"0\">"
    "</label> <span id=\"apart-text\" aria-live=\"polite\"></span><br><button type=\"button\" "
    "id=\"apart-back\">"
    "&#9664; move</button> <button type=\"button\" id=\"apart-on\">move &#9654;</button></div>\n";

void appendViewer(std::string* page, const Section& s) {
  const int count = s.assemblyCount();
  appendf(page,
          "<section id=\"viewer\" class=\"needs-script\" hidden>\n<h2>Any %s, to turn</h2>\n"
          "<div class=\"pick\"><button type=\"button\" id=\"previous\">&#9664; previous</button> "
          "<label>%s <input type=\"number\" id=\"assembly-number\" min=\"1\" max=\"%d\" "
          "value=\"1\"></label> of %d <button type=\"button\" id=\"next\">next "
          "&#9654;</button></div>\n"
          "<p id=\"stand-text\"></p>\n"
          "<svg id=\"turntable\" tabindex=\"0\" role=\"img\" aria-label=\"the assembly; drag or "
          "use the arrow keys to turn it\" xmlns=\"http://www.w3.org/2000/svg\"></svg>\n"
          "<div class=\"controls\"><label>step <input type=\"range\" id=\"step\" min=\"0\" "
          "max=\"%d\" value=\"%d\"></label> <span id=\"step-text\" aria-live=\"polite\"></span><br>"
          "<button type=\"button\" id=\"step-back\">&#9664; step</button> <button type=\"button\" "
          "id=\"step-on\">step &#9654;</button> <label>pulled apart <input type=\"range\" "
          "id=\"explode\" min=\"0\" max=\"100\" value=\"0\"></label> <button type=\"button\" "
          "id=\"turn-reset\">as in the steps</button></div>\n"
          "<div class=\"controls\" id=\"piece-toggles\">pieces shown: <span "
          "id=\"toggle-list\"></span> <button type=\"button\" id=\"show-all\">all</button> "
          "<label class=\"toggle\"><input type=\"checkbox\" id=\"see-through\"> see "
          "through</label></div>\n%s"
          "<div class=\"controls\">print <button type=\"button\" id=\"print-one\">this %s"
          "</button> <button type=\"button\" id=\"print-all\">all %d drawn in this page"
          "</button></div>\n"
          "<p class=\"hint\">Drag the drawing (mouse or finger) or use the arrow keys on it to "
          "turn it; the step slider puts it together piece by piece, the new piece outlined. "
          "Untick a piece to hide it; see through shows the pieces hidden behind others.</p>\n"
          "<div id=\"detail\"></div>\n</section>\n",
          noun(s, 1), s.kind == SectionKind::kBuiltIn ? "solution" : "assembly", count, count,
          s.copyCount(), s.copyCount(), s.disassembled ? kApartControls : "", noun(s, 1),
          std::min(count, kLayerAssemblies));
}

}  // namespace

std::string drawingId(int assembly, const std::string& part) {
  return std::string("assembly-") + std::to_string(assembly) + "-" + part;
}

// Keeps the scale in one place, so a caller that hands this frame to cubeDrawing gets the same
// view as the page.
IsoFrame cubeViewFrame(CornerView view, const Box& box) {
  return makeIsoFrame(view, kCubeViewScale, box);
}

// The label comes from the frame's own corner, so text and picture cannot disagree. Copy indices
// in the grid must be valid for this section, whose copy_number supplies the printed digits.
std::string cubeDrawing(const std::string& id, const Section& section, const CopyGrid& grid,
                        CopySet shown_copies, const IsoFrame& frame, int highlighted) {
  std::string svg;
  openSvg(&svg, id, frame.width, frame.height, viewName(frame.view));
  appendFaces(&svg, section, grid, shown_copies, frame, highlighted);
  svg += "</svg>\n";
  return svg;
}

namespace {

// Faces of the copy that the view sees among the placed copies.
int facesInSight(const CopyGrid& standing, const CellSet& placed, int copy, CornerView view) {
  int visible = 0;
  for (int i = 0; i < standing.box.volume(); ++i) {
    if (standing.copies[i] != copy) continue;
    const Cell c = standing.box.cellAt(i);
    const Cell next[3] = {
        {c.x + view.a, c.y, c.z}, {c.x, c.y + view.b, c.z}, {c.x, c.y, c.z + view.c}};
    for (int axis = 0; axis < 3; ++axis) {
      const CubeFace face = {c.x, c.y, c.z, axis};
      if (!placed.has(next[axis]) && pointIsInSight(placed, view, faceCentre(face, view))) {
        ++visible;
      }
    }
  }
  return visible;
}

}  // namespace

int assemblyView(const CopyGrid& standing, const std::vector<int>& order, int used) {
  int best = 0;
  long best_score = -1;
  for (int v = 0; v < 4; ++v) {
    CopySet placed;
    long seen_steps = 0, faces = 0;
    for (int step = 0; step < used; ++step) {
      placed.set(static_cast<size_t>(order[step]));
      const int visible =
          facesInSight(standing, cellsOfCopies(standing, placed), order[step], kUpperCorners[v]);
      seen_steps += visible > 0;
      faces += visible;
    }
    // Steps first: each cell counts at one step, for at most three faces, so the faces of all
    // steps stay below 6 * the box's volume.
    const long score = seen_steps * 6L * standing.box.volume() + faces;
    if (score > best_score) best = v, best_score = score;
  }
  return best;
}

std::string buildSolutionPage(const Section& s, const std::string& source_name) {
  const int count = s.assemblyCount();
  std::string heading = s.kind == SectionKind::kBuiltIn
                            ? std::string("Korvandel Cube")
                            : std::string("Puzzle &#39;") + shown(s.title) + "&#39;";
  heading += std::string(": ") + countsText(s);
  std::string page;
  page.reserve(200000 + static_cast<size_t>(count) * recordLength(s));
  appendf(&page,
          "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
          "<title>%s</title>\n<style>\n%s",
          heading.c_str(), kPageStyle);
  appendColourClasses(&page, s);
  // Marked in the head, the content only the page without scripting needs is never laid out:
  // a page of 20000 assemblies loads in half the time.
  appendf(&page,
          "</style>\n<script>document.documentElement.classList.add(\"scripted\");</script>\n"
          "</head>\n<body>\n<h1>%s</h1>\n",
          heading.c_str());
  const std::string part =
      s.part.empty() ? std::string() : std::string(", part ") + shown(s.part) + " of the search";
  appendf(&page, "<p>Read from %s, the run whose section starts at line %d; distinct under %s%s.",
          shown(source_name).c_str(), s.banner_line, s.symmetry.c_str(), part.c_str());
  if (s.interrupted)
    appendf(&page, " <strong>The run was interrupted: these are the %s it found before.</strong>",
            noun(s, 2));
  if (s.unshown > 0)
    appendf(&page, " <strong>The section counts %s distinct %s that it does not draw.</strong>",
            std::to_string(s.unshown).c_str(), noun(s, 2));
  appendf(&page, "</p>\n<p id=\"script-errors\" class=\"notice\" hidden></p>\n");
  appendPieces(&page, s);
  if (s.kind == SectionKind::kPuzzle) appendTarget(&page, s);
  if (count == 0 && s.unshown == 0) appendf(&page, "<p>This run found no %s.</p>\n", noun(s, 1));
  if (count > 0) {
    appendViewer(&page, s);
    appendStaticIntro(&page, s);
  }
  for (int i = 0; i < count && i < kFullAssemblies; ++i) appendFullAssembly(&page, s, i);
  for (int i = kFullAssemblies; i < count && i < kLayerAssemblies; ++i) {
    appendBriefAssembly(&page, s, i);
  }
  appendData(&page, s);
  appendf(&page, "<script>\n%s</script>\n</body>\n</html>\n", pageScript(s.disassembled).c_str());
  return page;
}

}  // namespace korvandel::pictures
