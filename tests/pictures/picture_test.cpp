// The drawings of the assembled cube, checked through a real SVG renderer: each large view of the
// page is cut out, rasterised with rsvg-convert, and sampled inside every face of every cell that
// faces the viewer. Where that face is on the surface the pixel must have its piece's colour; where
// it is hidden, the colour of the outer cube in front of it, never that of the hidden piece.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/palette.h"
#include "pictures/solution_file.h"
#include "pictures/solution_page.h"
#include "tests/pictures/golden_section.h"
#include "tests/test_support.h"

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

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
  Image image;
  if (std::system(command.c_str()) != 0) return image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, png_path.c_str())) return image;
  png.format = PNG_FORMAT_RGBA;
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) return Image{};
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return image;
}

int colourDistance(const unsigned char* pixel, Rgb colour) {
  return std::abs(pixel[0] - colour.r) + std::abs(pixel[1] - colour.g) +
         std::abs(pixel[2] - colour.b);
}

// The piece whose face colour (any of the three shades) the pixel shows, or -1 for none.
int pieceShownAt(const Image& image, Point2 at) {
  const unsigned char* pixel =
      &image.rgba[4 * (static_cast<int>(at.y) * image.width + static_cast<int>(at.x))];
  for (int piece = 0; piece < 6; ++piece) {
    for (int axis = 0; axis < 3; ++axis) {
      if (colourDistance(pixel, shadedColour(piece, axis)) <= 6) return piece;
    }
  }
  return -1;
}

// The piece of the outermost drawn cell on the line from the point towards the viewer: the one
// whose face the viewer sees there. Points with nothing drawn in front give their own piece.
int pieceInFront(const CubeGrid& grid, PlacedMask drawn, CornerView view, Point3 point,
                 int own_piece) {
  int piece = own_piece;
  for (double t = 0.001; t < 3.5; t += 0.01) {
    int x = static_cast<int>(std::floor(point.x + t * view.a));
    int y = static_cast<int>(std::floor(point.y + t * view.b));
    int z = static_cast<int>(std::floor(point.z + t * view.c));
    if (insideCube(x, y, z) && ((drawn >> grid.cells[x][y][z]) & 1U)) piece = grid.cells[x][y][z];
  }
  return piece;
}

struct FaceCounts {
  int own = 0;          // faces whose own piece shows
  int other_piece = 0;  // faces hidden behind another piece
};

// Samples every face, towards the viewer, of every drawn cell; away from its centre, where the
// piece number is written.
FaceCounts expectFacesShowPieceInFront(const Image& image, const IsoFrame& frame,
                                       const CubeGrid& grid, PlacedMask drawn,
                                       const std::string& id) {
  FaceCounts counts;
  for (int i = 0; i < 27; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      CubeFace face = {i / 9, i / 3 % 3, i % 3, axis};
      int own = grid.cells[face.x][face.y][face.z];
      if (!((drawn >> own) & 1U)) continue;
      Point3 p = faceCentre(face, frame.view);
      double* along = (axis + 1) % 3 == 0 ? &p.x : (axis + 1) % 3 == 1 ? &p.y : &p.z;
      *along += 0.3;
      int expected = pieceInFront(grid, drawn, frame.view, p, own);
      (expected == own ? counts.own : counts.other_piece) += 1;
      EXPECT_EQ(pieceShownAt(image, projectToFrame(frame, p)), expected)
          << id << " cell " << face.x << face.y << face.z << " axis " << axis;
    }
  }
  return counts;
}

SolutionSection goldenSolutions() {
  SolutionSection section;
  ParseError error;
  EXPECT_EQ(parseSolutionText(goldenSection(), &section, &error), 1);
  return section;
}

// The sampling below tells pieces apart by colour; that needs all face shades of different pieces
// to be clearly apart.
TEST(Pictures, faceColoursOfDifferentPiecesAreFarApart) {
  for (int p = 0; p < 6; ++p) {
    for (int q = p + 1; q < 6; ++q) {
      for (int i = 0; i < 9; ++i) {
        Rgb a = shadedColour(p, i / 3), b = shadedColour(q, i % 3);
        const unsigned char pixel[3] = {static_cast<unsigned char>(a.r),
                                        static_cast<unsigned char>(a.g),
                                        static_cast<unsigned char>(a.b)};
        EXPECT_GT(colourDistance(pixel, b), 40) << "pieces " << p << " and " << q;
      }
    }
  }
}

const struct {
  CornerView view;
  const char* part;
} kLargeViews[] = {{kFromTopCorner, "top"}, {kFromBottomCorner, "bottom"}};

TEST(Pictures, theLargeViewsShowEachOuterFaceInItsPiecesColour) {
  SolutionSection section = goldenSolutions();
  ASSERT_EQ(section.solutions.size(), 2u);
  std::string page = buildSolutionPage(section, "KorvandelCubeSolutions.txt");
  for (int solution = 1; solution <= 2; ++solution) {
    for (const auto& v : kLargeViews) {
      std::string id = drawingId(solution, v.part);
      Image image = rasterise(cutDrawing(page, id));
      ASSERT_GT(image.width, 0) << id << " did not render";
      FaceCounts counts = expectFacesShowPieceInFront(
          image, cubeViewFrame(v.view), section.solutions[solution - 1], kAllPieces, id);
      EXPECT_GE(counts.own, 27) << id;  // at least the 27 outer faces
      EXPECT_GT(counts.other_piece, 0) << id;
    }
  }
}

// Partly assembled cubes have hollows and overhangs, where only painting far to near, together
// with leaving out shared faces, hides the right faces.
TEST(Pictures, partlyAssembledCubesHideWhatIsBehind) {
  SolutionSection section = goldenSolutions();
  for (int solution = 1; solution <= 2; ++solution) {
    const CubeGrid& grid = section.solutions[solution - 1];
    for (PlacedMask drawn : {0x07U, 0x19U, 0x2aU, 0x36U}) {
      for (const auto& v : kLargeViews) {
        std::string id = drawingId(solution, v.part) + "-pieces-" + std::to_string(drawn);
        IsoFrame frame = cubeViewFrame(v.view);
        Image image = rasterise(cubeDrawing(id, grid, drawn, frame, -1));
        ASSERT_GT(image.width, 0) << id << " did not render";
        FaceCounts counts = expectFacesShowPieceInFront(image, frame, grid, drawn, id);
        EXPECT_GT(counts.other_piece, 0) << id;
      }
    }
  }
}

// The projection itself: from the top corner the top layer is above the centre of the drawing,
// the face X = 3 below right and Z = 3 below left; from the bottom corner the bottom layer is
// below the centre. Positions are worked out by hand, in cube edges from the drawing's centre,
// 0.3 beside the face centres of the middle cells (x, y, z) given.
TEST(Pictures, facesSitWhereTheCornerViewPutsThem) {
  SolutionSection section = goldenSolutions();
  std::string page = buildSolutionPage(section, "KorvandelCubeSolutions.txt");
  const struct {
    const char* part;
    CornerView view;
    double across, down;
    int x, y, z;
  } kCases[] = {
      {"top", kFromTopCorner, -0.3 * 0.866, -1.5 + 0.15, 1, 2, 1},          // top face, z + 0.3
      {"top", kFromTopCorner, 1.5 * 0.866, 0.75 - 0.3, 2, 1, 1},            // face X = 3, y + 0.3
      {"top", kFromTopCorner, -(1.5 - 0.3) * 0.866, 0.75 + 0.15, 1, 1, 2},  // face Z = 3, x + 0.3
      {"bottom", kFromBottomCorner, 0.3 * 0.866, 1.5 + 0.15, 1, 0, 1},      // bottom face, z + 0.3
  };
  for (const auto& c : kCases) {
    std::string id = drawingId(1, c.part);
    Image image = rasterise(cutDrawing(page, id));
    ASSERT_GT(image.width, 0) << id << " did not render";
    IsoFrame frame = cubeViewFrame(c.view);
    Point2 at = {frame.width / 2 + c.across * frame.scale, frame.height / 2 + c.down * frame.scale};
    EXPECT_EQ(pieceShownAt(image, at), section.solutions[0].cells[c.x][c.y][c.z])
        << c.part << " cell " << c.x << c.y << c.z;
  }
}

// The slices are laid out like the text grid: three groups Z = 3, 2, 1 from left to right, each
// with X to the right and Y = 3 on the top row. Cells are 34 pixels, groups 24 apart, below a
// 22-pixel caption line; each is sampled 10 pixels left of its centre, beside its number.
TEST(Pictures, theSlicesMatchTheTextGrid) {
  SolutionSection section = goldenSolutions();
  std::string page = buildSolutionPage(section, "KorvandelCubeSolutions.txt");
  for (int solution = 1; solution <= 2; ++solution) {
    std::string id = drawingId(solution, "slices");
    Image image = rasterise(cutDrawing(page, id));
    ASSERT_GT(image.width, 0) << id << " did not render";
    for (int group = 0; group < 3; ++group) {
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
          Point2 at = {1.0 + group * (3 * 34 + 24) + column * 34 + 17 - 10, 22.0 + row * 34 + 17};
          int piece = section.solutions[solution - 1].cells[column][2 - row][2 - group];
          EXPECT_EQ(pieceShownAt(image, at), piece) << id << " group " << group << " row " << row;
        }
      }
    }
  }
}

}  // namespace
