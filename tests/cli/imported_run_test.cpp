// Runs of .xmpuzzle files as separate processes: the kind told by the content, the problem chosen
// with --problem and named on standard error when there are several, the faults of a choice that
// is not there, --write-puzzle's text solving as the file does, and a problem with colours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "format/puzzle_section.h"
#include "format/solution_file.h"
#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/test_support.h"

namespace korvandel::cli {

using namespace test_support;

namespace {

// Two problems of the same pieces: a 2 x 2 square, and one with a corner that may stay empty.
const char kTwoProblems[] = R"(<?xml version="1.0"?>
<puzzle version="2"><gridType type="0"/><colors/>
  <shapes>
    <voxel x="2" y="2" z="1" name="Square">####</voxel>
    <voxel x="2" y="2" z="1" name="Open square">###+</voxel>
    <voxel x="2" y="2" z="1" name="L">##_#</voxel>
    <voxel x="1" y="1" z="1" name="Unit">#</voxel>
  </shapes>
  <problems>
    <problem name="square"><shapes><shape id="2"/><shape id="3" min="0" max="1"/></shapes>
      <result id="0"/></problem>
    <problem name="open square"><shapes><shape id="2"/><shape id="3" min="0" max="1"/></shapes>
      <result id="1"/></problem>
  </problems>
</puzzle>
)";

nlohmann::json jsonOf(const ChildResult& result) {
  EXPECT_EQ(result.status, 0) << result.err;
  return nlohmann::json::parse(result.out);
}

TEST(ImportedRun, TheProblemChosenIsSolvedAndNamed) {
  const SolverWorkspace w;
  writeFile(w.work / "design.txt", kTwoProblems);  // an .xmpuzzle file by its content
  const ChildResult first = w.run({"--json", "design.txt"});
  EXPECT_EQ(first.err,
            textModeBytes("design.txt: problem 1 of 2: 'square' (--problem N chooses another)\n"));
  EXPECT_EQ(jsonOf(first).at("puzzle"), "square");
  EXPECT_EQ(jsonOf(first).at("assemblies"), 4);  // the L in each of its four turns
  const nlohmann::json second = jsonOf(w.run({"--json", "--problem", "2", "design.txt"}));
  EXPECT_EQ(second.at("puzzle"), "open square");
  // The L on the cells to fill, with the unit on the open corner or not; or the L on the open
  // corner and the unit on the cell it leaves, one of three.
  EXPECT_EQ(second.at("assemblies"), 5);
  EXPECT_NE(w.file("design-solutions.txt").find("Korvandel Cube Solver - puzzle 'open square'"),
            std::string::npos);
}

TEST(ImportedRun, AProblemThatIsNotThereIsRefused) {
  const SolverWorkspace w;
  writeFile(w.work / "design.xmpuzzle", kTwoProblems);
  writeFile(w.work / "own.txt", "box 2 1 1\npiece a\nXX\n");
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--problem", "3", "design.xmpuzzle"},
       "design.xmpuzzle: there is no problem 3 (the file holds 2)"},
      {{"--problem", "1", "own.txt"},
       "own.txt: --problem chooses a problem of an .xmpuzzle file; this is a puzzle file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    w.expectRefusal(c.args, c.error);
  }
  EXPECT_EQ(w.files(), (std::vector<std::string>{"design.xmpuzzle", "own.txt"}));
  EXPECT_EQ(w.run({"--problem", "0", "design.xmpuzzle"}).status, 2);
}

// The written puzzle is one a user can read, edit and solve: the same counts as the problem.
TEST(ImportedRun, TheWrittenPuzzleSolvesAsTheProblemDoes) {
  const SolverWorkspace w;
  writeFile(w.work / "design.xmpuzzle", kTwoProblems);
  const ChildResult written = w.run({"--write-puzzle", "--problem", "2", "design.xmpuzzle"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, textModeBytes("title open square\ntarget\nXX\nX+\n\npiece L 1\nXX\n.X\n\n"
                                       "piece Unit 0-1\nX\n"));
  writeFile(w.work / "open.txt", written.out);
  const nlohmann::json imported = jsonOf(w.run({"--json", "--problem", "2", "design.xmpuzzle"}));
  const nlohmann::json own = jsonOf(w.run({"--json", "open.txt"}));
  EXPECT_EQ(own.at("assemblies"), imported.at("assemblies"));
  EXPECT_EQ(own.at("distinct"), imported.at("distinct"));
  EXPECT_EQ(w.run({"--write-puzzle", "--json", "design.xmpuzzle"}).status, 2);  // solves nothing
}

// Two tripods of coloured arms, each the other's mirror image by its colours, fill a neutral cube;
// each lies in three layouts of the same cells, which the grids cannot show.
const char kColouredTripods[] = R"(<?xml version="1.0"?>
<puzzle version="2"><colors><color red="255" green="0" blue="0"/><color red="0" green="255" blue="0"/>
  <color red="0" green="0" blue="255"/></colors>
  <shapes>
    <voxel x="2" y="2" z="2" name="Cube">########</voxel>
    <voxel x="2" y="2" z="2" name="A">##1#2_#3___</voxel>
    <voxel x="2" y="2" z="2" name="B">##2#1_#3___</voxel>
  </shapes>
  <problems><problem><shapes><shape id="1"/><shape id="2"/></shapes><result id="0"/></problem></problems>
</puzzle>
)";

// Counted as the colours say; the section, grids only, shows an assembly's grid as often as
// there are distinct assemblies of it and reads back; what cannot carry colours is refused.
TEST(ImportedRun, AProblemWithColoursIsSolvedAndWhatCannotShowColoursIsRefused) {
  const SolverWorkspace w;
  writeFile(w.work / "tripods.xmpuzzle", kColouredTripods);
  const nlohmann::json rotations = jsonOf(w.run({"--json", "tripods.xmpuzzle"}));
  EXPECT_EQ(rotations.at("assemblies"), 72);  // 8 corners, 3 layouts of each tripod
  EXPECT_EQ(rotations.at("distinct"), 3);
  EXPECT_EQ(jsonOf(w.run({"--json", "--mirror", "tripods.xmpuzzle"})).at("distinct"), 2);
  format::PuzzleSection section;
  io::FileError error;
  ASSERT_TRUE(format::readLastPuzzleSection(w.file("tripods-solutions.txt"), &section, &error))
      << error.line << ": " << error.message;
  ASSERT_EQ(section.grids.size(), 2u);  // the last run's, with mirror images as one
  EXPECT_EQ(section.grids[0], section.grids[1]);
  const std::vector<std::string> before = w.files();
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--write-puzzle", "tripods.xmpuzzle"},
       "tripods.xmpuzzle: --write-puzzle cannot write the puzzle's colours (a puzzle file has "
       "none)"},
      {{"--part", "1/2", "tripods.xmpuzzle"},
       "tripods.xmpuzzle: --part takes no puzzle with colours (the merge rebuilds the puzzle from "
       "the parts' sections, which show no colours)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    w.expectRefusal(c.args, c.error);
  }
  EXPECT_EQ(w.files(), before);
}

}  // namespace

}  // namespace korvandel::cli
