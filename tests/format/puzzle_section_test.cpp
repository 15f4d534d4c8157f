// The puzzle section's writer and reader: sections of real searches read back as the values they
// were written from, and a table of damaged sections, each refused at its line with its message.
#include <gtest/gtest.h>

#include <functional>

#include "format/puzzle_section_reader.h"
#include "format/puzzle_section_writer.h"
#include "tests/format/section_fixtures.h"
#include "tests/test_support.h"

namespace korvandel::format {

namespace {

using test_support::linesOf;

// Reads a section that must be good, numbering its lines from 1. A refusal fails the test with the
// reader's line and message but does not end it, so the caller goes on with whatever the reader
// left in the section.
PuzzleSection read(const std::string& text) {
  PuzzleSection section;
  // Line -1 is no line of a text, so a refusal that sets no error shows up as such in the failure
  // message.
  io::FileError error{-1, ""};
  EXPECT_TRUE(readPuzzleSection(text, 1, &section, &error)) << error.line << ": " << error.message;
  return section;
}

// Compares what a section says of its puzzle. The line numbers kept in the puzzle are left out,
// since they depend on the text it was read from; the round-trip test checks those against the
// text itself.
void expectSamePuzzle(const puzzle::Puzzle& read, const puzzle::Puzzle& written) {
  EXPECT_EQ(read.box, written.box);
  EXPECT_EQ(read.target, written.target);
  // The loop indexes both lists, so unequal lengths must end the helper here. This returns from
  // the helper alone: the calling test is marked failed and continues.
  ASSERT_EQ(read.pieces.size(), written.pieces.size());
  for (size_t p = 0; p < read.pieces.size(); ++p) {
    EXPECT_EQ(read.pieces[p].name, written.pieces[p].name);
    EXPECT_EQ(read.pieces[p].cubes, written.pieces[p].cubes);
    EXPECT_EQ(read.pieces[p].copies, written.pieces[p].copies);
  }
}

TEST(PuzzleSection, ReadsBackTheValueItWasWrittenFrom) {
  struct Case {
    const char* file;
    bool mirror;
    RunPart part;
    bool complete;
  };
  // An empty part stands for the whole search, with a parts count of 0. {2, 3} is part 2 of 3,
  // which brings the part and cut lines into the text.
  for (const Case& c :
       {Case{"frame.txt", true, {}, true}, Case{"soma.txt", true, {2, 3}, true},
        Case{"turn-over.txt", false, {1, 1}, false}, Case{"blocks-and-units.txt", false, {}, true},
        Case{"no-solution.txt", false, {}, true}}) {
    SCOPED_TRACE(c.file);
    PuzzleSection written = searchedSection(c.file, c.mirror, c.part, c.complete);
    // The banner puts the title between single quotes, so a title with quotes of its own shows
    // that the reader ends it at the quote closing the line and not at the first one it meets.
    written.title = "A 'quoted' title";
    const std::string text = writtenText(written);
    const PuzzleSection r = read(text);
    EXPECT_EQ(r.title, written.title);
    EXPECT_EQ(r.mirror, c.mirror);
    EXPECT_EQ(r.part, c.part);
    EXPECT_EQ(r.cut, written.cut);
    EXPECT_EQ(r.complete, c.complete);
    EXPECT_EQ(r.assemblies, written.assemblies);
    EXPECT_EQ(r.grids, written.grids);
    expectSamePuzzle(r.puzzle, written.puzzle);
    // Writing the read value again also covers whatever the comparisons above do not name: a field
    // lost in reading that shows in the text would change the bytes.
    EXPECT_EQ(writtenText(r), text) << "written again, the same bytes";

    const std::vector<std::string> lines = linesOf(text);
    // Section lines count from 1, the vector from 0. A line number of 0, meaning no such line,
    // wraps to a huge index, and at() throws instead of reading out of bounds.
    auto lineOf = [&lines](int number) { return lines.at(static_cast<size_t>(number) - 1); };
    EXPECT_EQ(r.lines.banner, 1);
    EXPECT_EQ(lineOf(r.lines.convention).rfind("Distinct under: ", 0), 0u);
    EXPECT_EQ(r.lines.part, c.part.parts == 0 ? 0 : 4);
    EXPECT_EQ(r.lines.cut, c.part.parts == 0 ? 0 : 5);
    EXPECT_EQ(lineOf(r.puzzle.target_line).rfind("Target: ", 0), 0u);
    for (const puzzle::PuzzlePiece& piece : r.puzzle.pieces) {
      EXPECT_EQ(lineOf(piece.line).rfind("Piece ", 0), 0u);
    }
    // One line number is kept per grid, that of its "Assembly N" heading, counted from 1 while the
    // grids are indexed from 0.
    ASSERT_EQ(r.lines.grids.size(), r.grids.size());
    for (size_t g = 0; g < r.grids.size(); ++g) {
      EXPECT_EQ(lineOf(r.lines.grids[g]), std::string("Assembly ") + std::to_string(g + 1));
    }
    // None of these cases writes a note after the totals, so the totals line is also the text's
    // last.
    EXPECT_EQ(r.lines.totals, static_cast<int>(lines.size()));
  }
}

// A grid's cells are as wide as the largest copy number and a blank: three characters up to 99
// copies, four from 100; from 256 copies on a grid holds two bytes a cell. Each section is read
// back as the value it was written from.
TEST(PuzzleSection, GridsOfManyCopiesAreWrittenWiderAndReadBack) {
  struct Case {
    const char* text;
    const char* first_row;  // the first grid's first cell and the blank after it
  };
  // The copies lie at the borders: 1 + 98 = 99 fill 2 + 98 = 100 cells, 1 + 99 = 100 fill 3 + 99 =
  // 102, and 1 + 255 = 256 fill 3 + 255 = 258. The widths expected are 3, 4 and 4 characters, and
  // the last case also needs the two-byte cells.
  for (const Case& c : {Case{"box 1 2 50\npiece domino\nXX\npiece unit 98\nX\n", "  1 "},
                        Case{"box 1 2 51\npiece bar\nX\nX\nX\npiece unit 99\nX\n", "   1 "},
                        Case{"box 2 3 43\npiece bar\nXXX\npiece unit 255\nX\n", "   1 "}}) {
    SCOPED_TRACE(c.text);
    const PuzzleSection written = searchedSectionOf(c.text, false);
    ASSERT_FALSE(written.grids.empty());
    const std::string text = writtenText(written);
    const size_t grid = text.find("Assembly 1");
    // Without this check a missing heading would go on from npos: the search for a line end would
    // give npos again, adding 1 would wrap to 0, and the banner would be compared as if it were a
    // grid row.
    ASSERT_NE(grid, std::string::npos);
    const size_t row = text.find('\n', grid) + 1;  // after the line end, "\n" or "\r\n"
    EXPECT_EQ(text.substr(row, std::string(c.first_row).size()), c.first_row);
    const PuzzleSection r = read(text);
    EXPECT_EQ(r.grids, written.grids);
    EXPECT_EQ(r.assemblies, written.assemblies);
    EXPECT_EQ(writtenText(r), text) << "written again, the same bytes";
  }
}

// The notes after the totals line: why a search stopped, and which distinct assemblies are not
// shown. Each closing is written, read back as the value it was written from, and written again.
TEST(PuzzleSection, ReadsBackTheNotesAfterItsTotals) {
  struct Case {
    const char* name;
    std::function<void(PuzzleSection&)> make;  // from the whole search's section, 2 grids
    std::vector<std::string> closing;          // the lines from the totals on
  };
  // The distinct count in the totals is the grids shown plus those unshown. With the 2 grids
  // cleared, unshown must become 2, or the totals would no longer say 2 distinct assemblies.
  const auto countedOnly = [](PuzzleSection& s) {
    s.grids.clear();
    s.unshown = 2;
    s.counted_only = true;
  };
  // Returns an edit rather than making one, so that it can stand in the table by itself or be
  // called inside a longer edit as stopped(...)(s). The reason is captured by value because the
  // returned function outlives this call.
  const auto stopped = [](SearchStop stop) {
    return [stop](PuzzleSection& s) {
      s.complete = false;
      s.stop = stop;
    };
  };
  const Case cases[] = {
      {"counted only",
       countedOnly,
       {"Search complete: 2 distinct assemblies, 48 assemblies in all",
        "Assemblies shown: none (--count-only)"}},
      {"counted only, a part",
       [&](PuzzleSection& s) {
         countedOnly(s);
         // This search is complete, yet its note still calls the distinct count a lower bound,
         // because the section is one part of three. A part needs its cut line as well, hence the
         // next assignment.
         s.part = {2, 3};
         // The digest's highest hexadecimal digit is 0, so it reads back only if the writer pads
         // it to the 16 digits the reader insists on.
         s.cut = {6, 0x0123456789abcdef, "korvandel-cube 1.0"};
       },
       {"Search complete: 2 distinct assemblies, 48 assemblies in all",
        "Assemblies shown: none (--count-only); the distinct count is a lower bound"}},
      {"counted only, interrupted",
       [&](PuzzleSection& s) {
         countedOnly(s);
         stopped(SearchStop::kSignal)(s);
       },
       {"Search interrupted: 2 distinct assemblies, 48 assemblies in all",
        "Assemblies shown: none (--count-only); the distinct count is a lower bound"}},
      {"counted only, out of memory",
       [&](PuzzleSection& s) {
         countedOnly(s);
         stopped(SearchStop::kOutOfMemory)(s);
       },
       {"Search stopped: 2 distinct assemblies, 48 assemblies in all", "Stopped: out of memory",
        "Assemblies shown: none (--count-only); the distinct count is a lower bound"}},
      {"at the memory bound",
       [&](PuzzleSection& s) {
         stopped(SearchStop::kMemoryBound)(s);
         // 1536 << 10 is 1572864 bytes, a whole number of K, and is written 1536K.
         s.memory_bound = 1536 << 10;
       },
       {"Search stopped: 2 distinct assemblies, 48 assemblies in all",
        "Stopped: the distinct assemblies kept would pass --max-memory 1536K"}},
      {"at a memory bound in bytes",
       [&](PuzzleSection& s) {
         stopped(SearchStop::kMemoryBound)(s);
         // 100000 is no multiple of 1024 (97 x 1024 = 99328), so it is written in plain bytes.
         // Rounding to K would lose the value on reading.
         s.memory_bound = 100000;
       },
       {"Search stopped: 2 distinct assemblies, 48 assemblies in all",
        "Stopped: the distinct assemblies kept would pass --max-memory 100000"}},
      {"out of memory",
       stopped(SearchStop::kOutOfMemory),
       {"Search stopped: 2 distinct assemblies, 48 assemblies in all", "Stopped: out of memory"}},
      {"at --max",
       [&](PuzzleSection& s) {
         stopped(SearchStop::kMaxDistinct)(s);
         // Must equal the distinct count of the totals, here 2: the reader refuses a stop at --max
         // N that found another number.
         s.max_distinct = 2;
       },
       {"Search stopped: 2 distinct assemblies, 48 assemblies in all",
        "Stopped: the distinct assemblies found reached --max 2"}},
      {"the first grids only, after a signal",
       [&](PuzzleSection& s) {
         stopped(SearchStop::kSignal)(s);
         // One grid shown and one unshown still make the 2 distinct assemblies of the totals. This
         // note goes with a stop by a signal; the reader refuses it after a complete search.
         s.grids.pop_back();
         s.unshown = 1;
       },
       {"Search interrupted: 2 distinct assemblies, 48 assemblies in all",
        "Assemblies shown: the first 1 (no time was left after the stop for the rest)"}},
  };
  // The search runs once; each case edits its own copy. The closings in the table are written for
  // exactly 2 distinct assemblies and 48 in all, so another puzzle would need new expected lines.
  const PuzzleSection whole = searchedSection("korvandel.txt", false);
  ASSERT_EQ(whole.grids.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleSection written = whole;
    c.make(written);
    const std::string text = writtenText(written);
    const std::vector<std::string> lines = linesOf(text);
    // Keeps the iterator arithmetic below inside the vector when the text is shorter than its
    // expected closing.
    ASSERT_GE(lines.size(), c.closing.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(c.closing.size()), lines.end()),
        c.closing);
    const PuzzleSection r = read(text);
    EXPECT_EQ(r.grids, written.grids);
    EXPECT_EQ(r.unshown, written.unshown);
    EXPECT_EQ(r.counted_only, written.counted_only);
    EXPECT_EQ(r.complete, written.complete);
    EXPECT_EQ(r.stop, written.stop);
    EXPECT_EQ(r.memory_bound, written.memory_bound);
    EXPECT_EQ(r.lines.last, static_cast<int>(lines.size()));
    EXPECT_EQ(r.lines.totals, static_cast<int>(lines.size() - c.closing.size()) + 1);
    EXPECT_EQ(writtenText(r), text) << "written again, the same bytes";
  }
}

// A GridWriter's blocks joined are the grids as gridText draws them, each after its "Assembly N".
TEST(PuzzleSection, WritesManyGridsInBlocksAsGridTextDrawsThem) {
  const PuzzleSection section = searchedSection("pentomino-6x10.txt", false);
  std::string grids;
  // Builds the expected text one grid at a time from the functions that draw a single grid, so it
  // does not depend on how the writer divides its output into blocks.
  for (size_t g = 0; g < section.grids.size(); ++g) {
    grids += assemblyLine(g + 1) + "\n" + gridText(section.puzzle, section.grids[g]);
  }
  // The comparison says something about the seams between blocks only if the grids are long
  // enough; 4 << 16 is 262144 characters. A puzzle with fewer solutions would pass without testing
  // them.
  ASSERT_GT(grids.size(), size_t{4} << 16) << "several blocks";
  // The lone line end after the grids is the empty line between the last grid and the totals.
  std::string expected =
      headText(section) + grids + "\n" + closingText(section, section.grids.size());
  // The expected text has plain "\n" ends; textModeBytes gives it the ends that writing in text
  // mode gives, so the bytes can be compared.
  EXPECT_EQ(writtenText(section), test_support::textModeBytes(expected));
}

TEST(PuzzleSection, ReadsLineNumbersFromWhereTheSectionStarts) {
  const std::string text = writtenText(searchedSection("frame.txt", false));
  PuzzleSection section;
  io::FileError error;
  ASSERT_TRUE(readPuzzleSection(text, 101, &section, &error)) << error.message;
  EXPECT_EQ(section.lines.banner, 101);
  EXPECT_EQ(section.puzzle.target_line, 105);
}

// A grid row that lost its closing blanks (to an editor that trims them) still reads.
TEST(PuzzleSection, AcceptsGridRowsWithoutTheirClosingBlanks) {
  // The V's 3 cubes and the 3 units fill the 6 cells: four in the first layer, two on a diagonal
  // in the second. That diagonal makes the first row of the grid end in a cell the target lacks,
  // drawn as three blanks.
  const PuzzleSection written =
      searchedSectionOf("target\nXX\nXX\n/\nX.\n.X\npiece V\nXX\nX.\npiece unit 3\nX\n", false);
  ASSERT_EQ(gridText(written.puzzle, written.grids[0]), "  1  1    3   \n  1  2       4\n");
  std::vector<std::string> lines = linesOf(writtenText(written));
  // Cuts "  1  1    3   " to "  1  1    3". A line is never cut below three characters, the width
  // of one cell here.
  for (std::string& line : lines) {
    while (line.size() > 3 && line.back() == ' ') line.pop_back();
  }
  EXPECT_EQ(read(joined(lines)).grids, written.grids);
}

// A target with holes: the blank cells of a grid must stay blank.
TEST(PuzzleSection, RefusesANumberWhereTheTargetHasNoCell) {
  const PuzzleSection written =
      searchedSectionOf("target\nXX\nXX\n/\nX.\n.X\npiece V\nXX\nX.\npiece unit 3\nX\n", false);
  std::vector<std::string> lines = linesOf(writtenText(written));
  ASSERT_EQ(lines[15], "  1  1    3   ");
  // Puts copy 4 at cell (1, 0, 1), a hole of the target. The row keeps its length and 4 is a valid
  // copy number, so neither of those gives the fault away.
  lines[15] = "  1  1    3  4";
  PuzzleSection section;
  io::FileError error;
  ASSERT_FALSE(readPuzzleSection(joined(lines), 1, &section, &error));
  EXPECT_EQ(error.line, 16);
  EXPECT_EQ(error.message, "assembly 1: expected '  1  1    3   '");
}

// The V's three cubes in a row: the counts and the connection hold, the shape does not.
TEST(PuzzleSection, RefusesACopyThatIsNotItsPieceTurned) {
  // Written by hand, since a search would not place a V in a straight line. Copy 1 has its 3
  // cubes, they are connected and the grid is full, so comparing the shape with the piece's turned
  // forms is what is left to refuse it.
  const std::string text =
      "Korvandel Cube Solver - puzzle 'Row'\n\nDistinct under: rotations\n\n"
      "Target: 6 cells in a 3 x 2 x 1 box\n  X  X  X\n  X  X  X\n\n"
      "Piece 1 'V': 3 cubes, 1 copy numbered 1, 12 orientations\n  X  X\n  X  .\n"
      "Piece 2 'unit': 1 cube, 3 copies numbered 2-4, 1 orientation\n  X\n\n"
      "Assembly 1\n  1  1  1\n  2  3  4\n\n"
      "Search complete: 1 distinct assemblies, 1 assemblies in all\n";
  PuzzleSection section;
  io::FileError error;
  ASSERT_FALSE(readPuzzleSection(text, 1, &section, &error));
  EXPECT_EQ(error.line, 15);
  EXPECT_EQ(error.message, "assembly 1: the cells of copy 1 are not piece 'V' turned");
}

// Cells that may stay empty and ranges of copies: the target drawn with "  +", a range on its
// piece's line, an empty cell as "  ." in a grid; read back as written.
TEST(PuzzleSection, CellsLeftEmptyAndRangesOfCopiesAreWrittenAndReadBack) {
  // The L lies in the 2 x 2 square in 4 ways. Leaving out the "+" cell it gives two assemblies,
  // with that cell empty or holding a unit; leaving out another cell needs a unit there, which
  // gives three more, 5 in all. A half turn about the diagonal through "+" makes two of those
  // three the same, so 4 are distinct. The bar does not fit and is never used.
  const char* puzzle =
      "title Open\ntarget\nX+\nXX\npiece L\nXX\nX.\npiece unit 0-2\nX\npiece bar 0-1\nXXX\n";
  const PuzzleSection written = searchedSectionOf(puzzle, false);
  const std::string text = writtenText(written);
  // Copy numbers are set aside for the most copies a range allows: the units take 2-3 though no
  // assembly uses both, so the bar's is 4 whether or not they are placed.
  EXPECT_EQ(text,
            test_support::textModeBytes(
                "Korvandel Cube Solver - puzzle 'Open'\n\nDistinct under: rotations\n\n"
                "Target: 4 cells in a 2 x 2 x 1 box, 1 of them may stay empty\n  X  +\n  X  X\n\n"
                "Piece 1 'L': 3 cubes, 1 copy numbered 1, 12 orientations\n  X  X\n  X  .\n"
                "Piece 2 'unit': 1 cube, 0-2 copies numbered 2-3, 1 orientation\n  X\n"
                "Piece 3 'bar': 3 cubes, 0-1 copies numbered 4, 3 orientations\n  X  X  X\n\n"
                "Assembly 1\n  1  .\n  1  1\nAssembly 2\n  1  1\n  1  2\n"
                "Assembly 3\n  1  1\n  2  1\nAssembly 4\n  1  2\n  1  1\n\n"
                "Search complete: 4 distinct assemblies, 5 assemblies in all\n"));
  const PuzzleSection r = read(text);
  EXPECT_EQ(r.grids, written.grids);
  // The grids do not tell which cells may stay empty, so the target's cell kinds are compared on
  // their own.
  EXPECT_EQ(r.puzzle.target_kind, written.puzzle.target_kind);
  ASSERT_EQ(r.puzzle.pieces.size(), 3u);
  EXPECT_EQ(r.puzzle.pieces[1].min_copies, 0);
  // For a range, copies holds its upper end and min_copies its lower one.
  EXPECT_EQ(r.puzzle.pieces[1].copies, 2);
  EXPECT_EQ(writtenText(r), text) << "written again, the same bytes";
}

// Each grid edited on its own: where a copy number belongs, and which copies a range lets be used.
TEST(PuzzleSection, RefusesGridsThatLeaveTheWrongCellsOrCopiesOut) {
  const std::string head =
      "Korvandel Cube Solver - puzzle 'Open'\n\nDistinct under: rotations\n\n"
      "Target: 4 cells in a 2 x 2 x 1 box, 1 of them may stay empty\n  X  +\n  X  X\n\n"
      "Piece 1 'L': 3 cubes, 1 copy numbered 1, 12 orientations\n  X  X\n  X  .\n"
      "Piece 2 'unit': 1 cube, 0-2 copies numbered 2-3, 1 orientation\n  X\n"
      "Piece 3 'one': 1 cube, 1-2 copies numbered 4-5, 1 orientation\n  X\n\nAssembly 1\n";
  // In the first case a required cell is empty, reported at its row. The others are faults of the
  // copies used, reported at the heading. A range's copies must be used from its lowest number up,
  // so that equal copies cannot be numbered in two ways. The second grid also lacks piece 'one',
  // but the fault of piece 'unit', which comes earlier, is the one reported.
  const struct {
    const char* grid;
    int line;
    const char* message;
  } cases[] = {
      {"  1  4\n  1  .\n", 19, "assembly 1: no copy number 1 to 5 where target cell (1, 1, 0) is"},
      {"  1  3\n  1  1\n", 17,
       "assembly 1: copy 3 is used, but copy 2 of piece 'unit' before it is not"},
      {"  1  .\n  1  1\n", 17,
       "assembly 1: piece 'one' has 0 copies in it, fewer than its fewest 1"},
      {"  1  5\n  1  1\n", 17,
       "assembly 1: copy 5 is used, but copy 4 of piece 'one' before it is not"},
  };
  for (const auto& c : cases) {
    PuzzleSection section;
    io::FileError error;
    const std::string text =
        head + c.grid + "\nSearch complete: 1 distinct assemblies, 1 assemblies in all\n";
    // A grid wrongly accepted is recorded and the remaining cases still run; the grid is printed
    // to tell which it was.
    EXPECT_FALSE(readPuzzleSection(text, 1, &section, &error)) << c.grid;
    EXPECT_EQ(error.line, c.line) << c.grid;
    EXPECT_EQ(error.message, c.message) << c.grid;
  }
}

// A damaged section: the edit made to a good one, and the line and message it is refused with.
struct Damage {
  const char* name;
  std::function<void(std::vector<std::string>&)> edit;  // lines indexed from 0
  int line;
  const char* message;
};

// Expected where a cut line does not have the right form. A line that can be read but is not
// spelled as the writer spells it, such as "06 work units", is refused with the exact line
// expected.
constexpr const char* kCutFault =
    "expected 'Cut: U work units, digest H, korvandel-cube VERSION' with H of 16 hexadecimal "
    "digits";

// Lines of the fixture, part 1 of 1 of the built-in pieces as a puzzle: 1 banner, 3 convention,
// 4 part, 5 cut, 7 target and 8-10 its drawing, 12 15 18 21 24 26 the pieces, 30 and 34 the
// assemblies, 39 the totals.
const Damage kDamages[] = {
    {"a title without its closing quote", [](auto& l) { l[0].pop_back(); }, 1,
     "the banner's title does not end with a quote"},
    {"a title that is not UTF-8",
     [](auto& l) { l[0] = "Korvandel Cube Solver - puzzle 'caf\xE9'"; }, 1,
     "the title 'caf\\xe9' is not well-formed UTF-8"},
    {"a title with control characters",
     [](auto& l) { l[0] = "Korvandel Cube Solver - puzzle 't\x1b]0;owned\x07'"; }, 1,
     "the title 't\\x1b]0;owned\\x07' holds a control character"},
    {"an empty line missing", [](auto& l) { l.erase(l.begin() + 1); }, 2,
     "an empty line belongs here"},
    {"an unknown convention", [](auto& l) { l[2] = "Distinct under: anything"; }, 3,
     "expected 'Distinct under: rotations' or 'Distinct under: rotations and reflections'"},
    {"a part beyond the parts", [](auto& l) { l[3] = "Part: 3 of 1"; }, 4,
     "expected 'Part: K of N' with whole numbers 1 <= K <= N"},
    {"a part with a leading zero", [](auto& l) { l[3] = "Part: 01 of 1"; }, 4,
     "expected 'Part: K of N' with whole numbers 1 <= K <= N"},
    {"a part without its cut", [](auto& l) { l.erase(l.begin() + 4); }, 5, kCutFault},
    {"a cut garbled", [](auto& l) { l[4] = "Cut: 6 work units"; }, 5, kCutFault},
    {"a cut's digest of 15 digits",
     [](auto& l) { l[4] = "Cut: 6 work units, digest 0123456789abcde, korvandel-cube 1.0"; }, 5,
     kCutFault},
    {"a cut's digest in capitals",
     [](auto& l) { l[4] = "Cut: 6 work units, digest 0123456789ABCDEF, korvandel-cube 1.0"; }, 5,
     kCutFault},
    {"a cut by another program",
     [](auto& l) { l[4] = "Cut: 6 work units, digest 0123456789abcdef, other-cube 1.0"; }, 5,
     kCutFault},
    {"a version with a blank",
     [](auto& l) { l[4] = "Cut: 6 work units, digest 0123456789abcdef, korvandel-cube 1.0 beta"; },
     5, kCutFault},
    {"a cut with a leading zero",
     [](auto& l) { l[4] = "Cut: 06 work units, digest 0123456789abcdef, korvandel-cube 1.0"; }, 5,
     "expected 'Cut: 6 work units, digest 0123456789abcdef, korvandel-cube 1.0'"},
    {"one work unit in the plural",
     [](auto& l) { l[4] = "Cut: 1 work units, digest 0123456789abcdef, korvandel-cube 1.0"; }, 5,
     "expected 'Cut: 1 work unit, digest 0123456789abcdef, korvandel-cube 1.0'"},
    {"a target line garbled", [](auto& l) { l[6] = "Target: 27 cells"; }, 7,
     "expected 'Target: N cells in a X x Y x Z box'"},
    {"a box side beyond the limit", [](auto& l) { l[6] = "Target: 27 cells in a 3 x 3 x 65 box"; },
     7, "a box side beyond 1 to 64 (the limit)"},
    {"a target count not its drawing's",
     [](auto& l) { l[6] = "Target: 26 cells in a 3 x 3 x 3 box"; }, 7,
     "expected 'Target: 27 cells in a 3 x 3 x 3 box'"},
    {"a drawing row out of its columns", [](auto& l) { l[7] = " X  X  X    X  X  X    X  X  X"; },
     8, "a drawing row of 30 characters, not 31 as its box takes"},
    {"a glyph in a drawing", [](auto& l) { l[7][2] = 'O'; }, 8,
     "column 1: '  O' where '  X', '  +' or '  .' belongs"},
    {"no blanks between layers", [](auto& l) { l[8][9] = '|'; }, 9,
     "column 10: '| ' where the two blanks between layers belong"},
    {"control characters in a drawing", [](auto& l) { l[7][1] = '\x1b'; }, 8,
     "column 1: ' \\x1bX' where '  X', '  +' or '  .' belongs"},
    {"a carriage return between layers", [](auto& l) { l[8][9] = '\r'; }, 9,
     "column 10: '\\r ' where the two blanks between layers belong"},
    {"a target with an empty outer layer",
     [](auto& l) {
       // The count is lowered along with the drawing, 27 - 9 = 18, so that the two agree and the
       // empty layer is the fault found.
       l[6] = "Target: 18 cells in a 3 x 3 x 3 box";
       // A layer's row takes 3 x 3 = 9 characters and two blanks part the layers, so the three
       // layers start at characters 0, 11 and 22. This empties the third layer in each of the
       // drawing's three rows.
       for (int r = 7; r < 10; ++r) l[r].replace(22, 9, "  .  .  .");
     },
     7, "the target's drawing has an empty outer row, column or layer"},
    {"a piece torn apart",
     [](auto& l) {
       // Still 5 cubes, as the piece's line says: two in the first layer's upper row, three in the
       // second layer's lower row. Cubes such as (1, 0, 0) and (1, 1, 1) share an edge but no
       // face, so the piece falls in two.
       l[12] = "  .  X  X    .  .  .";
       l[13] = "  .  .  .    X  X  X";
     },
     12, "piece 'Z-twisted' is not face-connected"},
    {"an orientation count that is not the piece's",
     [](auto& l) { l[11].replace(l[11].size() - 15, 2, "13"); }, 12,
     "expected 'Piece 1 'Z-twisted': 5 cubes, 1 copy numbered 1, 12 orientations'"},
    {"copies numbered out of turn",
     [](auto& l) { l[14] = "Piece 2 'L-bump': 5 cubes, 1 copy numbered 3, 24 orientations"; }, 15,
     "expected 'Piece 2 'L-bump': 5 cubes, 1 copy numbered 2, 24 orientations'"},
    {"a piece name used twice",
     [](auto& l) { l[14] = "Piece 2 'Z-twisted': 5 cubes, 1 copy numbered 2, 24 orientations"; },
     15, "piece name 'Z-twisted' is used twice (first on line 12)"},
    {"a piece name a puzzle file cannot hold",
     [](auto& l) { l[14] = "Piece 2 'L bump': 5 cubes, 1 copy numbered 2, 24 orientations"; }, 15,
     "piece name 'L bump' holds a blank or '#'"},
    {"a piece name that is not UTF-8",
     [](auto& l) { l[14] = "Piece 2 'L-bump\xC3': 5 cubes, 1 copy numbered 2, 24 orientations"; },
     15, "piece name 'L-bump\\xc3' is not well-formed UTF-8"},
    {"more copies than the limit",
     [](auto& l) {
       // The range 2-300 does hold 299 numbers and follows on from copy 1, so the line agrees with
       // itself and the limit of 256 copies is what refuses it.
       l[14] = "Piece 2 'L-bump': 5 cubes, 299 copies numbered 2-300, 24 orientations";
     },
     15, "piece 'L-bump' has 299 copies, not 1 to 256"},
    {"a piece drawing with an empty outer column",
     [](auto& l) { l[24] = "  X  X  .    X  .  .    X  .  ."; }, 24,
     "the drawing of piece 'L' has an empty outer row, column or layer"},
    {"more cubes than target cells",
     [](auto& l) {
       // A second copy of a piece of 4 cubes makes 27 + 4 = 31. The line itself is consistent; the
       // sum cannot be judged before all pieces are read, and is reported at the target's line.
       l[25] = "Piece 6 'twist-left': 4 cubes, 2 copies numbered 6-7, 12 orientations";
     },
     7, "the pieces have 31 cubes, the target 27"},
    {"no piece drawing", [](auto& l) { l.erase(l.begin() + 26, l.begin() + 28); }, 27,
     "expected the drawing of piece 'twist-left'"},
    {"a copy number beyond the copies", [](auto& l) { l[30].replace(0, 3, "  7"); }, 31,
     "assembly 1: no copy number 1 to 6 where target cell (0, 0, 0) is"},
    {"text in a grid row's closing blanks", [](auto& l) { l[30] += "  9"; }, 31,
     "assembly 1: expected '  1  1  3    4  3  3    4  4  3'"},
    {"a copy with too many cells", [](auto& l) { l[32][13] = '5'; }, 30,
     "assembly 1: copy 5 covers 5 cells, but piece 'L' has 4 cubes"},
    {"two copies trading cells", [](auto& l) { std::swap(l[30][2], l[30][8]); }, 30,
     "assembly 1: the cells of copy 3 are not face-connected"},
    {"an assembly numbered out of turn", [](auto& l) { l[33] = "Assembly 3"; }, 34,
     "expected 'Assembly 2'"},
    {"assemblies out of order",
     [](auto& l) {
       // Exchanges the three rows of the two grids and leaves the headings alone. The numbering
       // stays right and each grid stays valid, so only their order is wrong.
       for (int i = 0; i < 3; ++i) std::swap(l[30 + i], l[34 + i]);
     },
     34, "assembly 2 comes before the one before in the order of representatives"},
    {"a grid row too many", [](auto& l) { l.insert(l.begin() + 37, l[36]); }, 38,
     "an empty line belongs here"},
    {"totals garbled",
     [](auto& l) { l[38] = "Search complete: 2 distinct assembly, 48 assemblies in all"; }, 39,
     "expected 'Search complete: D distinct assemblies, A assemblies in all' (or 'Search "
     "interrupted: ...', 'Search stopped: ...'), with ', S come apart' after a run that takes "
     "its assemblies apart"},
    {"totals that disagree with the grids",
     [](auto& l) { l[38] = "Search complete: 3 distinct assemblies, 48 assemblies in all"; }, 39,
     "the totals give 3 distinct assemblies, the section shows 2"},
    {"fewer in all than distinct",
     [](auto& l) { l[38] = "Search complete: 2 distinct assemblies, 1 assemblies in all"; }, 39,
     "fewer assemblies in all than distinct ones"},
    {"a line after the totals", [](auto& l) { l.push_back("more"); }, 40,
     "a line after the section's closing line"},
    {"a stopped search without its reason",
     [](auto& l) { l[38] = "Search stopped: 2 distinct assemblies, 48 assemblies in all"; }, 39,
     "the section ends here, unfinished"},
    {"a reason that is none",
     [](auto& l) {
       // The totals must say "stopped" first: after a complete search any reason line is refused
       // as a line too many, and its wording would not be looked at.
       l[38] = "Search stopped: 2 distinct assemblies, 48 assemblies in all";
       l.push_back("Stopped: tired");
     },
     40,
     "expected 'Stopped: out of memory', 'Stopped: the distinct assemblies kept would pass "
     "--max-memory SIZE' or 'Stopped: the distinct assemblies found reached --max N'"},
    {"a memory bound not written as a run writes it",
     [](auto& l) {
       // A size has one accepted spelling, the one a run writes, so that a section read and
       // written again gives the same bytes. 1536K is such a spelling, 1024K is not.
       l[38] = "Search stopped: 2 distinct assemblies, 48 assemblies in all";
       l.push_back("Stopped: the distinct assemblies kept would pass --max-memory 1024K");
     },
     40,
     "expected 'Stopped: out of memory', 'Stopped: the distinct assemblies kept would pass "
     "--max-memory SIZE' or 'Stopped: the distinct assemblies found reached --max N'"},
    {"a --max not written as a run writes it",
     [](auto& l) {
       // The leading zero of 02 is refused though its value, 2, would fit the totals.
       l[38] = "Search stopped: 2 distinct assemblies, 48 assemblies in all";
       l.push_back("Stopped: the distinct assemblies found reached --max 02");
     },
     40,
     "expected 'Stopped: out of memory', 'Stopped: the distinct assemblies kept would pass "
     "--max-memory SIZE' or 'Stopped: the distinct assemblies found reached --max N'"},
    {"a stop at --max with other than N distinct assemblies",
     [](auto& l) {
       l[38] = "Search stopped: 2 distinct assemblies, 48 assemblies in all";
       l.push_back("Stopped: the distinct assemblies found reached --max 3");
     },
     39, "a search stopped at --max 3 found 2 distinct assemblies"},
    {"a reason after a complete search", [](auto& l) { l.push_back("Stopped: out of memory"); }, 40,
     "a line after the section's closing line"},
    {"grids in a section counted only",
     [](auto& l) {
       // The note itself is well formed, but two grids stand above it.
       l.push_back("Assemblies shown: none (--count-only); the distinct count is a lower bound");
     },
     40, "a section counted with --count-only shows no assembly"},
    {"the first grids only, after a complete search",
     [](auto& l) {
       // Raising the totals to 3 makes "the first 2" agree with the two grids shown and one left
       // out. What remains wrong is that a complete search leaves nothing out for want of time.
       l[38] = "Search complete: 3 distinct assemblies, 48 assemblies in all";
       l.push_back("Assemblies shown: the first 2 (no time was left after the stop for the rest)");
     },
     40,
     "expected 'Assemblies shown: none (--count-only)', or after a stop by a signal 'Assemblies "
     "shown: the first G ...' with G the grids shown, fewer than the distinct ones"},
    {"the first grids only, counted wrong",
     [](auto& l) {
       // Here the stop is one by a signal and 3 distinct assemblies allow for one unshown, but the
       // section shows 2 grids where the note says 1.
       l[38] = "Search interrupted: 3 distinct assemblies, 48 assemblies in all";
       l.push_back("Assemblies shown: the first 1 (no time was left after the stop for the rest)");
     },
     40,
     "expected 'Assemblies shown: none (--count-only)', or after a stop by a signal 'Assemblies "
     "shown: the first G ...' with G the grids shown, fewer than the distinct ones"},
    {"the first grids only, said otherwise",
     [](auto& l) {
       // The stop and the number are right this time, so the reader can name the exact line it
       // expected instead of the list of possible notes.
       l[38] = "Search interrupted: 3 distinct assemblies, 48 assemblies in all";
       l.push_back("Assemblies shown: the first 2 (out of time)");
     },
     40, "expected 'Assemblies shown: the first 2 (no time was left after the stop for the rest)'"},
};

TEST(PuzzleSection, RefusesADamagedSectionAtItsLine) {
  // Part 1 of 1 finds the same assemblies as the whole search, but its section also has the part
  // and cut lines, so those can be damaged as well.
  const std::vector<std::string> good =
      linesOf(writtenText(searchedSection("korvandel.txt", false, {1, 1})));
  // The edits address lines by fixed index, so these checks come first: if the fixture's layout
  // moved, the edits would hit other lines and the failures would mislead.
  ASSERT_EQ(good.size(), 39u);
  ASSERT_EQ(good[29], "Assembly 1");
  ASSERT_EQ(good[33], "Assembly 2");
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    // A fresh copy for each damage, so that no edit adds to the one before.
    std::vector<std::string> lines = good;
    d.edit(lines);
    PuzzleSection section;
    io::FileError error;
    // Ends the test at the first damage accepted, since the error would then hold nothing worth
    // comparing. The trace above names the damage.
    ASSERT_FALSE(readPuzzleSection(joined(lines), 1, &section, &error));
    EXPECT_EQ(error.line, d.line);
    EXPECT_EQ(error.message, d.message);
  }
}

// A run that takes its assemblies apart: each grid's note after its rows, the count in the
// totals; and with only those that come apart shown, the note of what is left out.
TEST(PuzzleSection, HowAssembliesComeApartIsWrittenAndReadBack) {
  // The single cube can lie at either end of the 3 cells, which makes 2 assemblies; a half turn
  // takes one to the other, so 1 is distinct.
  PuzzleSection written =
      searchedSectionOf("title Two\nbox 3 1 1\npiece a\nX\npiece b\nXX\n", false);
  ASSERT_EQ(written.grids.size(), 1u);
  written.disassembled = true;
  written.come_apart = 1;
  // A move holds its copy numbers, counted from 1, then axis, sign and steps. Axis 0 with sign 1
  // is written +x and kRemoval is written "out", giving "Move: 2 +x out".
  written.disassemblies = {
      {Disassembly::Outcome::kComesApart, "1", {{{2}, 0, 1, AssemblyMove::kRemoval}}, ""}};
  const std::string text = writtenText(written);
  EXPECT_NE(text.find(test_support::textModeBytes(
                "Assembly 1\n  1  2  2\nLevel: 1\nMove: 2 +x out\n\n"
                "Search complete: 1 distinct assemblies, 2 assemblies in all, 1 come apart\n")),
            std::string::npos)
      << text;
  const PuzzleSection r = read(text);
  EXPECT_TRUE(r.disassembled);
  EXPECT_EQ(r.come_apart, 1);
  EXPECT_EQ(r.disassemblies, written.disassemblies);
  EXPECT_EQ(writtenText(r), text);

  // Every kind of note, several moves, and the assemblies that come apart alone.
  PuzzleSection notes = searchedSection("korvandel.txt", false);
  ASSERT_EQ(notes.grids.size(), 2u);
  notes.disassembled = true;
  // One entry per grid, in the same order. The values are made up to cover the notes, not found by
  // a search: the first move, copies 1 and 3 along axis 2 with sign -1 for 2 steps, stands for
  // "Move: 1 3 -z 2". Reading does not replay the moves.
  notes.disassemblies = {
      {Disassembly::Outcome::kComesApart,
       "4.9.3",
       {{{1, 3}, 2, -1, 2}, {{4}, 1, 1, 1}, {{1, 3, 6}, 0, 1, AssemblyMove::kRemoval}},
       ""},
      {Disassembly::Outcome::kNotDecided, "", {}, "the limit of 1000000 states was reached"}};
  // Counts the first entry alone; an assembly not decided does not count as coming apart. The
  // count therefore stays 1 when the second entry is changed to one that does not come apart.
  notes.come_apart = 1;
  EXPECT_EQ(read(writtenText(notes)).disassemblies, notes.disassemblies);
  notes.disassemblies[1] = {Disassembly::Outcome::kDoesNotComeApart, "", {}, ""};
  EXPECT_EQ(read(writtenText(notes)).disassemblies, notes.disassemblies);
  // Grid and note go together, since each shown assembly must have its own. With unshown at 1 the
  // totals still give 2 distinct assemblies, and the one left is the one that comes apart.
  notes.grids.pop_back();
  notes.disassemblies.pop_back();
  notes.solutions_only = true;
  notes.unshown = 1;
  const std::string only = writtenText(notes);
  EXPECT_NE(only.find(test_support::textModeBytes(
                "Search complete: 2 distinct assemblies, 48 assemblies in all, 1 come apart\n"
                "Assemblies shown: those that come apart (--solutions-only)\n")),
            std::string::npos);
  EXPECT_TRUE(read(only).solutions_only);
}

TEST(PuzzleSection, RefusesDamagedNotesOfHowAssembliesComeApart) {
  PuzzleSection section = searchedSection("korvandel.txt", false);
  // Levels and moves are set by hand, so that the damages below have notes of known length to
  // edit. This search has no part or cut line, so its lines come two earlier than in the table of
  // damaged sections.
  section.disassembled = true;
  section.come_apart = 2;
  section.disassemblies = {
      {Disassembly::Outcome::kComesApart, "2", {{{1}, 2, 1, 1}, {{1}, 2, 1, 0}}, ""},
      {Disassembly::Outcome::kComesApart, "1", {{{2, 5}, 0, -1, 0}}, ""}};
  const std::vector<std::string> good = linesOf(writtenText(section));
  ASSERT_EQ(good[31], "Level: 2");
  ASSERT_EQ(good[34], "Assembly 2");
  const Damage damages[] = {
      {"a level of no number", [](auto& l) { l[31] = "Level: 2..1"; }, 32,
       "expected 'Level: L', 'Does not come apart' or 'Not decided: WHY'"},
      {"a level without moves", [](auto& l) { l.erase(l.begin() + 32, l.begin() + 34); }, 32,
       "expected 'Move: COPY... DIRECTION STEPS'"},
      {"copies not ascending", [](auto& l) { l[39] = "Move: 5 2 -x out"; }, 40,
       "a move's copies are copy numbers 1 to 6, ascending, each followed by a blank"},
      {"a copy beyond the puzzle's", [](auto& l) { l[32] = "Move: 7 +z 1"; }, 33,
       "a move's copies are copy numbers 1 to 6, ascending, each followed by a blank"},
      {"no direction", [](auto& l) { l[32] = "Move: 1 z 1"; }, 33,
       "expected 'Move: COPY... DIRECTION STEPS', DIRECTION one of +x -x +y -y +z -z"},
      {"steps of zero", [](auto& l) { l[32] = "Move: 1 +z 0"; }, 33,
       "a move's steps are a whole number from 1 to 1000000, or 'out'"},
      {"a note missing", [](auto& l) { l.erase(l.begin() + 38, l.begin() + 40); }, 39,
       "assembly 2 does not say how it comes apart, as the assemblies before do"},
      {"a count without notes",
       [](auto& l) {
         l.erase(l.begin() + 38, l.begin() + 40);
         l.erase(l.begin() + 31, l.begin() + 34);
       },
       37,
       "the totals count the assemblies that come apart, the assemblies do not say how they do"},
      {"more come apart than shown and counted",
       [](auto& l) {
         // Both assemblies are shown with a level, and no more than the 2 distinct ones can come
         // apart, so a count of 3 contradicts the section.
         l[41] = "Search complete: 2 distinct assemblies, 48 assemblies in all, 3 come apart";
       },
       42, "3 come apart of 2 distinct assemblies, 2 of them shown"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<std::string> lines = good;
    d.edit(lines);
    PuzzleSection read_back;
    io::FileError error;
    // As with the other damages, acceptance ends the test here; otherwise the line and message
    // must both match, so a refusal for a different reason fails too.
    ASSERT_FALSE(readPuzzleSection(joined(lines), 1, &read_back, &error));
    EXPECT_EQ(error.line, d.line);
    EXPECT_EQ(error.message, d.message);
  }
}

}  // namespace

}  // namespace korvandel::format
