// Page text is built by appending formatted pieces to one string; all numbers on the canvas are
// printed with one decimal, which is finer than a pixel.
#include "pictures/solution_page.h"

#include <cstdarg>
#include <cstdio>

#include "pictures/assembly_order.h"
#include "pictures/display_text.h"
#include "pictures/palette.h"

namespace {

constexpr double kSliceCell = 34;  // pixels per cell in the slice drawing
constexpr double kSliceGap = 24;   // between two slices
constexpr double kSliceTop = 22;   // room for the "Z = n" captions

// The four upper corners an assembly step may be seen from, the main view first.
constexpr CornerView kUpperCorners[4] = {{1, 1, 1}, {-1, 1, 1}, {1, 1, -1}, {-1, 1, -1}};

[[gnu::format(printf, 2, 3)]] void appendf(std::string* page, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    size_t start = page->size();
    page->resize(start + length + 1);
    std::vsnprintf(page->data() + start, length + 1, format, again);
    page->pop_back();  // the terminator vsnprintf wrote
  }
  va_end(again);
}

void openSvg(std::string* page, const std::string& id, double width, double height) {
  appendf(page,
          "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"%s\" width=\"%.1f\" height=\"%.1f\" "
          "viewBox=\"0 0 %.1f %.1f\" font-family=\"sans-serif\">\n"
          "<rect width=\"100%%\" height=\"100%%\" fill=\"#ffffff\"/>\n",
          id.c_str(), width, height, width, height);
}

// The piece number in the middle of a face or cell, with a white halo so it reads on any colour.
void appendNumber(std::string* page, Point2 at, double size, int piece) {
  appendf(page,
          "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" text-anchor=\"middle\" dy=\"0.35em\" "
          "fill=\"#000000\" stroke=\"#ffffff\" stroke-width=\"%.1f\" paint-order=\"stroke\">%d"
          "</text>\n",
          at.x, at.y, size, size / 6, piece);
}

CellSet cellsOfPieces(const CubeGrid& grid, PlacedMask pieces) {
  CellSet cells{};
  for (int x = 0; x < kCubeSide; ++x) {
    for (int y = 0; y < kCubeSide; ++y) {
      for (int z = 0; z < kCubeSide; ++z)
        cells.filled[x][y][z] = (pieces >> grid.cells[x][y][z]) & 1U;
    }
  }
  return cells;
}

void appendFaces(std::string* svg, const CubeGrid& grid, PlacedMask pieces, const IsoFrame& frame,
                 int highlighted) {
  for (const CubeFace& face : facesToPaint(cellsOfPieces(grid, pieces), frame.view)) {
    int piece = grid.cells[face.x][face.y][face.z];
    int strong = highlighted < 0 || piece == highlighted;
    Rgb fill = strong ? shadedColour(piece, face.axis) : fadedColour(piece, face.axis);
    std::string points;
    for (const Point3& corner : faceCorners(face, frame.view)) {
      Point2 p = projectToFrame(frame, corner);
      appendf(&points, "%.1f,%.1f ", p.x, p.y);
    }
    points.pop_back();
    appendf(svg,
            "<polygon points=\"%s\" fill=\"%s\" stroke=\"#222222\" stroke-width=\"%.1f\" "
            "stroke-linejoin=\"round\"/>\n",
            points.c_str(), hexColour(fill).c_str(), highlighted >= 0 && strong ? 2.4 : 0.8);
    appendNumber(svg, projectToFrame(frame, faceCentre(face, frame.view)), frame.scale * 0.36,
                 piece);
  }
}

std::string cornerName(CornerView view) {
  return "X = " + std::to_string(view.a > 0 ? 3 : 1) +
         ", Y = " + std::to_string(view.b > 0 ? 3 : 1) +
         ", Z = " + std::to_string(view.c > 0 ? 3 : 1);
}

void appendCubeViews(std::string* page, const CubeGrid& grid, int solution) {
  appendf(page, "<h3>The assembled cube</h3>\n");
  const struct {
    CornerView view;
    const char* part;
    const char* faces;
  } kViews[2] = {{kFromTopCorner, "top", "top, right (X = 3) and front (Z = 3) faces"},
                 {kFromBottomCorner, "bottom", "bottom, left (X = 1) and back (Z = 1) faces"}};
  for (const auto& v : kViews) {
    IsoFrame frame = cubeViewFrame(v.view);
    appendf(page, "<figure>\n");
    *page += cubeDrawing(drawingId(solution, v.part), grid, kAllPieces, frame, -1);
    appendf(page, "<figcaption>Seen from the corner %s: the %s.</figcaption>\n</figure>\n",
            cornerName(v.view).c_str(), v.faces);
  }
}

void appendSlices(std::string* page, const CubeGrid& grid, int solution) {
  double slice_width = 3 * kSliceCell;
  double width = 3 * slice_width + 2 * kSliceGap + 2, height = kSliceTop + 3 * kSliceCell + 2;
  appendf(page, "<h3>The three layers</h3>\n<figure>\n");
  openSvg(page, drawingId(solution, "slices"), width, height);
  for (int group = 0; group < 3; ++group) {
    int z = 2 - group;  // slices Z = 3, 2, 1 from left to right, as in the text grid
    double left = 1 + group * (slice_width + kSliceGap);
    appendf(page,
            "<text x=\"%.1f\" y=\"15\" font-size=\"14\" text-anchor=\"middle\">Z = %d</text>\n",
            left + slice_width / 2, z + 1);
    for (int row = 0; row < 3; ++row) {
      for (int x = 0; x < 3; ++x) {
        int piece = grid.cells[x][2 - row][z];  // Y = 3 on the top row
        double cx = left + x * kSliceCell, cy = kSliceTop + row * kSliceCell;
        appendf(page,
                "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\" "
                "stroke=\"#222222\"/>\n",
                cx, cy, kSliceCell, kSliceCell, hexColour(kPieceColours[piece]).c_str());
        appendNumber(page, {cx + kSliceCell / 2, cy + kSliceCell / 2}, 15, piece);
      }
    }
  }
  appendf(page,
          "</svg>\n<figcaption>Slices Z = 3, 2, 1 from left to right, as in the text grid: X grows "
          "to the right, Y = 3 is the top row.</figcaption>\n</figure>\n");
}

int visibleFacesOfPiece(const CubeGrid& grid, PlacedMask placed, int piece, CornerView view) {
  CellSet cells = cellsOfPieces(grid, placed);
  int visible = 0;
  for (const CubeFace& face : facesToPaint(cells, view)) {
    if (grid.cells[face.x][face.y][face.z] == piece &&
        pointIsInSight(cells, view, faceCentre(face, view))) {
      ++visible;
    }
  }
  return visible;
}

// The upper corner that shows most of the newly placed piece, the main view on a tie.
CornerView bestStepView(const CubeGrid& grid, PlacedMask placed, int piece) {
  CornerView best = kUpperCorners[0];
  int best_faces = -1;
  for (const CornerView& view : kUpperCorners) {
    int faces = visibleFacesOfPiece(grid, placed, piece, view);
    if (faces > best_faces) best = view, best_faces = faces;
  }
  return best;
}

std::string standingText(UpDirection up) {
  const char axis = static_cast<char>('X' + up.axis);
  char text[64];
  std::snprintf(text, sizeof text, "Stand the cube on its face %c = %c, so that %c = %c is on top",
                axis, up.sign > 0 ? '1' : '3', axis, up.sign > 0 ? '3' : '1');
  return text;
}

void appendAssembly(std::string* page, const SolutionSection& section, const CubeGrid& grid,
                    int solution) {
  AssemblyPlan plan = planAssembly(grid);
  CubeGrid standing = standOnTable(grid, plan.up);
  appendf(page, "<h3>Putting it together</h3>\n");
  if (plan.lowerable) {
    appendf(page,
            "<p>%s. Place the pieces in this order: each one is lowered straight down into its "
            "place and rests on the table or on the pieces already there. The drawings show the "
            "cube standing so, from above; the new piece has the heavy outline.</p>\n",
            standingText(plan.up).c_str());
  } else {
    appendf(page,
            "<p class=\"notice\">On whichever face the cube stands, some piece cannot be lowered "
            "straight down into its place: the pieces interlock. Shown instead is the bottom-first "
            "order with Y up (pieces by their lowest cube); some must be slid in from the "
            "side.</p>\n");
  }
  appendf(page, "<div class=\"steps\">\n");
  PlacedMask placed = 0;
  for (int step = 0; step < kGridPieceCount; ++step) {
    int piece = plan.order[step];
    placed |= 1U << piece;
    IsoFrame frame = makeIsoFrame(bestStepView(standing, placed, piece), kStepViewScale);
    appendf(page, "<figure>\n");
    *page += cubeDrawing(drawingId(solution, "step-" + std::to_string(step + 1)), standing, placed,
                         frame, piece);
    appendf(page, "<figcaption>%d. piece %d %s</figcaption>\n</figure>\n", step + 1, piece,
            escapeHtml(displayText(section.pieces[piece].label)).c_str());
  }
  appendf(page, "</div>\n");
}

void appendLegend(std::string* page, const SolutionSection& section) {
  appendf(page, "<h2>The pieces</h2>\n<table class=\"legend\">\n");
  for (int piece = 0; piece < kGridPieceCount; ++piece) {
    appendf(page,
            "<tr><td><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"20\">"
            "<rect width=\"28\" height=\"20\" fill=\"%s\" stroke=\"#222222\"/></svg></td>"
            "<td>piece %d</td><td>%s</td><td>%d cubes</td></tr>\n",
            hexColour(kPieceColours[piece]).c_str(), piece,
            escapeHtml(displayText(section.pieces[piece].label)).c_str(),
            section.pieces[piece].cube_count);
  }
  appendf(page, "</table>\n");
}

}  // namespace

std::string cubeDrawing(const std::string& id, const CubeGrid& grid, PlacedMask pieces,
                        const IsoFrame& frame, int highlighted) {
  std::string svg;
  openSvg(&svg, id, frame.width, frame.height);
  appendFaces(&svg, grid, pieces, frame, highlighted);
  svg += "</svg>\n";
  return svg;
}

std::string drawingId(int solution, const std::string& part) {
  return "solution-" + std::to_string(solution) + "-" + part;
}

IsoFrame cubeViewFrame(CornerView view) { return makeIsoFrame(view, kCubeViewScale); }

std::string buildSolutionPage(const SolutionSection& section, const std::string& source_name) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Korvandel Cube solutions</title>\n<style>\n"
      "body { font-family: sans-serif; margin: 2em; color: #222; max-width: 70em; }\n"
      "figure { display: inline-block; margin: 0 1.5em 1em 0; vertical-align: top; }\n"
      "figcaption { font-size: 0.9em; max-width: 22em; }\n"
      ".notice { font-weight: bold; }\n"
      "table.legend td { padding: 0.2em 0.8em 0.2em 0; }\n"
      "</style>\n</head>\n<body>\n";
  int solutions = static_cast<int>(section.solutions.size());
  appendf(&page, "<h1>Korvandel Cube: %d solution%s</h1>\n", solutions, solutions == 1 ? "" : "s");
  appendf(&page, "<p>Read from %s, the run whose section starts at line %d.</p>\n",
          escapeHtml(displayText(source_name)).c_str(), section.banner_line);
  appendLegend(&page, section);
  for (size_t i = 0; i < section.solutions.size(); ++i) {
    int solution = static_cast<int>(i) + 1;
    appendf(&page, "<section id=\"solution-%d\">\n<h2>Solution %d</h2>\n", solution, solution);
    appendCubeViews(&page, section.solutions[i], solution);
    appendSlices(&page, section.solutions[i], solution);
    appendAssembly(&page, section, section.solutions[i], solution);
    appendf(&page, "</section>\n");
  }
  if (section.solutions.empty()) appendf(&page, "<p>This run found no solution.</p>\n");
  appendf(&page, "</body>\n</html>\n");
  return page;
}
