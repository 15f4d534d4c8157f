/*
 * Checks the puzzle reader by parsing XML held in memory or in example files and comparing the
 * resulting model, or the reported fault, with values worked out by hand. One small document goes
 * through the reader plain and gzipped, and two larger example files are read when they are
 * present. A table of damaged inputs then fixes the exact line and wording of each refusal. The
 * last tests cover the wrappers around the parser: one puts the file name and line into the
 * message, the other reads from disk. Several expectations pack small numbers into one decimal
 * figure, so a single comparison covers a whole box or range.
 */
#include "xmpuzzle/xmpuzzle_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "tests/test_support.h"
#include "tests/xmpuzzle/gzip_fixture.h"

namespace korvandel::xmpuzzle {

namespace {

const char kSmall[] = R"(<?xml version="1.0"?>
<puzzle version="2">
  <gridType type="0"/>
  <colors>
    <color red="255" green="0" blue="0"/>
    <color red="0" green="128" blue="255"/>
  </colors>
  <shapes>
    <voxel x="2" y="2" z="1" name="Box" type="0">
      #1+2#_
    </voxel>
    <voxel x="2" y="1" z="1" name="Domino" weight="3">##1</voxel>
    <voxel x="1" y="1" z="1">#</voxel>
  </shapes>
  <problems>
    <problem name="first" state="0" assemblies="4" time="12" maxHoles="1">
      <shapes>
        <shape id="1" count="2" group="1"/>
        <shape id="2" min="0" max="3"/>
      </shapes>
      <result id="0"/>
      <bitmap><pair piece="0" result="1"/><pair piece="1" result="1"/></bitmap>
      <solutions>
        <solution asmNum="3" solNum="0">
          <assembly> 0 0 0 1 x
            -1 2 0 23 x x </assembly>
          <separationInfo>2 0 0</separationInfo>
          <separation type="0"><pieces count="2">0 1</pieces><separation type="left"/></separation>
        </solution>
      </solutions>
    </problem>
    <problem>
      <shapes><shape id="2"><group group="1" count="1"/><group group="2" count="2"/></shape></shapes>
    </problem>
  </problems>
  <comment popup="">Small &amp; plain</comment>
  <notInTheModel/>
</puzzle>
)";

// EXPECT is used because gtest's ASSERT macros need a function returning void. A failed parse is
// therefore recorded with its line and message, but the caller still receives the puzzle and goes
// on, so callers assert sizes before they index.
XmPuzzle readOrFail(const std::string& bytes) {
  XmPuzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(parseXmPuzzle(bytes, &puzzle, &error)) << error.line << ": " << error.message;
  return puzzle;
}

// Counts over the flat cell list, so the position of a cell in the box does not matter. The cast
// turns the iterator difference type into the int the expectations compare with.
int cellsOfKind(const XmShape& shape, XmCellKind kind) {
  return static_cast<int>(std::count_if(shape.cells.begin(), shape.cells.end(),
                                        [kind](const XmCell& c) { return c.kind == kind; }));
}

TEST(XmPuzzleReader, ReadsEveryPartOfTheModelPlainOrGzipped) {
  // Both forms must give the same model, so every expectation in the body runs twice, first on the
  // plain text and then on its gzipped copy.
  for (const std::string& bytes : {std::string(kSmall), gzipped(kSmall)}) {
    const XmPuzzle p = readOrFail(bytes);
    EXPECT_EQ(p.version, 2);
    // ASSERT leaves the test at once on a wrong size; with EXPECT the indexing below would run
    // past the end of the vector.
    ASSERT_EQ(p.colours.size(), 2u);
    EXPECT_EQ(p.colours[1].green, 128);
    EXPECT_EQ(p.colours[1].blue, 255);
    ASSERT_EQ(p.shapes.size(), 3u);
    const XmShape& box = p.shapes[0];
    EXPECT_EQ(box.name, "Box");
    EXPECT_EQ(box.line, 9);
    // Width, depth and height as decimal digits: 2 * 100 + 2 * 10 + 1 = 221. The figure is
    // unambiguous as long as y and z stay below 10.
    EXPECT_EQ(box.x * 100 + box.y * 10 + box.z, 221);
    // The voxel gives no weight attribute, so this is the default.
    EXPECT_EQ(box.weight, 1);
    // The cells text is "#1+2#_" with line breaks and indentation around it, which do not count as
    // cells. Cells run along x first, then y: "#1" is (0,0,0), "+2" is (1,0,0), "#" is (0,1,0) and
    // "_" is (1,1,0). A digit belongs to the cell before it, and a cell without one has colour 0.
    EXPECT_EQ(box.cell(0, 0, 0).kind, XmCellKind::kFixed);
    EXPECT_EQ(box.cell(0, 0, 0).colour, 1);
    EXPECT_EQ(box.cell(1, 0, 0).kind, XmCellKind::kVariable);
    EXPECT_EQ(box.cell(1, 0, 0).colour, 2);
    EXPECT_EQ(box.cell(0, 1, 0).colour, 0);
    EXPECT_EQ(box.cell(1, 1, 0).kind, XmCellKind::kEmpty);
    EXPECT_EQ(p.shapes[1].weight, 3);
    EXPECT_EQ(p.shapes[1].hotspot, (std::array<int, 3>{0, 0, 0}));  // none given
    // In "##1" the digit colours the second cube alone.
    EXPECT_EQ(p.shapes[1].cells[1].colour, 1);
    EXPECT_EQ(p.shapes[2].name, "");

    ASSERT_EQ(p.problems.size(), 2u);
    const XmProblem& first = p.problems[0];
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(first.state, 0);
    EXPECT_EQ(first.assemblies, 4u);
    // An absent count stays nullopt, so it can be told from a recorded 0 such as the state above.
    EXPECT_EQ(first.solutions, std::nullopt);
    EXPECT_EQ(first.time, 12u);
    EXPECT_EQ(first.max_holes, 1);
    ASSERT_EQ(first.pieces.size(), 2u);
    EXPECT_EQ(first.pieces[0].shape, 1);
    // A single count sets both ends of the range: count 2 gives min 2 and max 2, packed as 22. The
    // second piece has min 0 and max 3, which packs to 3.
    EXPECT_EQ(first.pieces[0].min * 10 + first.pieces[0].max, 22);
    EXPECT_EQ(first.pieces[0].group, 1);
    EXPECT_EQ(first.pieces[1].min * 10 + first.pieces[1].max, 3);
    EXPECT_EQ(first.pieces[1].group, std::nullopt);
    EXPECT_EQ(first.result, 0);
    ASSERT_EQ(first.colour_pairs.size(), 2u);
    // The file numbers the colours of a pair from 0, while the model numbers custom colours from 1
    // because 0 means no custom colour. Piece 0 with result 1 therefore becomes 1 and 2, packed as
    // 12, and the pair 1 and 1 becomes 22.
    EXPECT_EQ(first.colour_pairs[0].piece_colour * 10 + first.colour_pairs[0].result_colour, 12);
    EXPECT_EQ(first.colour_pairs[1].piece_colour * 10 + first.colour_pairs[1].result_colour, 22);

    ASSERT_EQ(first.recorded_solutions.size(), 1u);
    const XmSolution& s = first.recorded_solutions[0];
    EXPECT_EQ(s.assembly_number, 3u);
    EXPECT_EQ(s.solution_number, 0u);
    // A placement is either four numbers or a lone x, so the text splits into "0 0 0 1", "x", "-1
    // 2 0 23", "x" and "x": five entries, with the line break counting as plain space.
    ASSERT_EQ(s.assembly.size(), 5u);
    EXPECT_TRUE(s.assembly[0].placed);
    EXPECT_EQ(s.assembly[0].transformation, 1);
    EXPECT_FALSE(s.assembly[1].placed);
    EXPECT_EQ(s.assembly[2].x, -1);
    EXPECT_EQ(s.assembly[2].y, 2);
    EXPECT_EQ(s.assembly[2].transformation, 23);
    EXPECT_FALSE(s.assembly[4].placed);
    EXPECT_EQ(s.separation_info, "2 0 0");
    ASSERT_TRUE(s.separation.has_value());
    // The separation is kept as a tree of elements with their text and attributes, so nested
    // separations are reached by child name.
    EXPECT_EQ(s.separation->child("pieces")->text, "0 1");
    EXPECT_EQ(s.separation->child("separation")->attribute("type"), "left");

    const XmPieceRange& grouped = p.problems[1].pieces[0];
    // The shape element has no count, min or max, so the range is one to one, packed as 11. The
    // counts of its groups, 1 and 2, are kept apart and do not widen it.
    EXPECT_EQ(grouped.min * 10 + grouped.max, 11);
    ASSERT_EQ(grouped.group_counts.size(), 2u);
    EXPECT_EQ(grouped.group_counts[1].group * 10 + grouped.group_counts[1].count, 22);
    // A problem without a result shape is readable; importProblem is what refuses it.
    EXPECT_EQ(p.problems[1].result, std::nullopt);
    EXPECT_EQ(p.comment, "Small & plain");
  }
}

TEST(XmPuzzleReader, VersionOneAndAMissingGridTypeAreTheCubeGrid) {
  const XmPuzzle p = readOrFail(
      "<puzzle version='1'><shapes><voxel x='1' y='1' z='1'>#</voxel>"
      "</shapes></puzzle>");
  EXPECT_EQ(p.version, 1);
  EXPECT_EQ(p.shapes.size(), 1u);
  EXPECT_TRUE(p.problems.empty());
}

// The designers' example files, read where they lie beside the repository.
std::string exampleFile(const char* name) {
  // A missing file gives an empty string, which the callers take as the signal to skip, so the
  // suite still runs where the examples are not installed.
  const std::filesystem::path path = std::filesystem::path(KORVANDEL_SHARED_BURR_DIR) / name;
  if (!std::filesystem::exists(path)) return "";
  return test_support::readFile(path);
}

TEST(XmPuzzleReader, ReadsTheCageExample) {
  const std::string bytes = exampleFile("CubeInCage.xmpuzzle");
  if (bytes.empty()) GTEST_SKIP() << "no ../shared/burr/CubeInCage.xmpuzzle";
  const XmPuzzle p = readOrFail(bytes);
  ASSERT_EQ(p.shapes.size(), 6u);
  const XmShape& result = p.shapes[0];
  EXPECT_EQ(result.name, "Result");
  EXPECT_EQ(result.x * 100 + result.y * 10 + result.z, 777);
  // With the 39 variable cells below, 99 of the 7 * 7 * 7 = 343 cells hold a cube.
  EXPECT_EQ(cellsOfKind(result, XmCellKind::kFixed), 60);
  EXPECT_EQ(cellsOfKind(result, XmCellKind::kVariable), 39);
  EXPECT_EQ(p.shapes[1].name, "Frame1");
  EXPECT_EQ(p.shapes[2].name, "Frame2");
  EXPECT_EQ(p.shapes[3].x * 100 + p.shapes[3].y * 10 + p.shapes[3].z, 332);
  EXPECT_EQ(cellsOfKind(p.shapes[3], XmCellKind::kFixed), 7);
  for (const XmShape& shape : p.shapes) EXPECT_EQ(shape.weight, 1);

  ASSERT_EQ(p.problems.size(), 1u);
  const XmProblem& g = p.problems[0];
  EXPECT_EQ(g.name, "g");
  EXPECT_EQ(g.state, 2);
  EXPECT_EQ(g.assemblies, 96u);
  EXPECT_EQ(g.solutions, 1u);
  EXPECT_EQ(g.result, 0);
  ASSERT_EQ(g.pieces.size(), 5u);
  EXPECT_EQ(g.pieces[0].shape, 1);
  EXPECT_EQ(g.pieces[0].group, 1);
  EXPECT_EQ(g.pieces[1].shape, 2);
  EXPECT_EQ(g.pieces[1].min * 10 + g.pieces[1].max, 22);
  EXPECT_EQ(g.pieces[1].group, 1);
  EXPECT_EQ(g.pieces[2].group, std::nullopt);
  EXPECT_TRUE(g.colour_pairs.empty());

  ASSERT_EQ(g.recorded_solutions.size(), 1u);
  const XmSolution& s = g.recorded_solutions[0];
  EXPECT_EQ(s.assembly_number, std::nullopt);
  // Six placements for five ranges: a range has a slot for each copy, and the second range has two
  // copies.
  ASSERT_EQ(s.assembly.size(), 6u);
  // Position and transformation as four digits: x 1, y 6, z 3 and transformation 2 give 1632.
  EXPECT_EQ(s.assembly[0].x * 1000 + s.assembly[0].y * 100 + s.assembly[0].z * 10 +
                s.assembly[0].transformation,
            1632);
  EXPECT_EQ(s.assembly[5].transformation, 23);
  ASSERT_TRUE(s.separation.has_value());
  EXPECT_EQ(s.separation->child("pieces")->attribute("count"), "6");
  EXPECT_EQ(s.separation->child("separation")->attribute("type"), "left");
  EXPECT_NE(p.comment.find("Name: CubeInCage"), std::string::npos);
}

TEST(XmPuzzleReader, ReadsTheBurrsExampleWithPieceRanges) {
  const std::string bytes = exampleFile("SolidSixPieceBurrs.xmpuzzle");
  if (bytes.empty()) GTEST_SKIP() << "no ../shared/burr/SolidSixPieceBurrs.xmpuzzle";
  const XmPuzzle p = readOrFail(bytes);
  ASSERT_EQ(p.shapes.size(), 26u);
  // The first 25 shapes are the unnamed sticks of 6 x 2 x 2; the last shape, 25, is the result the
  // problem names.
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(p.shapes[i].x * 100 + p.shapes[i].y * 10 + p.shapes[i].z, 622);
    EXPECT_EQ(p.shapes[i].name, "");
  }
  const XmShape& knot = p.shapes[25];
  EXPECT_EQ(knot.name, "Solid Knot");
  EXPECT_EQ(knot.x * 100 + knot.y * 10 + knot.z, 666);
  EXPECT_EQ(cellsOfKind(knot, XmCellKind::kFixed), 104);
  EXPECT_EQ(cellsOfKind(knot, XmCellKind::kVariable), 0);
  // 24 = 6 * 2 * 2, so the first stick fills its box completely.
  EXPECT_EQ(cellsOfKind(p.shapes[0], XmCellKind::kFixed), 24);

  ASSERT_EQ(p.problems.size(), 1u);
  const XmProblem& problem = p.problems[0];
  EXPECT_EQ(problem.name, "");
  EXPECT_EQ(problem.assemblies, 1063u);
  EXPECT_EQ(problem.solutions, 314u);
  EXPECT_EQ(problem.time, 11u);
  EXPECT_EQ(problem.result, 25);
  ASSERT_EQ(problem.pieces.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(problem.pieces[i].shape, i);
    // Each stick may be used from 0 to 6 times, packed as 6.
    EXPECT_EQ(problem.pieces[i].min * 10 + problem.pieces[i].max, 6);
  }
  ASSERT_EQ(problem.recorded_solutions.size(), 314u);
  const XmSolution& first = problem.recorded_solutions[0];
  EXPECT_EQ(first.assembly_number, 222u);
  EXPECT_EQ(first.solution_number, std::nullopt);
  EXPECT_EQ(problem.recorded_solutions[1].solution_number, 1u);
  EXPECT_EQ(first.separation_info, "2 2 2 0 0 0 2 2 0 0 0");
  EXPECT_FALSE(first.separation.has_value());
  for (const XmSolution& s : problem.recorded_solutions) {
    // 25 ranges of up to 6 copies give 150 slots. Unused copies still take a slot, so the six
    // sticks in use are found by counting the placed ones.
    ASSERT_EQ(s.assembly.size(), 150u);  // the largest count of every shape
    EXPECT_EQ(std::count_if(s.assembly.begin(), s.assembly.end(),
                            [](const XmPlacement& c) { return c.placed; }),
              6);
  }
}

struct BadCase {
  std::string xml;
  int line;
  std::string message;
};

// A puzzle of two shapes and the given problem element.
std::string withProblem(const std::string& problem) {
  return "<puzzle version='2'><colors><color red='1' green='2' blue='3'/></colors><shapes>"
         "<voxel x='2' y='1' z='1'>##</voxel><voxel x='1' y='1' z='1'>#</voxel></shapes>"
         "<problems>\n" +
         problem + "</problems></puzzle>";
}

std::string withShape(const std::string& voxel) {
  return "<puzzle version='2'><colors><color red='1' green='2' blue='3'/></colors><shapes>\n" +
         voxel + "</shapes></puzzle>";
}

const BadCase kBadCases[] = {
    {"", 0, "is empty"},
    {"solve me", 0, "is neither gzip-compressed nor XML"},
    {"\x89PNG\r\n", 0, "is neither gzip-compressed nor XML"},
    {"<puzzle version='2'>\n<shapes>", 2, "the text ends inside <shapes> opened on line 2"},
    {"<problem/>", 1, "the root element is <problem>, not <puzzle>"},
    {"<puzzle><shapes/></puzzle>", 1, "the <puzzle> has no version"},
    {"<puzzle version='3'><shapes/></puzzle>", 1,
     "puzzle version '3' is not read (versions 1 and 2 are)"},
    {"<puzzle version='2'>\n<gridType type='3'/><shapes/></puzzle>", 2,
     "grid type 3 is not the cube grid (0)"},
    {"<puzzle version='2'><gridType/><shapes/></puzzle>", 1,
     "the <gridType> has no attribute 'type'"},
    {"<puzzle version='2'><problems/></puzzle>", 1, "the puzzle has no <shapes>"},
    {"<puzzle version='2'><shapes/>\n<shapes/></puzzle>", 2,
     "a second <shapes> in the <puzzle> of line 1"},
    {"<puzzle version='2'><colors><color red='1' green='256' blue='0'/></colors><shapes/></puzzle>",
     1, "the attribute 'green' of <color> is '256', not a whole number from 0 to 255"},
    {"<puzzle version='2'><colors><color red='1' green='2'/></colors><shapes/></puzzle>", 1,
     "the <color> has no attribute 'blue'"},
    {withShape("<voxel x='2' y='1' z='1'>#</voxel>"), 2,
     "the shape has 1 cells, not the 2 of its box of 2 x 1 x 1"},
    {withShape("<voxel x='2' y='1' z='1'>\n#+_</voxel>"), 2,
     "the shape has more cells than its box of 2 x 1 x 1 = 2"},
    {withShape("<voxel x='2' y='1' z='1'>#.</voxel>"), 2,
     "the shape's cells hold '.', not '#', '+' or '_'"},
    {withShape("<voxel x='2' y='1' z='1'>#2#</voxel>"), 2,
     "the shape's cell 0 has colour 2, but the puzzle has 1 custom colours"},
    {withShape("<voxel x='2' y='1' z='1'>#1#99999999999999999999</voxel>"), 2,
     "the shape's cell 1 has colour 99999999999999999999, but the puzzle has 1 custom colours"},
    {withShape("<voxel x='0' y='1' z='1'></voxel>"), 2,
     "the attribute 'x' of <voxel> is '0', not a whole number from 1 to 256"},
    {withShape("<voxel x='-2' y='1' z='1'>##</voxel>"), 2,
     "the attribute 'x' of <voxel> is '-2', not a whole number from 1 to 256"},
    {withShape("<voxel y='1' z='1'>#</voxel>"), 2, "the <voxel> has no attribute 'x'"},
    {withShape("<voxel x='1' y='1' z='1' weight='x'>#</voxel>"), 2,
     "the attribute 'weight' of <voxel> is 'x', not a whole number from 0 to 1000000"},
    {withShape("<voxel x='1' y='1' z='1' hz='32768'>#</voxel>"), 2,
     "the attribute 'hz' of <voxel> is '32768', not a whole number from -32767 to 32767"},
    {withShape("<voxel x='1' y='1' z='1' type='2'>#</voxel>"), 2,
     "voxel type 2 is not the cube grid's (0)"},
    {withProblem("<problem><shapes><shape id='2'/></shapes></problem>"), 2,
     "the <shape> names shape '2', but the shapes are 0 to 1"},
    {withProblem("<problem><shapes><shape count='1'/></shapes></problem>"), 2,
     "the <shape> has no attribute 'id'"},
    {withProblem("<problem><shapes><shape id='0'/><shape id='0'/></shapes></problem>"), 2,
     "shape 0 is named twice in the problem"},
    {withProblem("<problem><shapes><shape id='0' min='3' max='2'/></shapes></problem>"), 2,
     "the <shape> has min 3 above max 2"},
    {withProblem("<problem><shapes><shape id='0' min='3'/></shapes></problem>"), 2,
     "the <shape> has a min but no max"},
    {withProblem("<problem><shapes><shape id='0' count='1' max='2'/></shapes></problem>"), 2,
     "the <shape> has both a count and a min or max"},
    {withProblem("<problem><shapes><shape id='0' count='257'/></shapes></problem>"), 2,
     "the attribute 'count' of <shape> is '257', not a whole number from 0 to 256"},
    {withProblem("<problem><shapes><shape id='0' min='0' max='1000'/></shapes></problem>"), 2,
     "the attribute 'max' of <shape> is '1000', not a whole number from 0 to 256"},
    {withProblem("<problem><shapes><shape id='0'><group group='1'/></shape></shapes></problem>"), 2,
     "the <group> has no attribute 'count'"},
    {withProblem("<problem>\n<result id='5'/></problem>"), 3,
     "the <result> names shape '5', but the shapes are 0 to 1"},
    {withProblem("<problem><result id='0'/><result id='1'/></problem>"), 2,
     "a second <result> in the <problem> of line 2"},
    {withProblem("<problem><bitmap><pair piece='1' result='0'/></bitmap></problem>"), 2,
     "the attribute 'piece' of <pair> is '1', not a whole number from 0 to 0"},
    {withProblem("<problem assemblies='-1'/>"), 2,
     "the attribute 'assemblies' of <problem> is '-1', not a whole number from 0 to "
     "9007199254740992"},
    {withProblem("<problem><solutions><solution/></solutions></problem>"), 2,
     "the <solution> has no <assembly>"},
    {withProblem("<problem><solutions><solution><assembly>0 0 0</assembly></solution>"
                 "</solutions></problem>"),
     2, "the <assembly> ends inside a placement: 4 numbers or 'x' each"},
    {withProblem("<problem><solutions><solution><assembly>0 0 y 1</assembly></solution>"
                 "</solutions></problem>"),
     2, "the <assembly> holds 'y' where a position from -32767 to 32767 or 'x' belongs"},
    {withProblem("<problem><solutions><solution><assembly>0 0 0 -1</assembly></solution>"
                 "</solutions></problem>"),
     2, "the <assembly> holds '-1' where a transformation from 0 to 255 or 'x' belongs"},
};

TEST(XmPuzzleReader, RefusesDamagedFilesWithTheFault) {
  for (const BadCase& c : kBadCases) {
    // The loop uses EXPECT, so one failing row does not hide the rest; the trace prints the input
    // of the row that failed.
    SCOPED_TRACE(c.xml);
    XmPuzzle puzzle;
    io::FileError error;
    EXPECT_FALSE(parseXmPuzzle(c.xml, &puzzle, &error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message, c.message);
  }
}

TEST(XmPuzzleReader, TheMessageNamesTheFileAndTheLine) {
  const std::string bad = withProblem("<problem><result id='9'/></problem>");
  const auto read = readXmPuzzle(gzipped(bad), "cage.xmpuzzle");
  // std::get throws when the variant holds the other type, so the alternative is asserted first.
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read),
            "cage.xmpuzzle:2: the <result> names shape '9', but the shapes are 0 to 1");

  const std::string whole = gzipped(kSmall);
  const auto truncated = readXmPuzzle(whole.substr(0, whole.size() / 2), "a\tb.xmpuzzle");
  ASSERT_TRUE(std::holds_alternative<std::string>(truncated));
  EXPECT_EQ(std::get<std::string>(truncated),
            "a\\tb.xmpuzzle: is truncated: its gzip data end early");
  EXPECT_TRUE(std::holds_alternative<XmPuzzle>(readXmPuzzle(kSmall, "small.xmpuzzle")));

  // The gzip layer is intact here and the fault lies in the text inside, so the wording differs
  // from that for plain bytes that are not XML.
  EXPECT_EQ(std::get<std::string>(readXmPuzzle(gzipped("just text"), "t.xmpuzzle")),
            "t.xmpuzzle: holds gzip-compressed data that are not XML");
}

TEST(XmPuzzleReader, ReadsAFileFromDisk) {
  test_support::ScratchDir dir;
  const std::filesystem::path path = dir.path() / "small.xmpuzzle";
  test_support::writeFile(path, gzipped(kSmall));
  XmPuzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(readXmPuzzleFile(path.string(), &puzzle, &error)) << error.message;
  EXPECT_EQ(puzzle.shapes.size(), 3u);
  EXPECT_FALSE(readXmPuzzleFile((dir.path() / "missing").string(), &puzzle, &error));
  // rfind with position 0 tests for a prefix; the text after it is left unchecked.
  EXPECT_EQ(error.message.rfind("cannot open: ", 0), 0u);
}

}  // namespace

}  // namespace korvandel::xmpuzzle
