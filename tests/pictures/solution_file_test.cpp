// The pictures' model of a solution file's last section, of each kind, in the drawings' axes.
// Lines of the built-in run's golden section: 1 banner, 18 and 22 the solution lines with their
// grids below, 28 totals; a puzzle run's is the hand-made tests/pictures/corner-puzzle.txt. Bad
// sections are refused by format's readers, whose tests are in tests/format.
#include "pictures/solution_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/pictures/golden_section.h"

namespace korvandel::pictures {

namespace {

// Piece in a cell of solution n (both 1-based) by the text grid's 1-based coordinates.
int cellAt(const Section& section, int n, int x, int y, int z) {
  return assemblyGrid(section, n - 1)[section.box.indexOf({x - 1, y - 1, z - 1})];
}

std::string swapSolutions(const std::string& text) {
  std::string swapped = text;
  size_t first = swapped.find("Solution 1\n"), second = swapped.find("Solution 2\n");
  std::string grid1 = swapped.substr(first + 11, second - first - 11);
  std::string grid2 = swapped.substr(second + 11, grid1.size());
  swapped.replace(second + 11, grid1.size(), grid1);
  swapped.replace(first + 11, grid2.size(), grid2);
  return swapped;
}

std::string withCrlf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

TEST(SectionModel, readsTheGoldenSection) {
  Section section;
  io::FileError error;
  ASSERT_EQ(parseSolutionText(goldenSection(), &section, &error), 1) << error.message;
  EXPECT_EQ(section.kind, SectionKind::kBuiltIn);
  EXPECT_EQ(section.banner_line, 1);
  ASSERT_EQ(section.assemblyCount(), 2);
  ASSERT_EQ(section.pieces.size(), 6u);
  const size_t counts[6] = {5, 5, 5, 4, 4, 4};
  for (int piece = 0; piece < 6; ++piece) {
    EXPECT_EQ(section.pieces[piece].shape.size(), counts[piece]);
    EXPECT_EQ(section.copy_number[piece], piece);
  }
  EXPECT_EQ(section.pieces[0].label, "'Z-twisted'");
  EXPECT_EQ(section.pieces[4].label, "'L'");
  // The corners of " 5 5 3    5 3 3    1 1 2" / ... / " 4 4 4    4 0 2    0 0 2".
  EXPECT_EQ(cellAt(section, 1, 1, 3, 3), 5);
  EXPECT_EQ(cellAt(section, 1, 3, 3, 1), 2);
  EXPECT_EQ(cellAt(section, 1, 1, 1, 3), 4);
  EXPECT_EQ(cellAt(section, 1, 1, 1, 1), 0);
  EXPECT_EQ(cellAt(section, 1, 2, 2, 2), 0);
  EXPECT_EQ(cellAt(section, 2, 2, 3, 3), 1);
}

// Files that hold the golden section as their last complete one, possibly after another run.
TEST(SectionModel, findsTheLastCompleteSection) {
  const std::string golden = goldenSection();
  const struct {
    const char* name;
    std::string text;
    int banner_line;
    int first_solution_x2y3z3;  // cell (2, 3, 3) of solution 1: 5 in the golden run, 1 in its 2
  } kCases[] = {
      {"golden", golden, 1, 5},
      {"CRLF line ends", withCrlf(golden), 1, 5},
      {"no line end on the last line", golden.substr(0, golden.size() - 1), 1, 5},
      {"two runs: the last one wins", swapSolutions(golden) + golden, 29, 5},
      {"two runs, grids swapped in the last", golden + swapSolutions(golden), 29, 1},
      {"a run cut short after a complete one", golden + firstLines(golden, 20), 1, 5},
  };
  for (const auto& c : kCases) {
    Section section;
    io::FileError error{};
    ASSERT_EQ(parseSolutionText(c.text, &section, &error), 1)
        << c.name << ": line " << error.line << ": " << error.message;
    EXPECT_EQ(section.banner_line, c.banner_line) << c.name;
    ASSERT_EQ(section.assemblyCount(), 2) << c.name;
    EXPECT_EQ(cellAt(section, 1, 2, 3, 3), c.first_solution_x2y3z3) << c.name;
  }
}

// The copy (0-based index) in file cell (x, y, z) of assembly n, all from the file's numbering:
// x column, y row, z layer from 0, n from 1.
int copyAt(const Section& section, int n, int x, int y, int z) {
  return assemblyGrid(section, n - 1)[section.box.indexOf({x, z, y})];
}

TEST(SectionModel, readsAPuzzleRunsTargetPiecesCopiesAndAssemblies) {
  Section section;
  io::FileError error{};
  ASSERT_EQ(parseSolutionText(cornerPuzzleSection(), &section, &error), 1)
      << error.line << ": " << error.message;
  EXPECT_EQ(section.kind, SectionKind::kPuzzle);
  EXPECT_EQ(section.title, "Corner");
  EXPECT_EQ(section.symmetry, "rotations");
  EXPECT_EQ(section.part, "");
  EXPECT_FALSE(section.interrupted);
  EXPECT_EQ(section.target.size(), 6u);
  ASSERT_EQ(section.pieces.size(), 2u);
  EXPECT_EQ(section.pieces[0].label, "'V'");
  EXPECT_EQ(section.pieces[1].label, "'unit'");
  EXPECT_EQ(section.pieces[1].copies, 3);
  EXPECT_EQ(section.copy_number, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(section.copy_piece, (std::vector<int>{0, 1, 1, 1}));
  ASSERT_EQ(section.assemblyCount(), 2);
  EXPECT_EQ(copyAt(section, 1, 1, 1, 0), 1);  // copy 2
  EXPECT_EQ(copyAt(section, 1, 0, 0, 1), 2);  // copy 3
  EXPECT_EQ(copyAt(section, 2, 0, 1, 0), 1);
  EXPECT_EQ(copyAt(section, 2, 1, 1, 0), 0);
  EXPECT_EQ(copyAt(section, 2, 1, 0, 1), kNoCopy);  // the hole
}

// 256 copies: a grid holds copy numbers up to 256, the model copy indices up to 255.
TEST(SectionModel, readsTheCopiesOfSectionsOfManyCopies) {
  for (const int layers : {2, 4}) {
    Section section;
    io::FileError error{};
    ASSERT_EQ(parseSolutionText(manyCopiesSection(layers), &section, &error), 1)
        << error.line << ": " << error.message;
    const int last = 64 * layers - 1;
    EXPECT_EQ(section.copyCount(), last + 1);
    ASSERT_EQ(section.assemblyCount(), 2);
    EXPECT_EQ(copyAt(section, 1, 7, 7, layers - 1), last);
    EXPECT_EQ(copyAt(section, 1, 6, 7, layers - 1), last - 1);
    EXPECT_EQ(copyAt(section, 2, 7, 7, layers - 1), last - 1);
    EXPECT_EQ(copyAt(section, 2, 6, 7, layers - 1), last);
    EXPECT_EQ(copyAt(section, 2, 0, 0, 0), 0);
  }
}

TEST(SectionModel, readsEveryFormOfAPuzzleRunsSection) {
  const std::string corner = cornerPuzzleSection();
  // A part's lines, and the empty line after them.
  const char* const kPartLines =
      "Part: 2 of 4\nCut: 3 work units, digest 0123456789abcdef, korvandel-cube 1.0\n";
  const struct {
    const char* name;
    std::string text;
    int banner_line;
    int assemblies;
  } kCases[] = {
      {"after a built-in run's section", goldenSection() + corner, 29, 2},
      {"before an unfinished run", corner + firstLines(goldenSection(), 20), 1, 2},
      {"CRLF line ends", withCrlf(corner), 1, 2},
      {"a part run", withLine(corner, 4, kPartLines), 1, 2},
      {"mirror images counted as one",
       withLine(corner, 3, "Distinct under: rotations and reflections"), 1, 2},
      {"an interrupted run",
       withLine(corner, 22, "Search interrupted: 2 distinct assemblies, 10 assemblies in all"), 1,
       2},
      {"no assemblies",
       withoutLines(
           withLine(corner, 22, "Search complete: 0 distinct assemblies, 0 assemblies in all"), 15,
           20),
       1, 0},
      {"short lines, as if trimmed",
       withLine(withLine(corner, 16, "  1  1    3"), 6, "  X  X    X  ."), 1, 2},
      {"a quote in the title", withLine(corner, 1, "Korvandel Cube Solver - puzzle 'Bob's'"), 1, 2},
  };
  for (const auto& c : kCases) {
    Section section;
    io::FileError error{};
    ASSERT_EQ(parseSolutionText(c.text, &section, &error), 1)
        << c.name << ": line " << error.line << ": " << error.message;
    EXPECT_EQ(section.kind, SectionKind::kPuzzle) << c.name;
    EXPECT_EQ(section.banner_line, c.banner_line) << c.name;
    EXPECT_EQ(section.assemblyCount(), c.assemblies) << c.name;
  }
  Section section;
  io::FileError error{};
  ASSERT_EQ(parseSolutionText(withLine(corner, 4, kPartLines), &section, &error), 1);
  EXPECT_EQ(section.part, "2 of 4");
  ASSERT_EQ(parseSolutionText(withLine(corner, 1, "Korvandel Cube Solver - puzzle 'Bob's'"),
                              &section, &error),
            1);
  EXPECT_EQ(section.title, "Bob's");
}

}  // namespace

}  // namespace korvandel::pictures
