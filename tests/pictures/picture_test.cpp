// The static drawings, checked through a real SVG renderer: each large view of the page is cut
// out, rasterised with rsvg-convert, and sampled inside every face of every cell that faces the
// viewer. Where that face is on the surface the pixel must have its copy's colour; where it is
// hidden, the colour of the outer cube in front of it, never that of the hidden copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/assembly_order.h"
#include "pictures/palette.h"
#include "pictures/solution_file.h"
#include "pictures/solution_page.h"
#include "tests/pictures/golden_section.h"
#include "tests/pictures/png_image.h"
#include "tests/test_support.h"

namespace korvandel::pictures {

using namespace test_support;

namespace {

std::string cutDrawing(const std::string& page, const std::string& id) {
  size_t at = page.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  size_t start = page.rfind("<svg", at), end = page.find("</svg>", at);
  return page.substr(start, end + 6 - start);
}

// Renders the SVG element with rsvg-convert at one pixel per user unit and reads the pixels back.
Image rasterise(const std::string& svg) {
  ScratchDir dir;
  const std::filesystem::path svg_path = dir.path() / "drawing.svg",
                              png_path = dir.path() / "drawing.png";
  writeFile(svg_path, svg);
  std::string command =
      std::string(RSVG_CONVERT) + " -o '" + png_path.string() + "' '" + svg_path.string() + "'";
  if (std::system(command.c_str()) != 0) return Image{};
  return readPng(png_path.string());
}

int colourDistance(const unsigned char* pixel, Rgb colour) {
  return std::abs(pixel[0] - colour.r) + std::abs(pixel[1] - colour.g) +
         std::abs(pixel[2] - colour.b);
}

// The copy whose face colour (any of the three shades) the pixel shows, or -1 for none.
int copyShownAt(const Image& image, Point2 at, int copies) {
  const unsigned char* pixel =
      &image.rgba[4 * (static_cast<int>(at.y) * image.width + static_cast<int>(at.x))];
  for (int copy = 0; copy < copies; ++copy) {
    for (int axis = 0; axis < 3; ++axis) {
      if (colourDistance(pixel, shadedColour(copyColour(copy), axis)) <= 6) return copy;
    }
  }
  return -1;
}

// Which shade (face axis) of the copy's colour the pixel shows, or -1 for none.
int shadeShownAt(const Image& image, int x, int y, int copy) {
  const unsigned char* pixel = &image.rgba[4 * (y * image.width + x)];
  for (int axis = 0; axis < 3; ++axis) {
    if (colourDistance(pixel, shadedColour(copyColour(copy), axis)) <= 6) return axis;
  }
  return -1;
}

// The copy of the outermost drawn cell on the line from the point towards the viewer: the one
// whose face the viewer sees there. Points with nothing drawn in front give their own copy.
int copyInFront(const CopyGrid& grid, CopySet drawn, CornerView view, Point3 point, int own) {
  int copy = own;
  for (double t = 0.001; t < grid.box.x + grid.box.y + grid.box.z; t += 0.01) {
    Cell c = {static_cast<int>(std::floor(point.x + t * view.a)),
              static_cast<int>(std::floor(point.y + t * view.b)),
              static_cast<int>(std::floor(point.z + t * view.c))};
    int there = grid.at(c);
    if (there != kNoCopy && drawn.test(static_cast<size_t>(there))) copy = there;
  }
  return copy;
}

struct FaceCounts {
  int own = 0;         // faces whose own copy shows
  int other_copy = 0;  // faces hidden behind another copy
};

// Samples every face, towards the viewer, of every drawn cell; away from its centre, where the
// number is written.
FaceCounts expectFacesShowCopyInFront(const Image& image, const IsoFrame& frame,
                                      const CopyGrid& grid, CopySet drawn, int copies,
                                      const std::string& id) {
  FaceCounts counts;
  for (int i = 0; i < grid.box.volume(); ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const Cell cell = grid.box.cellAt(i);
      CubeFace face = {cell.x, cell.y, cell.z, axis};
      int own = grid.copies[i];
      if (own == kNoCopy || !drawn.test(static_cast<size_t>(own))) continue;
      Point3 p = faceCentre(face, frame.view);
      double* along = (axis + 1) % 3 == 0 ? &p.x : (axis + 1) % 3 == 1 ? &p.y : &p.z;
      *along += 0.3;
      int expected = copyInFront(grid, drawn, frame.view, p, own);
      (expected == own ? counts.own : counts.other_copy) += 1;
      EXPECT_EQ(copyShownAt(image, projectToFrame(frame, p), copies), expected)
          << id << " cell " << cell.x << cell.y << cell.z << " axis " << axis;
    }
  }
  return counts;
}

Section readSection(const std::string& text) {
  Section section;
  io::FileError error;
  EXPECT_EQ(parseSolutionText(text, &section, &error), 1) << error.line << ": " << error.message;
  return section;
}

// The standing grid that the page draws assembly n (1-based) in.
CopyGrid standingGrid(const Section& section, int n) {
  CopyGrid grid = {section.box, assemblyGrid(section, n - 1)};
  return standOnTable(grid, kUpChoices[planAssembly(grid, section.copyCount()).up_choice]);
}

// The sampling below tells copies apart by colour; that needs all face shades of different copies
// to be clearly apart, for as many copies as the fixtures have.
TEST(Pictures, faceColoursOfDifferentCopiesAreFarApart) {
  for (int p = 0; p < 17; ++p) {
    for (int q = p + 1; q < 17; ++q) {
      for (int i = 0; i < 9; ++i) {
        Rgb a = shadedColour(copyColour(p), i / 3), b = shadedColour(copyColour(q), i % 3);
        const unsigned char pixel[3] = {static_cast<unsigned char>(a.r),
                                        static_cast<unsigned char>(a.g),
                                        static_cast<unsigned char>(a.b)};
        EXPECT_GT(colourDistance(pixel, b), 40) << "copies " << p << " and " << q;
      }
    }
  }
}

const struct {
  CornerView view;
  const char* part;
} kLargeViews[] = {{kFromTopCorner, "top"}, {kFromBottomCorner, "bottom"}};

// Both kinds of section: the built-in cube, and a puzzle whose target has a hole (where the view
// sees into the box) with three identical copies.
TEST(Pictures, theLargeViewsShowEachOuterFaceInItsCopysColour) {
  const struct {
    const char* name;
    std::string text;
    int min_outer_faces;
  } kSections[] = {{"built-in", goldenSection(), 27}, {"puzzle", cornerPuzzleSection(), 9}};
  for (const auto& c : kSections) {
    Section section = readSection(c.text);
    std::string page = buildSolutionPage(section, "KorvandelCubeSolutions.txt");
    for (int n = 1; n <= section.assemblyCount(); ++n) {
      CopyGrid standing = standingGrid(section, n);
      for (const auto& v : kLargeViews) {
        std::string id = drawingId(n, v.part);
        Image image = rasterise(cutDrawing(page, id));
        ASSERT_GT(image.width, 0) << id << " did not render";
        FaceCounts counts =
            expectFacesShowCopyInFront(image, cubeViewFrame(v.view, standing.box), standing,
                                       kAllCopies, section.copyCount(), id);
        EXPECT_GE(counts.own, c.min_outer_faces) << c.name << " " << id;
      }
    }
  }
}

// Partly assembled cubes have hollows and overhangs, where only painting far to near, together
// with leaving out shared faces, hides the right faces.
TEST(Pictures, partlyAssembledCubesHideWhatIsBehind) {
  Section section = readSection(goldenSection());
  for (int n = 1; n <= 2; ++n) {
    CopyGrid grid = {section.box, assemblyGrid(section, n - 1)};
    for (const CopySet drawn : {CopySet{0x07U}, CopySet{0x19U}, CopySet{0x2aU}, CopySet{0x36U}}) {
      for (const auto& v : kLargeViews) {
        std::string id = drawingId(n, v.part) + "-copies-" + std::to_string(drawn.to_ulong());
        IsoFrame frame = cubeViewFrame(v.view, grid.box);
        Image image = rasterise(cubeDrawing(id, section, grid, drawn, frame, -1));
        ASSERT_GT(image.width, 0) << id << " did not render";
        FaceCounts counts = expectFacesShowCopyInFront(image, frame, grid, drawn, 6, id);
        EXPECT_GT(counts.other_copy, 0) << id;
      }
    }
  }
}

// The projection itself: from the top corner the top layer is above the centre of the drawing,
// the face of largest x below right and that of largest z below left; from the bottom corner the
// bottom layer is below the centre. Positions are worked out by hand, in cube edges from the
// drawing's centre, 0.3 beside the face centres of the middle cells (x, y, z) given.
TEST(Pictures, facesSitWhereTheCornerViewPutsThem) {
  Section section = readSection(goldenSection());
  std::string page = buildSolutionPage(section, "KorvandelCubeSolutions.txt");
  const CopyGrid standing = standingGrid(section, 1);
  const struct {
    const char* part;
    CornerView view;
    double across, down;
    Cell cell;
  } kCases[] = {
      {"top", kFromTopCorner, -0.3 * 0.866, -1.5 + 0.15, {1, 2, 1}},          // top, z + 0.3
      {"top", kFromTopCorner, 1.5 * 0.866, 0.75 - 0.3, {2, 1, 1}},            // x = 3, y + 0.3
      {"top", kFromTopCorner, -(1.5 - 0.3) * 0.866, 0.75 + 0.15, {1, 1, 2}},  // z = 3, x + 0.3
      {"bottom", kFromBottomCorner, 0.3 * 0.866, 1.5 + 0.15, {1, 0, 1}},      // bottom, z + 0.3
  };
  for (const auto& c : kCases) {
    std::string id = drawingId(1, c.part);
    Image image = rasterise(cutDrawing(page, id));
    ASSERT_GT(image.width, 0) << id << " did not render";
    IsoFrame frame = cubeViewFrame(c.view, standing.box);
    Point2 at = {frame.width / 2 + c.across * frame.scale, frame.height / 2 + c.down * frame.scale};
    EXPECT_EQ(copyShownAt(image, at, 6), standing.at(c.cell))
        << c.part << " cell " << c.cell.x << c.cell.y << c.cell.z;
  }
}

// Whether the floor around the point is in sight: 1 when nothing placed lies between the viewer
// and any point within 0.12 of it, 0 when something does for all of them, -1 for a mix (the
// point lies on an outline).
int floorInSight(const CellSet& cells, CornerView view, Point3 point) {
  int seen = 0, hidden = 0;
  for (const double dx : {-0.12, 0.0, 0.12}) {
    for (const double dz : {-0.12, 0.0, 0.12}) {
      bool blocked = false;
      for (double t = 0.001; t < cells.box.x + cells.box.y + cells.box.z && !blocked; t += 0.01) {
        blocked = cells.has({static_cast<int>(std::floor(point.x + dx + t * view.a)),
                             static_cast<int>(std::floor(point.y + t * view.b)),
                             static_cast<int>(std::floor(point.z + dz + t * view.c))});
      }
      (blocked ? hidden : seen) += 1;
    }
  }
  return hidden == 0 ? 1 : seen == 0 ? 0 : -1;
}

// The steps, seen from the assembly's one corner, stand on the floor: each face shows its copy's
// colour or the colour of the copy in front of it, the floor's grey shows in the middle of every
// footprint cell that no placed piece hides and in none that one hides, and the marker's arrow lies
// beyond the middle of the edge nearer the viewer (0.27 out, its centroid).
TEST(Pictures, theStepsStandOnTheFloorSeenFromOneCorner) {
  const struct {
    const char* name;
    std::string text;
  } kSections[] = {{"built-in", goldenSection()}, {"puzzle", cornerPuzzleSection()}};
  const Rgb kFloor = {0xec, 0xec, 0xec}, kArrow = {0x55, 0x55, 0x55};
  for (const auto& c : kSections) {
    Section section = readSection(c.text);
    std::string page = buildSolutionPage(section, "solutions.txt");
    for (int n = 1; n <= section.assemblyCount(); ++n) {
      CopyGrid grid = {section.box, assemblyGrid(section, n - 1)};
      AssemblyPlan plan = planAssembly(grid, section.copyCount());
      CopyGrid standing = standOnTable(grid, kUpChoices[plan.up_choice]);
      CopyGrid target = {section.box, std::vector<int>(section.box.volume(), kNoCopy)};
      for (const Cell& cell : section.target) target.copies[section.box.indexOf(cell)] = 0;
      target = standOnTable(target, kUpChoices[plan.up_choice]);
      const CornerView view = kUpperCorners[assemblyView(standing, plan.order, plan.used)];
      const IsoFrame frame = stepViewFrame(view, standing.box);
      CopySet placed;
      for (int step = 0; step < plan.used; ++step) {
        placed.set(static_cast<size_t>(plan.order[step]));
        const std::string id = drawingId(n, "step-" + std::to_string(step + 1));
        Image image = rasterise(cutDrawing(page, id));
        ASSERT_GT(image.width, 0) << id << " did not render";
        expectFacesShowCopyInFront(image, frame, standing, placed, section.copyCount(), id);
        CellSet cells = {standing.box, std::vector<char>(standing.box.volume(), 0)};
        for (int i = 0; i < standing.box.volume(); ++i) {
          cells.filled[i] =
              standing.copies[i] != kNoCopy && placed.test(static_cast<size_t>(standing.copies[i]));
        }
        int floor_seen = 0;
        for (int z = 0; z < standing.box.z; ++z) {
          for (int x = 0; x < standing.box.x; ++x) {
            bool covered = false;
            for (int y = 0; y < standing.box.y; ++y) covered |= target.at({x, y, z}) != kNoCopy;
            if (!covered) continue;
            const Point3 p = {x + 0.5, 0, z + 0.5};
            const int sight = floorInSight(cells, view, p);
            if (sight < 0) continue;  // the middle lies on a piece's outline
            const Point2 at = projectToFrame(frame, p);
            const unsigned char* pixel =
                &image.rgba[4 * (static_cast<int>(at.y) * image.width + static_cast<int>(at.x))];
            floor_seen += sight;
            EXPECT_EQ(colourDistance(pixel, kFloor) <= 6, sight == 1)
                << c.name << " " << id << " floor cell " << x << "," << z;
          }
        }
        if (step == 0) {
          EXPECT_GT(floor_seen, 0) << c.name << " " << id;
        }
        const Point3 arrow = {standing.box.x / 2.0, 0, view.c > 0 ? standing.box.z + 0.27 : -0.27};
        const Point2 at = projectToFrame(frame, arrow);
        EXPECT_LE(
            colourDistance(
                &image.rgba[4 * (static_cast<int>(at.y) * image.width + static_cast<int>(at.x))],
                kArrow),
            6)
            << c.name << " " << id << ": no arrow";
      }
    }
  }
}

// Each piece alone, from two sides: every cube it has shows some face, and the mirror pair
// 'twist-right' and 'twist-left' give different pictures.
TEST(Pictures, eachPieceIsDrawnAloneFromTwoSides) {
  Section section = readSection(goldenSection());
  std::string page = buildSolutionPage(section, "KorvandelCubeSolutions.txt");
  std::vector<Image> tops;
  for (int piece = 0; piece < 6; ++piece) {
    for (const char* side : {"-top", "-bottom"}) {
      std::string id = "piece-" + std::to_string(piece) + side;
      Image image = rasterise(cutDrawing(page, id));
      ASSERT_GT(image.width, 0) << id << " did not render";
      int coloured = 0;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
          coloured += copyShownAt(image, {x + 0.5, y + 0.5}, 6) == piece;
      }
      EXPECT_GT(coloured, 300 * static_cast<int>(section.pieces[piece].shape.size())) << id;
      if (std::string(side) == "-top") tops.push_back(image);
    }
  }
  // Pixel by pixel, which of its three shades each drawing shows: mirror images differ.
  ASSERT_EQ(tops[3].width, tops[5].width);
  ASSERT_EQ(tops[3].height, tops[5].height);
  int differ = 0;
  for (int y = 0; y < tops[3].height; ++y) {
    for (int x = 0; x < tops[3].width; ++x) {
      differ += shadeShownAt(tops[3], x, y, 3) != shadeShownAt(tops[5], x, y, 5);
    }
  }
  EXPECT_GT(differ, 1000) << "the mirror pair looks the same";
}

}  // namespace

}  // namespace korvandel::pictures
