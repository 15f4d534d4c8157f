/*
 * Feeds puzzle texts to parsePuzzleText and compares the Puzzle or the FileError that comes back
 * with exact expected values. One group of tests reads well-formed texts and checks cells, line
 * numbers, copy ranges and limits. A table then runs faulty texts through one loop, with the line
 * and the full message each must give. The last tests go through readPuzzleFile for the size limit
 * and through formatFileError for the printed form. Messages are compared word for word, so
 * rewording one in the reader means changing it here too.
 */
#include "puzzle/puzzle_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace korvandel::puzzle {

namespace {

// Plain int lists can be compared with a braced list and print readably when a check fails. The
// order of the cells is kept, so a comparison also pins the order the reader delivers: x runs
// fastest, then y, then z.
std::vector<std::vector<int>> cellsOf(const std::vector<Cell>& cells) {
  std::vector<std::vector<int>> list;
  for (const Cell& c : cells) list.push_back({c.x, c.y, c.z});
  return list;
}

const char kCorner[] =
    "# A small example: three pieces fill a 2x2x2 box\n"
    "title Corner\n"
    "box 2 2 2\n"
    "\n"
    "piece V\n"
    "XX\n"
    "X.\n"
    "\n"
    "piece screw\n"
    "XX\n"
    "X.\n"
    "/\n"
    "..\n"
    "X.\n"
    "\n"
    "piece unit 1        # COUNT identical copies; 1 is the default\n"
    "X\n";

TEST(PuzzleFile, ReadsTheExampleWithItsLines) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText(kCorner, &puzzle, &error)) << error.message;
  EXPECT_EQ(puzzle.title, "Corner");
  EXPECT_EQ(puzzle.target.size(), 8u);
  // Packs the three sizes into one decimal number so that one check covers them; this is
  // unambiguous only while each size is below 10.
  EXPECT_EQ(puzzle.box.x * 100 + puzzle.box.y * 10 + puzzle.box.z, 222);
  EXPECT_EQ(puzzle.target_line, 3);
  // Must be an ASSERT: the checks below index pieces 1 and 2, which would be out of range if fewer
  // had been read.
  ASSERT_EQ(puzzle.pieces.size(), 3u);
  EXPECT_EQ(puzzle.pieces[1].name, "screw");
  EXPECT_EQ(puzzle.pieces[1].line, 9);
  // Column gives x, row gives y, and a slash starts the next z with y back at 0. The lone X in the
  // second row after the slash is therefore (0, 1, 1); the row of dots before it holds no cube but
  // still counts as y = 0.
  EXPECT_EQ(cellsOf(puzzle.pieces[1].cubes),
            (std::vector<std::vector<int>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}}));
  EXPECT_EQ(puzzle.pieces[2].copies, 1);
  EXPECT_EQ(puzzle::copyCount(puzzle), 3);
}

TEST(PuzzleFile, CrlfBlanksInsideDrawingsAndLowerCaseReadAlike) {
  std::string crlf;
  // Rewrites each line end as CRLF and leaves the other bytes alone, so a difference between the
  // two puzzles can only come from the carriage returns.
  for (const char c : std::string(kCorner))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  puzzle::Puzzle plain, windows;
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText(kCorner, &plain, &error));
  ASSERT_TRUE(puzzle::parsePuzzleText(crlf, &windows, &error)) << error.message;
  EXPECT_EQ(windows.title, plain.title);
  EXPECT_EQ(cellsOf(windows.pieces[1].cubes), cellsOf(plain.pieces[1].cubes));

  // Blanks in a drawing row are dropped, not read as empty cells: the three marks land at x = 0, 1
  // and 2 despite the uneven spacing. Were a blank a cell, the piece would fall apart and be
  // refused as not face-connected.
  puzzle::Puzzle spaced;
  ASSERT_TRUE(puzzle::parsePuzzleText("box 3 1 1\npiece I\n  x X  x  \n", &spaced, &error))
      << error.message;
  EXPECT_EQ(cellsOf(spaced.pieces[0].cubes),
            (std::vector<std::vector<int>>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
}

// What editors on Windows save: a byte-order mark first, CRLF line ends; the lines count as
// without.
TEST(PuzzleFile, AByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  std::string windows = mark;
  for (const char c : std::string(kCorner)) {
    windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  puzzle::Puzzle plain, marked;
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText(kCorner, &plain, &error));
  ASSERT_TRUE(puzzle::parsePuzzleText(windows, &marked, &error))
      << error.line << ": " << error.message;
  EXPECT_EQ(marked.title, plain.title);
  EXPECT_EQ(marked.target_line, plain.target_line);
  EXPECT_EQ(marked.pieces[1].line, plain.pieces[1].line);
  EXPECT_EQ(cellsOf(marked.pieces[1].cubes), cellsOf(plain.pieces[1].cubes));
  ASSERT_FALSE(puzzle::parsePuzzleText(mark + mark + "box 1 1 1\n", &marked, &error));
  EXPECT_EQ(error.line, 1) << "only one mark, at the start";
}

TEST(PuzzleFile, DrawnTargetAndPiecesMoveToTheirCorner) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  // The target's cells are drawn at (1, 1), (2, 1) and (1, 2); taking off the smallest x and y, 1
  // each, gives (0, 0), (1, 0) and (0, 1). Piece A moves the same way, but its two layers stay
  // apart in z, so it ends as a column of two cubes. The cubes, 2 + 1, again match the three
  // target cells.
  ASSERT_TRUE(puzzle::parsePuzzleText("target\n...\n.XX\n.X.\npiece A\n..\n.X\n/\n..\n.X\npiece B\nX\n",
                              &puzzle, &error))
      << error.message;
  EXPECT_EQ(cellsOf(puzzle.target),
            (std::vector<std::vector<int>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // For a drawn target the box is the extent of the cells after the move, 2 x 2 x 1, not the 3 x 3
  // grid of the drawing.
  EXPECT_EQ(puzzle.box.x * 100 + puzzle.box.y * 10 + puzzle.box.z, 221);
  EXPECT_EQ(cellsOf(puzzle.pieces[0].cubes), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 1}}));
  EXPECT_TRUE(puzzle.title.empty());
}

// `+` marks a target cell that may stay empty, kept with its cell when the drawing moves to its
// corner; MIN-MAX a range of copies, COUNT the range COUNT-COUNT.
TEST(PuzzleFile, ReadsCellsThatMayStayEmptyAndRangesOfCopies) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText(
      "target\n...\n.X+\n.+X\npiece A 0-2\nXX\npiece B 2\nX\npiece C 0-1\nXXXXX\n", &puzzle,
      &error))
      << error.message;
  EXPECT_EQ(cellsOf(puzzle.target),
            (std::vector<std::vector<int>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  // Runs parallel to target: entry i is the kind of cell i, so both lists must keep the same
  // order.
  EXPECT_EQ(puzzle.target_kind,
            (std::vector<int>{kMustFill, kMayStayEmpty, kMayStayEmpty, kMustFill}));
  EXPECT_EQ(cellsOfKind(puzzle, kMayStayEmpty), 2);
  ASSERT_EQ(puzzle.pieces.size(), 3u);
  EXPECT_EQ(puzzle.pieces[0].min_copies, 0);
  EXPECT_EQ(puzzle.pieces[0].copies, 2);
  EXPECT_EQ(puzzle.pieces[1].min_copies, 2);
  EXPECT_EQ(puzzle.pieces[1].copies, 2);
  // Counts the most copies of each piece, 2 + 2 + 1 = 5, not the fewest. Piece C has five cubes
  // and can never fit a target that takes 2 to 4, yet the text is accepted, because C may be used
  // zero times and the two copies of B alone reach the minimum of 2.
  EXPECT_EQ(puzzle::copyCount(puzzle), 5);
  EXPECT_TRUE(hasCopyRanges(puzzle));

  puzzle::Puzzle box;
  // A range whose ends are equal is a fixed count, so it must not be reported as a range. The
  // cells of a box are of the must-fill kind throughout.
  ASSERT_TRUE(puzzle::parsePuzzleText("box 2 1 1\npiece A 1-1\nXX\n", &box, &error));
  EXPECT_EQ(box.target_kind, (std::vector<int>{kMustFill, kMustFill}));
  EXPECT_FALSE(hasCopyRanges(box));
}

// The name has 23 ASCII letters and one two-byte letter, 25 bytes in all, so it passes only if the
// limit counts characters and not bytes. The copies fill the box exactly, 256 x 2 = 512 cubes,
// which keeps the cube total from being the reason for a refusal.
TEST(PuzzleFile, TheLimitsThemselvesAreAccepted) {
  // 512 cells in a 64 x 8 box, 256 copies of two cubes each; a name of 24 characters, UTF-8.
  std::string text = "title Caf\xC3\xA9 \xE2\x82\xAC\nbox 64 8 1\n"
                     "piece abcdefghijklmnopqrstuvw\xC3\xA9 256\nXX\n";
  puzzle::Puzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText(text, &puzzle, &error)) << error.message;
  EXPECT_EQ(puzzle.target.size(), 512u);
  EXPECT_EQ(puzzle::copyCount(puzzle), 256);
}

// Every fault the reader finds on its own, with the line it names (0: none).
struct BadText {
  const char* name;
  // A std::string and not a char pointer, because one case holds a NUL byte in the middle and
  // needs its length given explicitly.
  std::string text;
  int line;
  const char* message;
};

const BadText kBadTexts[] = {
    {"unknown keyword", "box 1 1 1\nbrick A\nX\n", 2,
     "unknown keyword 'brick' (expected title, box, target or piece)"},
    {"box with two sizes", "box 3 3\npiece A\nX\n", 1, "box needs three sizes: box X Y Z"},
    {"box size zero", "box 0 3 3\n", 1,
     "box size '0' is not a whole number from 1 to 64 (the limit)"},
    {"box size beyond the limit", "box 65 1 1\n", 1,
     "box size '65' is not a whole number from 1 to 64 (the limit)"},
    {"box size not a number", "box 3 three 3\n", 1,
     "box size 'three' is not a whole number from 1 to 64 (the limit)"},
    {"negative count", "box 1 1 1\npiece A -1\nX\n", 2,
     "copy count '-1' is not a whole number from 1 to 256 (the limit)"},
    {"count far too large", "box 1 1 1\npiece A 99999999999\nX\n", 2,
     "copy count '99999999999' is not a whole number from 1 to 256 (the limit)"},
    {"count zero", "box 1 1 1\npiece A 0\nX\n", 2,
     "copy count '0' is not a whole number from 1 to 256 (the limit)"},
    {"copies beyond the limit in all", "box 16 16 2\npiece A 200\nXX\npiece B 100\nX\n", 4,
     "more than 256 piece copies in all (the limit)"},
    {"second box", "box 1 1 1\nbox 1 1 1\n", 2, "a second box or target (the first is on line 1)"},
    {"target after a box", "box 1 1 1\ntarget\nX\n", 2,
     "a second box or target (the first is on line 1)"},
    {"box after a target", "target\nX\nbox 1 1 1\n", 3,
     "a second box or target (the first is on line 1)"},
    {"second title", "title A\nbox 1 1 1\ntitle B\n", 3, "a second title (the first is on line 1)"},
    {"empty title", "title   # none\n", 1, "title needs a text"},
    {"no target", "piece A\nX\n", 0, "no box or target"},
    {"no piece", "box 1 1 1\n", 0, "no piece"},
    {"empty piece drawing", "box 1 1 1\npiece A\n..\npiece B\nX\n", 2,
     "piece 'A' has an empty drawing"},
    {"piece without drawing at the end", "box 1 1 1\npiece A\n", 2,
     "piece 'A' has an empty drawing"},
    {"piece with an empty line for a drawing", "box 1 1 1\npiece A\n\npiece B\nX\n", 2,
     "piece 'A' has an empty drawing"},
    {"empty target drawing", "target\n...\npiece A\nX\n", 1, "the target drawing is empty"},
    {"bad drawing character", "box 2 1 1\npiece A\nXO\n", 3,
     "'O' in a drawing (only X, x, . and / belong there)"},
    {"control character in a drawing", "box 2 1 1\npiece A\nX\x01X\n", 3,
     "byte 0x01 in a drawing (only X, x, . and / belong there)"},
    {"slash inside a row", "box 2 1 1\npiece A\nX/X\n", 3,
     "'/' must stand alone on its line to end a layer"},
    {"drawing before any keyword", "XX\nbox 2 1 1\n", 1,
     "a drawing line outside a piece or target drawing"},
    {"row wider than the limit", "box 1 1 1\npiece A\n" + std::string(65, 'X') + "\n", 3,
     "a drawing row has more than 64 cells (the limit)"},
    {"duplicate name", "box 2 1 1\npiece A\nX\npiece A\nX\n", 4,
     "piece name 'A' is used twice (first on line 2)"},
    {"name too long", "box 1 1 1\npiece abcdefghijklmnopqrstuvwxy\nX\n", 2,
     "piece name 'abcdefghijklmnopqrstuvwxy' is longer than 24 characters"},
    {"piece without name", "box 1 1 1\npiece\nX\n", 2,
     "piece needs a name: piece NAME [COUNT | MIN-MAX]"},
    {"piece with too much", "box 1 1 1\npiece A 1 2\nX\n", 2,
     "piece takes a name and at most a copy count"},
    {"piece not face-connected", "box 2 2 1\npiece A\nX.\n.X\n", 2,
     "piece 'A' is not face-connected"},
    {"layers apart", "box 2 1 1\npiece A\nX\n/\n/\nX\n", 2, "piece 'A' is not face-connected"},
    {"a gap in a row", "box 3 1 1\npiece A\nX.X\npiece B\nX\n", 2,
     "piece 'A' is not face-connected"},
    {"cube counts differ", "box 3 3 3\npiece A 13\nXX\n", 0,
     "the pieces have 26 cubes, the target 27"},
    {"target beyond the cell limit", "box 64 9 1\npiece A\nX\n", 1,
     "the target has 576 cells, more than the limit of 512"},
    {"NUL byte", std::string("box 1 1 1\npiece A\nX\0\n", 21), 3, "a NUL byte: not a text file"},
    {"a byte-order mark after the start", "box 1 1 1\n\xEF\xBB\xBFpiece A\nX\n", 2,
     "a drawing line outside a piece or target drawing"},
    // Text that is not UTF-8, and control characters, quoted as \xNN, \r and the like.
    {"title not UTF-8", "title caf\xE9\nbox 1 1 1\npiece a\nX\n", 1,
     "the title 'caf\\xe9' is not well-formed UTF-8"},
    {"title with a control character", "title a\x1b]0;b\x07\nbox 1 1 1\n", 1,
     "the title 'a\\x1b]0;b\\x07' holds a control character"},
    {"name not UTF-8", "box 1 1 1\npiece \xC3(\nX\n", 2,
     "piece name '\\xc3(' is not well-formed UTF-8"},
    {"name with a control character", "box 1 1 1\npiece a\rb\nX\n", 2,
     "piece name 'a\\rb' holds a control character"},
    {"name with a C1 control character", "box 1 1 1\npiece a\xC2\x85\nX\n", 2,
     "piece name 'a\\xc2\\x85' holds a control character"},
    {"keyword with control characters", "box 1 1 1\npiece a\nX\nt\x1b]0;owned\x07\r\n", 4,
     "unknown keyword 't\\x1b]0;owned\\x07' (expected title, box, target or piece)"},
    {"box size with an escape", "box 1 1 \x1b[2J\n", 1,
     "box size '\\x1b[2J' is not a whole number from 1 to 64 (the limit)"},
    // Cells that may stay empty and ranges of copies.
    {"a + in a piece", "target\nX+\npiece A\nX+\n", 4,
     "'+' in a piece drawing (a cell that may stay empty belongs to the target)"},
    {"a range upside down", "box 1 1 1\npiece A 3-1\nX\n", 2,
     "copy range '3-1' has its fewest above its most"},
    {"a range of no copy", "box 1 1 1\npiece A 0-0\nX\n", 2,
     "copy range '0-0' is not MIN-MAX with whole numbers 0 <= MIN <= MAX, MAX from 1 to 256 (the "
     "limit)"},
    {"a range over the copy limit", "box 1 1 1\npiece A 0-257\nX\n", 2,
     "copy range '0-257' is not MIN-MAX with whole numbers 0 <= MIN <= MAX, MAX from 1 to 256 (the "
     "limit)"},
    {"the most copies count in the limit", "box 1 1 1\npiece A 0-200\nX\npiece B 1-57\nX\n", 4,
     "more than 256 piece copies in all (the limit)"},
    {"a range without its most", "box 1 1 1\npiece A 1-\nX\n", 2,
     "copy range '1-' is not MIN-MAX with whole numbers 0 <= MIN <= MAX, MAX from 1 to 256 (the "
     "limit)"},
    {"too many cubes for the open cells", "target\nXX++\npiece A\nXXXXX\n", 0,
     "the pieces have 5 cubes, but the target takes 2 to 4 (2 cells to fill, 2 that may stay "
     "empty)"},
    {"too few cubes for the cells to fill", "target\nXXX+\npiece A\nX\n", 0,
     "the pieces have 1 cubes, but the target takes 3 to 4 (3 cells to fill, 1 that may stay "
     "empty)"},
    {"no choice of copies fits", "box 5 1 1\npiece A 0-2\nXX\npiece B 1-3\nXXXX\n", 0,
     "no choice of copies within the pieces' ranges has the 5 cubes that the target takes"},
    {"no choice fits the open cells", "target\nX++\npiece A 1-3\nXXXX\n", 0,
     "no choice of copies within the pieces' ranges has the 1 to 3 (1 cells to fill, 2 that may "
     "stay empty) cubes that the target takes"},
    {"copy count with a carriage return", "box 1 1 1\npiece a 2\r3\nX\n", 2,
     "copy count '2\\r3' is not a whole number from 1 to 256 (the limit)"},
};

TEST(PuzzleFile, RefusesEachFaultWithItsLine) {
  for (const BadText& c : kBadTexts) {
    puzzle::Puzzle puzzle;
    // No case expects line -1, so a reader that fails without filling in the error is caught, even
    // where the expected line is 0.
    io::FileError error{-1, ""};
    EXPECT_FALSE(puzzle::parsePuzzleText(c.text, &puzzle, &error)) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_EQ(error.message, c.message) << c.name;
  }
}

// The size limit is the file's, checked before the text is parsed: a file of exactly the limit is
// read, one byte more is refused on no line.
TEST(PuzzleFile, AFileBeyondTheSizeLimitIsRefused) {
  const test_support::ScratchDir dir;
  const std::string puzzle = "box 1 1 1\npiece A\nX\n";
  // Pads with empty lines, which add bytes but no content, so size is the only thing that can
  // decide between the two cases. The subtraction is unsigned and needs the limit to be at least
  // the 20 bytes of the puzzle.
  const std::string at_limit = puzzle + std::string(kMaxPuzzleFileBytes - puzzle.size(), '\n');
  const struct {
    std::string text;
    bool read;
  } cases[] = {{at_limit, true}, {at_limit + "\n", false}};
  for (const auto& c : cases) {
    const std::string path = (dir.path() / "p.txt").string();
    test_support::writeFile(path, c.text);
    puzzle::Puzzle read;
    io::FileError error{-1, ""};
    // Prints the size instead of the text, which would flood the output with a whole file of line
    // ends.
    EXPECT_EQ(puzzle::readPuzzleFile(path, &read, &error), c.read) << c.text.size() << " bytes";
    if (!c.read) {
      EXPECT_EQ(error.line, 0);
      EXPECT_EQ(error.message, "is larger than 1 MiB (the limit)");
    }
  }
}

TEST(PuzzleFile, ErrorsNameTheFileAndLine) {
  EXPECT_EQ(io::formatFileError("p.txt", {4, "no piece"}), "p.txt:4: no piece");
  EXPECT_EQ(io::formatFileError("p.txt", {0, "no piece"}), "p.txt: no piece");
}

}  // namespace

}  // namespace korvandel::puzzle
