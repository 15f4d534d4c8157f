// The reader of the solution file, for each kind of section as good files and a table of bad
// ones, derived from real runs' sections. Lines of the built-in run's: 1 banner, 3-8 piece list,
// 11-16 orientation counts, 18 and 22 the solution headers with their grids below, 27 summary, 28
// totals; a puzzle run's is the hand-made tests/pictures/corner-puzzle.txt.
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

// Pieces 3 'twist-right' and 5 'twist-left' are mirror images: traded in the grids of solution 1
// (lines 19 to 21), every count and connection still holds.
std::string withMirrorPairTraded(const std::string& text) {
  std::string traded = text;
  for (size_t at = traded.find("Solution 1\n") + 11; traded[at] != 'S'; ++at) {
    if (traded[at] == '3' || traded[at] == '5') traded[at] = traded[at] == '3' ? '5' : '3';
  }
  return traded;
}

// A text the reader must refuse, with the line and the message it must give.
struct BadText {
  const char* name;
  std::string text;
  int line;
  std::string message;
};

template <size_t N>
void expectEachRefused(const BadText (&cases)[N]) {
  for (const BadText& c : cases) {
    Section section;
    io::FileError error{};
    EXPECT_EQ(parseSolutionText(c.text, &section, &error), 0) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_EQ(error.message, c.message) << c.name;
  }
}

std::string withCrlf(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

TEST(SolutionFile, readsTheGoldenSection) {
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
TEST(SolutionFile, findsTheLastCompleteSection) {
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
      {"empty lines after the totals", golden + "\n\n", 1, 5},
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

TEST(SolutionFile, badInputNamesLineAndFault) {
  const std::string golden = goldenSection();
  const BadText kCases[] = {
      {"empty file", "", 1, "no complete section: the file is empty"},
      {"no banner", "hello\nworld\n", 1,
       "no complete section: no line starts with \"Korvandel Cube Solver\""},
      {"totals without banner", withoutLines(golden, 1, 1), 27,
       "no complete section: no \"Korvandel Cube Solver\" line before this closing line"},
      {"run stopped inside a grid", firstLines(golden, 20), 20,
       "section cut short: the section starting at line 1 has no closing line"},
      {"grid lines missing before the totals", withoutLines(golden, 23, 27), 23,
       "section cut short: expected grid line 1 of solution 2 before the closing line"},
      {"grid line too short", withLine(golden, 19, " 5 5 3    5 3 3    1 1 2"), 19,
       "grid line 1 of solution 1 has 24 characters, expected 26"},
      {"grid line too long", withLine(golden, 24, " 5 1 4    3 0 0    3 2 2   "), 24,
       "grid line 2 of solution 2 has 27 characters, expected 26"},
      {"digit outside the pieces", withChar(golden, 19, 2, '7'), 19,
       "grid line 1 of solution 1: column 2 holds '7', expected a piece number 0 to 5"},
      {"letter in a cell", withChar(golden, 25, 24, 'A'), 25,
       "grid line 3 of solution 2: column 24 holds 'A', expected a piece number 0 to 5"},
      {"mark in the wall column", withChar(golden, 20, 8, 'x'), 20,
       "grid line 2 of solution 1: column 8 holds 'x', expected a blank"},
      {"control character", withChar(golden, 21, 9, '\t'), 21,
       "grid line 3 of solution 1: column 9 holds '\\x09', expected a blank"},
      {"a piece with too many cells", withChar(golden, 19, 2, '3'), 18,
       "solution 1: piece 3 covers 5 cells, but the piece list gives it 4 cubes"},
      {"two pieces trade cells", withChar(withChar(golden, 19, 6, '4'), 21, 2, '3'), 18,
       "solution 1: the cells of piece 3 are not one connected shape"},
      {"the mirror pair traded", withMirrorPairTraded(golden), 18,
       "solution 1: the cells of piece 3 are not the shape of 'twist-right' in any rotation"},
      {"piece list line garbled", withLine(golden, 5, "Piece  2 has five cubes, labeled 'T-bump'"),
       5, "expected the piece list line of piece 2: \"Piece  2 has N cubes, labeled LABEL\""},
      {"a piece list count that is not the puzzle's",
       withLine(golden, 8, "Piece  5 has 5 cubes, labeled 'twist-left'"), 8,
       "piece 5 is listed with 5 cubes, but the puzzle's piece 5 has 4"},
      {"counts traded between two pieces",
       withLine(withLine(golden, 3, "Piece  0 has 4 cubes, labeled 'Z-twisted'"), 6,
                "Piece  3 has 5 cubes, labeled 'twist-right'"),
       3, "piece 0 is listed with 4 cubes, but the puzzle's piece 0 has 5"},
      {"orientation line garbled", withLine(golden, 13, "Piece  2 has 24 unique orientations"), 13,
       "expected the orientation count line of piece 2: \"Piece  2 has N unique rotational "
       "orientations\""},
      {"solutions numbered wrongly", withLine(golden, 22, "Solution 3"), 22,
       "expected the header \"Solution 2\""},
      {"summary disagrees with the grids",
       withLine(golden, 27,
                "All permutations exhausted, 3 unique solutions found, 46 duplicate rotations "
                "discarded"),
       27, "the summary counts 3 solutions, the section holds 2"},
      {"text after the totals", golden + "garbage\n", 29,
       "unexpected text after the last section's closing line"},
  };
  expectEachRefused(kCases);
}

// The copy (0-based index) in file cell (x, y, z) of assembly n, all from the file's numbering:
// x column, y row, z layer from 0, n from 1.
int copyAt(const Section& section, int n, int x, int y, int z) {
  return assemblyGrid(section, n - 1)[section.box.indexOf({x, z, y})];
}

TEST(PuzzleSection, readsTargetPiecesCopiesAndAssemblies) {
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

TEST(PuzzleSection, acceptsEveryFormOfTheSection) {
  const std::string corner = cornerPuzzleSection();
  const struct {
    const char* name;
    std::string text;
    int banner_line;
    int assemblies;
  } kCases[] = {
      {"after a built-in run's section", goldenSection() + corner, 29, 2},
      {"before an unfinished run", corner + firstLines(goldenSection(), 20), 1, 2},
      {"CRLF line ends", withCrlf(corner), 1, 2},
      {"a part run", withLine(corner, 4, "Part: 2 of 4\n"), 1, 2},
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
  ASSERT_EQ(parseSolutionText(withLine(corner, 4, "Part: 2 of 4\n"), &section, &error), 1);
  EXPECT_EQ(section.part, "2 of 4");
  ASSERT_EQ(parseSolutionText(withLine(corner, 1, "Korvandel Cube Solver - puzzle 'Bob's'"),
                              &section, &error),
            1);
  EXPECT_EQ(section.title, "Bob's");
}

TEST(PuzzleSection, badInputNamesLineAndFault) {
  const std::string corner = cornerPuzzleSection();
  const BadText kCases[] = {
      {"cut short", firstLines(corner, 17), 17,
       "section cut short: the section starting at line 1 has no closing line"},
      {"symmetry unknown", withLine(corner, 3, "Distinct under: nothing"), 3,
       "expected \"Distinct under: rotations\" or \"Distinct under: rotations and reflections\""},
      {"target line garbled", withLine(corner, 5, "Target: six cells"), 5,
       "expected \"Target: N cells in a X x Y x Z box\""},
      {"target count wrong", withLine(corner, 5, "Target: 7 cells in a 2 x 2 x 2 box"), 5,
       "the target line counts 7 cells, its drawing has 6"},
      {"a box too large", withLine(corner, 5, "Target: 6 cells in a 2 x 2 x 200 box"), 5,
       "each side of the box must be 1 to 128"},
      {"target glyph", withChar(corner, 7, 6, 'O'), 7,
       "row 2 of the target: the cell of column 2, layer 1 is neither \"  X\" nor \"  .\""},
      {"no blank between layers", withChar(corner, 6, 7, '|'), 6,
       "row 1 of the target: column 7 holds '|', expected the blank between two layers"},
      {"a line too long", withLine(corner, 16, "  1  1    3      5"), 16,
       "row 1 of assembly 1 has 18 characters, expected at most 14"},
      {"piece out of turn",
       withLine(corner, 12, "Piece 3 'unit': 1 cube, 3 copies numbered 2-4, 1 orientation"), 12,
       "expected \"Piece 2 'NAME': N cubes, N copies numbered K-L, N orientations\""},
      {"copies numbered with a gap",
       withLine(corner, 12, "Piece 2 'unit': 1 cube, 3 copies numbered 3-5, 1 orientation"), 12,
       "piece 2's copies must be numbered 2 on, one number per copy"},
      {"cube count not the drawing's",
       withLine(corner, 9, "Piece 1 'V': 4 cubes, 1 copy numbered 1, 12 orientations"), 9,
       "piece 1 is listed with 4 cubes, its drawing has 3"},
      {"assembly numbered wrongly", withLine(corner, 18, "Assembly 3"), 18,
       "expected the header \"Assembly 2\""},
      {"a copy number too large", withChar(corner, 17, 6, '7'), 17,
       "row 2 of assembly 1: the cell of column 2, layer 1 holds no copy number 1 to 4"},
      {"a number in the hole", withChar(corner, 16, 14, '4'), 16,
       "row 1 of assembly 1: the cell of column 2, layer 2 lies outside the target but is not "
       "blank"},
      {"a copy missing", withChar(corner, 17, 14, '2'), 15,
       "assembly 1: piece 2 covers 2 cells, but the piece list gives it 1 cubes"},
      {"closing count wrong",
       withLine(corner, 22, "Search complete: 3 distinct assemblies, 24 assemblies in all"), 22,
       "the closing line counts 3 distinct assemblies, the section holds 2"},
      {"a built-in closing line",
       withLine(corner, 22, "Total permutations = 1, tiles attempted = 1, tiles succeeded = 1"), 22,
       "expected \"Search complete: N distinct assemblies, N assemblies in all\""},
  };
  expectEachRefused(kCases);
}

// A puzzle whose assembly puts the V's cubes in a row: the counts and the connection hold, the
// shape does not.
TEST(PuzzleSection, aCopyMustBeItsPieceTurned) {
  const std::string text =
      "Korvandel Cube Solver - puzzle 'Row'\n\nDistinct under: rotations\n\n"
      "Target: 6 cells in a 3 x 2 x 1 box\n  X  X  X\n  X  X  X\n\n"
      "Piece 1 'V': 3 cubes, 1 copy numbered 1, 12 orientations\n  X  X\n  X  .\n"
      "Piece 2 'unit': 1 cube, 3 copies numbered 2-4, 1 orientation\n  X\n\n"
      "Assembly 1\n  1  1  1\n  2  3  4\n\n"
      "Search complete: 1 distinct assemblies, 1 assemblies in all\n";
  Section section;
  io::FileError error{};
  EXPECT_EQ(parseSolutionText(text, &section, &error), 0);
  EXPECT_EQ(error.line, 15);
  EXPECT_EQ(error.message,
            "assembly 1: the cells of piece 1 are not the shape of 'V' in any rotation");
}

}  // namespace

}  // namespace korvandel::pictures
