// Recorded solutions as cells and as trees of separations: the transformations, hotspots, the
// copies an assembly names, and both forms of a recorded disassembly, with their faults.
#include "xmpuzzle/recorded_assembly.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "xmpuzzle/xmpuzzle_reader.h"

namespace korvandel::xmpuzzle {

namespace {

using geometry::Cell;

// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
// stand in a function that returns one.
XmPuzzle fileOf(const std::string& xml) {
  XmPuzzle file;
  io::FileError error;
  EXPECT_TRUE(parseXmPuzzle(xml, &file, &error)) << error.line << ": " << error.message;
  return file;
}

// A 2 x 1 x 1 bar (hotspot at its second cell) twice and a cube, in a 3 x 2 x 1 result; the
// solution given by its inner XML.
std::string barsAndCube(const std::string& solution) {
  return R"(<puzzle version="2"><shapes>
    <voxel x="3" y="2" z="1">#####+</voxel>
    <voxel x="2" y="1" z="1" hx="1" weight="3">##</voxel>
    <voxel x="1" y="1" z="1">#</voxel>
  </shapes><problems><problem><shapes>
    <shape id="1" count="2" group="4"/><shape id="2" min="0" max="2"/>
  </shapes><result id="0"/><solutions><solution>)" +
         solution + "</solution></solutions></problem></problems></puzzle>";
}

// Takes the images of the three unit vectors as the columns of each transformation. Determinant 1
// rules out mirror images, and the set rules out the same rotation under two numbers.
TEST(RecordedAssembly, TheTransformationsAreTheTwentyFourRotations) {
  std::set<std::tuple<int, int, int, int, int, int>> seen;
  for (int t = 0; t < kRecordedRotations; ++t) {
    const Cell x = transformedCell(t, {1, 0, 0}), y = transformedCell(t, {0, 1, 0}),
               z = transformedCell(t, {0, 0, 1});
    // The triple product x · (y × z) of the images; a reflection would give -1.
    const int det = x.x * (y.y * z.z - y.z * z.y) - x.y * (y.x * z.z - y.z * z.x) +
                    x.z * (y.x * z.y - y.y * z.x);
    EXPECT_EQ(det, 1) << "t " << t;
    // The image of z follows from those of x and y in a rotation, so these six numbers are enough
    // to tell two rotations apart.
    EXPECT_TRUE(seen.insert({x.x, x.y, x.z, y.x, y.y, y.z}).second) << "t " << t;
  }
  // Spot checks that fix the numbering, which the loop above leaves open: t is four times the
  // index of A plus the number of Q turns, so 21 = 4 * 5 + 1 is A_5 after one Q.
  EXPECT_EQ(transformedCell(1, {0, 1, 0}), (Cell{0, 0, 1}));   // Q: y to z
  EXPECT_EQ(transformedCell(1, {0, 0, 1}), (Cell{0, -1, 0}));  // and z to -y
  EXPECT_EQ(transformedCell(4, {1, 0, 0}), (Cell{0, 0, 1}));   // A_1: x to z
  EXPECT_EQ(transformedCell(16, {1, 0, 0}), (Cell{0, 1, 0}));  // A_4: x to y
  EXPECT_EQ(transformedCell(21, {0, 1, 0}), (Cell{0, 0, 1}));  // A_5 Q: y to z, kept by A_5
}

// The hotspot is turned with the shape and then moved to the recorded position. For the second bar
// the half turn takes the hotspot (1, 0, 0) to (-1, 0, 0); bringing that to (1, 1, 0) is a shift
// of (2, 1, 0), so the bar's cells (0, 0, 0) and (1, 0, 0) land on (2, 1, 0) and (1, 1, 0).
TEST(RecordedAssembly, CopiesLandOnTheResultThroughHotspotAndTurn) {
  // The first bar as drawn, its hotspot at (1, 0, 0); the second turned a half turn about z
  // (t = 8, A_2), its hotspot at (1, 1, 0); one cube of the two allowed.
  const XmPuzzle file = fileOf(barsAndCube("<assembly>1 0 0 0 1 1 0 8 2 0 0 0 x</assembly>"));
  std::vector<RecordedCopy> copies;
  io::FileError error;
  ASSERT_TRUE(recordedCopies(file, file.problems[0], file.problems[0].recorded_solutions[0],
                             &copies, &error))
      << error.message;
  // The fourth entry, x, yields no RecordedCopy at all rather than an empty one.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].cells, (std::vector<Cell>{{0, 0, 0}, {1, 0, 0}}));
  // The vectors are compared in order: cells keep the order of the shape's own cells and are not
  // sorted after the turn.
  EXPECT_EQ(copies[1].cells, (std::vector<Cell>{{2, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(copies[2].cells, (std::vector<Cell>{{2, 0, 0}}));
  // The weight comes from the <voxel> of the shape, the group from the <shape> entry of the
  // problem; the cube names no group and gets 0.
  EXPECT_EQ(copies[1].weight, 3);
  EXPECT_EQ(copies[1].group, 4);
  // Copies are numbered through the whole problem: this is the first cube, but the two bars before
  // it take 0 and 1.
  EXPECT_EQ(copies[2].copy, 2);
  EXPECT_EQ(copies[2].group, 0);
}

TEST(RecordedAssembly, AnAssemblyOfOtherCopiesOrOfAMirrorImageIsRefused) {
  struct Case {
    const char* assembly;
    const char* message;
  };
  // The problem allows 2 + 2 = 4 copies, and a copy left out must still be written as x: three
  // entries are too few and five too many. Transformation 24 is the first number past the
  // rotations 0 to 23.
  const Case cases[] = {
      {"1 0 0 0 1 1 0 8 2 0 0 0", "the assembly names 3 piece copies, fewer than the problem's"},
      {"1 0 0 0 1 1 0 8 x x x", "the assembly names 5 piece copies, not the problem's 4"},
      {"1 0 0 24 1 1 0 8 x x",
       "the assembly places a mirror image (transformation 24), which is not supported"},
  };
  for (const Case& c : cases) {
    const XmPuzzle file =
        fileOf(barsAndCube(std::string("<assembly>") + c.assembly + "</assembly>"));
    std::vector<RecordedCopy> copies;
    io::FileError error;
    EXPECT_FALSE(recordedCopies(file, file.problems[0], file.problems[0].recorded_solutions[0],
                                &copies, &error));
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.line, 7);  // the <solution>
  }
}

// Reads the separations of a solution that leaves out its four copies, since these cases turn only
// on what is recorded beside the assembly. An empty result can mean that none is recorded or that
// the text is refused; callers tell the two apart by error->message.
std::optional<disassembly::SeparationTree> separationsOf(const std::string& recorded,
                                                         io::FileError* error) {
  const XmPuzzle file = fileOf(barsAndCube("<assembly>x x x x</assembly>" + recorded));
  std::optional<disassembly::SeparationTree> tree;
  if (!recordedSeparations(file.problems[0].recorded_solutions[0], &tree, error)) {
    EXPECT_FALSE(tree.has_value());
  }
  return tree;
}

TEST(RecordedAssembly, SeparationsFromEitherRecordedForm) {
  const std::string state = "<state><dx>0 0 0</dx><dy>0 0 0</dy><dz>0 0 0</dz></state>";
  struct Case {
    std::string recorded;
    std::string level;  // "" for none recorded
  };
  // The numbers list states, parent before children, with a 0 where a branch ends, so three
  // separations need four zeros. A level is the states less one: 5, 10 and 4 give 4.9.3, while 2,
  // 3 and 2 give 1, 2 and 1, of which the last 1 is left off. In the XML form, three states in
  // each of two separations give 2.2, and the nested one holding only <pieces> adds no level.
  const Case cases[] = {
      {"", ""},
      {"<separationInfo>2 3 2 0 0 0 0</separationInfo>", "1.2"},
      {"<separationInfo> 5 10 4 0 0 0 0 </separationInfo>", "4.9.3"},
      {"<separation>" + state + state + state + "<separation type='removed'>" + state + state +
           state +
           "</separation><separation type='left'><pieces "
           "count='1'>0</pieces></separation></separation>",
       "2.2"},
  };
  for (const Case& c : cases) {
    io::FileError error;
    const auto tree = separationsOf(c.recorded, &error);
    EXPECT_EQ(error.message, "");
    EXPECT_EQ(tree ? disassembly::levelString(*tree) : "", c.level) << c.recorded;
  }
}

TEST(RecordedAssembly, SeparationsThatAreNoTreeAreRefused) {
  const std::string state = "<state/>";
  struct Case {
    std::string recorded;
    const char* message;
  };
  // One separation needs exactly two zeros, so "2 0" ends too early and "2 0 0 0" has a number
  // left over. "1 0 0" has the right shape, but a single state makes no move.
  const Case cases[] = {
      {"<separationInfo>2 0</separationInfo>", "the <separationInfo> is not a tree of separations"},
      {"<separationInfo>2 0 0 0</separationInfo>",
       "the <separationInfo> is not a tree of separations"},
      {"<separationInfo>1 0 0</separationInfo>",
       "the <separationInfo> is not a tree of separations"},
      {"<separationInfo>2 0 x</separationInfo>",
       "the <separationInfo> holds something other than whole numbers"},
      {"<separation>" + state + "</separation>",
       "a <separation> holds one <state>, fewer than the two of a move"},
      {"<separation>" + state + state +
           "<separation type='left'/><separation type='left'/></separation>",
       "a <separation> inside another is neither its one 'left' nor its one 'removed'"},
  };
  for (const Case& c : cases) {
    io::FileError error;
    // The returned tree is not needed, as separationsOf itself checks that a refusal leaves it
    // empty.
    separationsOf(c.recorded, &error);
    EXPECT_EQ(error.message, c.message) << c.recorded;
  }
}

}  // namespace

}  // namespace korvandel::xmpuzzle
