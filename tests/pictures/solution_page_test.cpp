// The page carries text from the solution file; it must reach the page as text, never as markup.
// And the words in which it gives the counts, names the copies, says how each puzzle stands and
// how each assembly comes apart; the layer tables; and how far the drawings without the script
// go.
#include "pictures/solution_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/solution_file.h"
#include "tests/pictures/golden_section.h"

namespace korvandel::pictures {

namespace {

// A puzzle run's section of a 3 x 2 x 1 target, one layer thick, with the title and the first
// piece's name given.
std::string flatSection(const std::string& title, const std::string& name) {
  return std::string("Korvandel Cube Solver - puzzle '") + title +
         "'\n\nDistinct under: rotations\n\n"
         "Target: 6 cells in a 3 x 2 x 1 box\n  X  X  X\n  X  X  X\n\n"
         "Piece 1 '" +
         name +
         "': 3 cubes, 1 copy numbered 1, 12 orientations\n  X  X\n  X  .\n"
         "Piece 2 'unit': 1 cube, 3 copies numbered 2-4, 1 orientation\n  X\n\n"
         "Assembly 1\n  1  1  2\n  1  3  4\n\n"
         "Search complete: 1 distinct assemblies, 4 assemblies in all\n";
}

// A disassembled run's section of a 3 x 2 x 2 target, a plate over the layer Z = 2 and two L
// trominoes in the layer Z = 1, whose parts both come out along the file's axis `out` ("-z": it
// stands on its side of Z = 2, "-y" of row 2, "-x" of column 3). The page does not check the moves
// against the cells.
std::string standingOnMinusSection(const std::string& out) {
  return std::string(
             "Korvandel Cube Solver - puzzle 'Minus'\n\nDistinct under: rotations\n\n"
             "Target: 12 cells in a 3 x 2 x 2 box\n  X  X  X    X  X  X\n  X  X  X    X  X  X\n\n"
             "Piece 1 'plate': 6 cubes, 1 copy numbered 1, 6 orientations\n  X  X  X\n  X  X  X\n"
             "Piece 2 'L': 3 cubes, 2 copies numbered 2-3, 12 orientations\n  X  X\n  X  .\n\n"
             "Assembly 1\n  2  2  3    1  1  1\n  2  3  3    1  1  1\nLevel: 1.1\n"
             "Move: 2 ") +
         out + " out\nMove: 3 " + out +
         " out\n\n"
         "Search complete: 1 distinct assemblies, 4 assemblies in all, 1 come apart\n";
}

Section readSection(const std::string& text) {
  Section section;
  io::FileError error;
  EXPECT_EQ(parseSolutionText(text, &section, &error), 1) << error.line << ": " << error.message;
  return section;
}

int occurrences(const std::string& page, const std::string& text, size_t from = 0,
                size_t to = std::string::npos) {
  int n = 0;
  for (size_t at = page.find(text, from); at < to; at = page.find(text, at + 1)) ++n;
  return n;
}

// The static section of assembly n, "" when there is none.
std::string assemblySection(const std::string& page, int n) {
  const size_t at = page.find(std::string("id=\"assembly-") + std::to_string(n) + "\">");
  if (at == std::string::npos) return "";
  return page.substr(at, page.find("</section>", at) - at);
}

// The layer tables of a part of the page: each its caption, then its rows from the top as the
// copy numbers (one digit each here) or '.' for an empty cell, each row after its header.
std::vector<std::vector<std::string>> layerTables(const std::string& part) {
  std::vector<std::vector<std::string>> tables;
  for (size_t at = part.find("<table class=\"layer\">"); at != std::string::npos;
       at = part.find("<table class=\"layer\">", at + 1)) {
    const std::string table = part.substr(at, part.find("</table>", at) - at);
    const size_t caption = table.find("<caption>") + 9;
    std::vector<std::string> rows = {table.substr(caption, table.find("</caption>") - caption)};
    for (size_t row = table.find("<tr><th>"); row != std::string::npos;
         row = table.find("<tr><th>", row + 1)) {
      const size_t header = row + 8;
      std::string text = table.substr(header, table.find('<', header) - header) + ":";
      const size_t end = std::min(table.find("<tr>", header), table.size());
      for (size_t cell = table.find("<td class=", header); cell < end;
           cell = table.find("<td class=", cell + 1)) {
        const size_t close = table.find('>', cell) + 1;
        text += table.compare(cell, 12, "<td class=e>") == 0 ? '.' : table[close];
      }
      rows.push_back(text);
    }
    tables.push_back(rows);
  }
  return tables;
}

TEST(SolutionPage, namesTitlesAndFileNamesFromTheFileAreEscaped) {
  const Section section = readSection(flatSection("<u>&", "<script>x&y\"</script>"));
  const std::string page = buildSolutionPage(section, "runs/<img src=x>.txt");
  EXPECT_EQ(page.find("<script>x"), std::string::npos);
  EXPECT_EQ(page.find("</script>\""), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<u>"), std::string::npos);
  EXPECT_NE(page.find("&#39;&lt;script&gt;x&amp;y&quot;&lt;/script&gt;&#39;"), std::string::npos);
  EXPECT_NE(page.find("Puzzle &#39;&lt;u&gt;&amp;&#39;"), std::string::npos);
  EXPECT_NE(page.find("runs/&lt;img src=x&gt;.txt"), std::string::npos);
}

// The page declares UTF-8. A title reaches it only as well-formed UTF-8 without a control
// character (the reader refuses any other) and passes as it is; a file name may hold any bytes: a
// NUL, a stray byte, an overlong form and a surrogate are shown as \xNN, and nothing after a NUL
// is lost.
TEST(SolutionPage, bytesThatAreNotUtf8AreShownEscaped) {
  const Section section = readSection(flatSection("c\xC3\xA9 \xE2\x82\xAC", "V"));
  const char file[] = "runs/a\0b\xFF \xC0\xAF \xED\xA0\x80.txt";
  const std::string page = buildSolutionPage(section, std::string(file, sizeof file - 1));
  EXPECT_NE(page.find("&#39;c\xC3\xA9 \xE2\x82\xAC&#39;"), std::string::npos);
  EXPECT_NE(page.find("runs/a\\x00b\\xFF \\xC0\\xAF \\xED\\xA0\\x80.txt"), std::string::npos);
  EXPECT_EQ(page.find('\0'), std::string::npos);
}

// Each way of standing a puzzle is named by the side on the table and the side on top; a puzzle
// one layer thick lies on its only layer, which is both.
TEST(SolutionPage, aFlatPuzzleLiesOnItsOnlyLayer) {
  const Section section = readSection(flatSection("Flat", "V"));
  const std::string page = buildSolutionPage(section, "flat-solutions.txt");
  EXPECT_NE(page.find("lying flat on its only layer, layer 1"), std::string::npos);
  EXPECT_EQ(page.find("so that layer 1 is on top"), std::string::npos);
  EXPECT_NE(page.find("standing on its side of column 1, so that column 3 is on top"),
            std::string::npos);
  EXPECT_NE(page.find("standing on its side of row 2, so that row 1 is on top"), std::string::npos);
}

// A cell that may stay empty, left empty, is drawn empty, as a cell outside the target is; an
// assembly is put together from the copies it uses alone.
TEST(SolutionPage, aCellLeftEmptyIsDrawnEmptyAndUnusedCopiesTakeNoStep) {
  const Section section = readSection(
      "Korvandel Cube Solver - puzzle 'Open'\n\nDistinct under: rotations\n\n"
      "Target: 4 cells in a 2 x 2 x 1 box, 1 of them may stay empty\n  X  +\n  X  X\n\n"
      "Piece 1 'L': 3 cubes, 1 copy numbered 1, 12 orientations\n  X  X\n  X  .\n"
      "Piece 2 'unit': 1 cube, 0-2 copies numbered 2-3, 1 orientation\n  X\n\n"
      "Assembly 1\n  1  .\n  1  1\nAssembly 2\n  1  1\n  1  2\n\n"
      "Search complete: 2 distinct assemblies, 2 assemblies in all\n");
  const std::string page = buildSolutionPage(section, "open-solutions.txt");
  const std::string first = assemblySection(page, 1), second = assemblySection(page, 2);
  ASSERT_NE(first, "");
  ASSERT_NE(second, "");
  EXPECT_EQ(occurrences(first, "<td class=e>"), 1) << "the empty cell in its one layer";
  EXPECT_EQ(occurrences(second, "<td class=e>"), 0);
  EXPECT_EQ(occurrences(first, "<figcaption>1. piece 1 "), 1);
  EXPECT_EQ(occurrences(first, "<figcaption>2. "), 0) << "no unit in assembly 1";
  EXPECT_EQ(occurrences(second, "<figcaption>2. copy 2 of &#39;unit&#39;"), 1);
  EXPECT_EQ(occurrences(second, "<figcaption>3. "), 0);
}

// A run that took its assemblies apart: each assembly's level and moves, in the file's axes, in
// the static drawing and as the script's compact record (copy indices, the sign, the file's
// axis, the steps or "o" for out); the assemblies that do not come apart or were not decided
// are marked. One that comes apart is put together as its
// moves backwards, each step saying how its piece goes in. Without disassembly notes there is
// neither the data nor the player.
TEST(SolutionPage, aDisassembledSectionHoldsTheLevelsTheMovesAndTheMarks) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> wanted;
  } cases[] = {
      {"lock",
       lockPuzzleSection(),
       {"<b>Level 1.2.</b> Taken apart: 1. piece 2 &#39;bar&#39; -x out; 2. piece 3 &#39;cube&#39; "
        "+z 1; 3. piece 1 &#39;case&#39; +x out",
        "\"apart\":[\"1.2 1-xo 2+z1 0+xo\"]", "id=\"apart-step\"",
        // The record's stand: x up (2), interlocked (+ 6), built from its moves (+ 12).
        "id=\"assemblies\">D",
        "Played backwards, the moves are the order in which it really goes together, as the "
        "steps below put it together.",
        "<figcaption>1. piece 3 &#39;cube&#39;</figcaption>",
        "<figcaption>2. piece 1 &#39;case&#39;: in along -x, then piece 3 &#39;cube&#39; -z "
        "1</figcaption>",
        "<figcaption>3. piece 2 &#39;bar&#39;: in along +x</figcaption>"}},
      {"cage",
       cagePuzzleSection(),
       {"<p class=\"apart notice\">Does not come apart.</p>", "\"apart\":[\"-\"]"}},
      {"cage not decided",
       withLine(cagePuzzleSection(), 21, "Not decided: the limit of 1000000 states was reached"),
       {"<p class=\"apart notice\">Not decided: the limit of 1000000 states was reached.</p>",
        "\"apart\":[\"?the limit of 1000000 states was reached\"]"}},
  };
  for (const auto& c : cases) {
    const std::string page = buildSolutionPage(readSection(c.text), "solutions.txt");
    for (const std::string& text : c.wanted) {
      EXPECT_NE(page.find(text), std::string::npos) << c.name << ": " << text;
    }
  }
  const std::string plain = buildSolutionPage(readSection(cornerPuzzleSection()), "solutions.txt");
  for (const char* text : {"\"apart\"", "apart-step", "class=\"apart", "drawApart"}) {
    EXPECT_EQ(plain.find(text), std::string::npos) << text;
  }
}

// All steps of an assembly are seen from one corner: the one that sees the newly placed piece in
// most steps, then most of its faces; the main view when all see as much. A cube placed behind a
// wall on the right is out of sight from the front right.
TEST(SolutionPage, theStepsAreSeenFromTheCornerThatShowsMostOfThem) {
  const struct {
    const char* name;
    Box box;
    std::vector<std::pair<Cell, int>> cells;
    std::vector<int> order;
    int corner;
  } kCases[] = {
      {"a single cube", {1, 1, 1}, {{{0, 0, 0}, 0}}, {0}, 0},
      {"behind a wall on the right",
       {2, 2, 2},
       {{{1, 0, 0}, 0}, {{1, 1, 0}, 0}, {{1, 0, 1}, 0}, {{1, 1, 1}, 0}, {{0, 0, 0}, 1}},
       {0, 1},
       1},
  };
  for (const auto& c : kCases) {
    CopyGrid grid = {c.box, std::vector<int>(c.box.volume(), kNoCopy)};
    for (const auto& [cell, copy] : c.cells) grid.copies[c.box.indexOf(cell)] = copy;
    EXPECT_EQ(assemblyView(grid, c.order, static_cast<int>(c.order.size())), c.corner) << c.name;
  }
}

// Without the script too, every step drawing of an assembly has that one corner and the floor
// with its near edge named, and the text says the corner once.
TEST(SolutionPage, theStaticStepsShareOneCornerAndStandOnTheFloor) {
  const Section section = readSection(goldenSection());
  const std::string page = buildSolutionPage(section, "solutions.txt");
  const std::string assembly = assemblySection(page, 1);
  std::string corner;
  int steps = 0;
  for (size_t at = assembly.find("-step-"); at != std::string::npos;
       at = assembly.find("-step-", at + 1), ++steps) {
    const size_t label = assembly.find("aria-label=\"", at) + 12;
    const std::string seen = assembly.substr(label, assembly.find('"', label) - label);
    if (corner.empty()) corner = seen;
    EXPECT_EQ(seen, corner) << "step " << steps + 1;
    const size_t end = assembly.find("</svg>", at);
    EXPECT_LT(assembly.find("<path class=\"floor\"", at), end) << "step " << steps + 1;
    EXPECT_TRUE(assembly.find(">front</text>", at) < end || assembly.find(">back</text>", at) < end)
        << "step " << steps + 1;
  }
  EXPECT_EQ(steps, section.copyCount());
  EXPECT_NE(assembly.find(std::string("Every step is ") + corner + ";"), std::string::npos)
      << corner;
}

// The page from the first `from` to the first `to` after it.
std::string between(const std::string& page, const std::string& from, const std::string& to) {
  const size_t begin = page.find(from);
  const size_t end = begin == std::string::npos ? begin : page.find(to, begin);
  return end == std::string::npos ? "" : page.substr(begin, end - begin);
}

// The page's steps and records of an assembly without disassembly notes are those of the same
// assembly noted as not coming apart, or not decided: both are lowered in, exactly as planned
// without the notes. Only an assembly that comes apart by moves is built otherwise; each of its
// steps not simply lowered in has its way in drawn.
TEST(SolutionPage, onlyAnAssemblyThatComesApartIsBuiltFromItsMoves) {
  // The section without the disassembly's lines first..last and the totals' count after them.
  auto withoutNotes = [](const std::string& text, int first, int last, const std::string& totals) {
    return withLine(withoutLines(text, first, last), first + 1, totals);
  };
  const std::string cage = cagePuzzleSection();
  const std::string plain_cage =
      withoutNotes(cage, 21, 21, "Search complete: 1 distinct assemblies, 1 assemblies in all");
  const std::string lock = lockPuzzleSection();
  const std::string plain_lock =
      withoutNotes(lock, 23, 26, "Search complete: 1 distinct assemblies, 4 assemblies in all");
  const struct {
    const char* name;
    std::string noted, plain;
    bool same;
  } kCases[] = {
      {"does not come apart", cage, plain_cage, true},
      {"not decided",
       withLine(cage, 21, "Not decided: the run was stopped before it was taken apart"), plain_cage,
       true},
      {"comes apart", lock, plain_lock, false},
  };
  for (const auto& c : kCases) {
    const std::string noted = buildSolutionPage(readSection(c.noted), "solutions.txt");
    const std::string plain = buildSolutionPage(readSection(c.plain), "solutions.txt");
    const std::pair<const char*, const char*> kParts[] = {
        {"<script type=\"text/plain\" id=\"assemblies\">", "</script>"},
        {"<h3>Putting it together</h3>", "</section>"}};
    for (const auto& [from, to] : kParts) {
      const std::string a = between(noted, from, to), b = between(plain, from, to);
      ASSERT_FALSE(b.empty()) << c.name << ": " << from;
      EXPECT_EQ(a == b, c.same) << c.name << ": " << from;
    }
    EXPECT_EQ(between(noted, "<h3>Putting it together", "</div>").find("class=\"way\"") !=
                  std::string::npos,
              !c.same)
        << c.name;
  }
}

// The headline and the title give both counts by name; the built-in run's counts in all are its
// distinct solutions and the rotated repetitions it discarded.
TEST(SolutionPage, theHeadlineGivesTheDistinctAndAllCountsByName) {
  const struct {
    std::string text, wanted;
  } cases[] = {
      {goldenSection(), "Korvandel Cube: 2 distinct solutions, 48 in all"},
      {cornerPuzzleSection(), "Puzzle &#39;Corner&#39;: 2 distinct assemblies, 24 in all"},
      {flatSection("Flat", "V"), "Puzzle &#39;Flat&#39;: 1 distinct assembly, 4 in all"},
  };
  for (const auto& c : cases) {
    const std::string page = buildSolutionPage(readSection(c.text), "solutions.txt");
    EXPECT_NE(page.find(std::string("<h1>") + c.wanted + "</h1>"), std::string::npos) << c.wanted;
    EXPECT_NE(page.find(std::string("<title>") + c.wanted + "</title>"), std::string::npos)
        << c.wanted;
  }
}

// The texts name one of a piece's identical copies "copy N of 'NAME'" and a piece of one copy by
// its piece number, with the number of its copy where that differs; the built-in run numbers its
// pieces from 0, as its section does, and says so.
TEST(SolutionPage, copiesAreNamedAsCopiesAndPiecesAsTheSectionNumbersThem) {
  const Section late = readSection(
      "Korvandel Cube Solver - puzzle 'Late'\n\nDistinct under: rotations\n\n"
      "Target: 6 cells in a 3 x 2 x 1 box\n  X  X  X\n  X  X  X\n\n"
      "Piece 1 'unit': 1 cube, 2 copies numbered 1-2, 1 orientation\n  X\n"
      "Piece 2 'L': 4 cubes, 1 copy numbered 3, 24 orientations\n  X  X  X\n  X  .  .\n\n"
      "Assembly 1\n  1  2  3\n  3  3  3\n\n"
      "Search complete: 1 distinct assemblies, 4 assemblies in all\n");
  const std::string page = buildSolutionPage(late, "late-solutions.txt");
  for (const char* text : {"<figcaption>1. copy 1 of &#39;unit&#39;</figcaption>",
                           "<figcaption>2. copy 2 of &#39;unit&#39;</figcaption>",
                           "<figcaption>3. piece 2 &#39;L&#39;, numbered 3</figcaption>",
                           "<b>piece 1</b> &#39;unit&#39;: 1 cube, 2 copies numbered 1 and 2.",
                           "<b>piece 2</b> &#39;L&#39;: 4 cubes, numbered 3.",
                           "[1,\"copy 1 of 'unit'\",", "[3,\"piece 2 'L', numbered 3\","}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(page.find("piece 3"), std::string::npos);
  const std::string built_in = buildSolutionPage(readSection(goldenSection()), "solutions.txt");
  EXPECT_NE(built_in.find("The pieces are numbered 0 to 5, as the section numbers them."),
            std::string::npos);
  EXPECT_NE(built_in.find("<b>piece 0</b> &#39;Z-twisted&#39;"), std::string::npos);
  EXPECT_NE(built_in.find("[0,\"piece 0 'Z-twisted'\","), std::string::npos);
  EXPECT_EQ(built_in.find("piece 6"), std::string::npos);
}

// The layers stand as the steps put the assembly together, bottom first, each named by the
// file's slice it is, its rows from the back to the front. The built-in solution stands on its
// face Z = 1, so its layers are the section's slices from Z = 1 up; the box with a void stands
// on its side of row 1, its layers the rows with the top layer at the back, and on its side of
// column 1, its layers the columns with the top layer on the left. Standing on a side of the
// largest coordinate instead (built from a disassembly whose parts come out towards falling
// coordinates), its layers start at that side and the tables turn with the puzzle.
TEST(SolutionPage, theLayersStandAsInTheStepsWithTheBackAndFrontRowsMarked) {
  using Tables = std::vector<std::vector<std::string>>;
  const struct {
    const char* name;
    std::string text;
    int assembly;
    Tables wanted;
  } cases[] = {
      {"built-in",
       goldenSection(),
       1,
       {{"Z = 1, bottom", "back:112", ":122", "front:002"},
        {"Z = 2", "back:533", ":100", "front:402"},
        {"Z = 3, top", "back:553", ":153", "front:444"}}},
      {"on a row",
       voidPuzzleSection(),
       1,
       {{"row 1, bottom", "back:332", "front:112"},
        {"row 2", "back:372", "front:1.6"},
        {"row 3, top", "back:342", "front:444"}}},
      {"on a column",
       voidPuzzleSection(),
       2,
       {{"column 1, bottom", "back:31", ":31", "front:22"},
        {"column 2", "back:31", ":7.", "front:26"},
        {"column 3, top", "back:34", ":44", "front:24"}}},
      {"flat", flatSection("Flat", "V"), 1, {{"layer 1", "back:112", "front:134"}}},
      {"on Z = 2",
       standingOnMinusSection("-z"),
       1,
       {{"layer 2, bottom", "back:111", "front:111"}, {"layer 1, top", "back:233", "front:223"}}},
      {"on row 2",
       standingOnMinusSection("-y"),
       1,
       {{"row 2, bottom", "back:233", "front:111"}, {"row 1, top", "back:223", "front:111"}}},
      {"on column 3",
       standingOnMinusSection("-x"),
       1,
       {{"column 3, bottom", "back:31", "front:31"},
        {"column 2", "back:21", "front:31"},
        {"column 1, top", "back:21", "front:21"}}},
  };
  for (const auto& c : cases) {
    const std::string page = buildSolutionPage(readSection(c.text), "solutions.txt");
    EXPECT_EQ(layerTables(assemblySection(page, c.assembly)), c.wanted) << c.name;
  }
}

// A section with more assemblies than the page draws without the script: the first in full, the
// next ones up to the limit layer by layer with the order of their pieces, none beyond; the page
// says so, links to each, and says nothing of a view that is not there without the script.
TEST(SolutionPage, withoutTheScriptAssembliesAreDrawnUpToTheStatedLimit) {
  Section many = readSection(cornerPuzzleSection());
  const std::vector<uint16_t> two = many.assemblies;
  while (many.assemblyCount() < kLayerAssemblies + 20) {
    many.assemblies.insert(many.assemblies.end(), two.begin(), two.end());
  }
  const std::string page = buildSolutionPage(many, "solutions.txt");
  for (int n = 1; n <= kLayerAssemblies + 1; ++n) {
    const std::string section = assemblySection(page, n);
    const std::string where = std::string("assembly ") + std::to_string(n);
    EXPECT_EQ(section != "", n <= kLayerAssemblies) << where;
    EXPECT_EQ(section.find(std::string("id=\"assembly-") + std::to_string(n) + "-step-1\"") !=
                  std::string::npos,
              n <= kFullAssemblies)
        << where;
    if (n > kFullAssemblies && n <= kLayerAssemblies) {
      EXPECT_EQ(layerTables(section).size(), 2u) << where;
      EXPECT_NE(section.find("The pieces lowered in this order: 1, "), std::string::npos) << where;
    }
    EXPECT_EQ(page.find(std::string("<a href=\"#assembly-") + std::to_string(n) + "\">") !=
                  std::string::npos,
              n <= kLayerAssemblies)
        << where;
  }
  const std::string limit =
      "Without scripting, this page draws assemblies 1 and 2 in full and 3 to 100 layer by "
      "layer, with the order of their pieces. It draws no more than 100, so that the page stays "
      "small; with scripting on, it draws any of its 120.";
  EXPECT_NE(page.find(limit), std::string::npos);
  const size_t body = page.find("<body>"), viewer = page.find("<section id=\"viewer\"");
  const size_t after = page.find("</section>", viewer), data = page.find("<script", body);
  ASSERT_LT(after, data);
  const std::string without_script =
      page.substr(body, viewer - body) + page.substr(after, data - after);
  for (const char* text : {"view above", "the view ", "slider", "button", "drag", "Drag"}) {
    EXPECT_EQ(without_script.find(text), std::string::npos) << text;
  }

  const std::string corner = buildSolutionPage(readSection(cornerPuzzleSection()), "c.txt");
  EXPECT_NE(corner.find("Without scripting, this page draws assemblies 1 and 2 in full. "),
            std::string::npos);
  EXPECT_EQ(corner.find("no more than"), std::string::npos);
}

}  // namespace

}  // namespace korvandel::pictures
