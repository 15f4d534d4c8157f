// A designers' problem as a puzzle of our own: what it becomes, what is refused, and (through the
// whole solver) that its counts are the definition's and the designers' own recorded ones.
#include "xmpuzzle/imported_puzzle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"
#include "tests/packing/open_reference.h"
#include "tests/test_support.h"
#include "xmpuzzle/xmpuzzle_reader.h"

namespace korvandel::xmpuzzle {

namespace {

// A 3 x 3 x 2 cage whose middle column may stay empty, a cube of two layers inside, and spare
// pieces: a bar named like another shape's number.
const char kCage[] = R"(<?xml version="1.0"?>
<puzzle version="2">
  <gridType type="0"/>
  <colors/>
  <shapes>
    <voxel x="3" y="3" z="2" name="Cage and core">#############+####</voxel>
    <voxel x="2" y="2" z="1" name="L piece">##_#</voxel>
    <voxel x="3" y="1" z="1" name="S4">###</voxel>
    <voxel x="1" y="1" z="1">#</voxel>
    <voxel x="2" y="1" z="1" name="S3">##</voxel>
  </shapes>
  <problems>
    <problem name="Cage" state="2" assemblies="7">
      <shapes>
        <shape id="1" min="2" max="5"/>
        <shape id="2" min="0" max="1"/>
        <shape id="3" min="0" max="2"/>
        <shape id="4" count="0"/>
      </shapes>
      <result id="0"/>
      <bitmap/>
    </problem>
  </problems>
</puzzle>
)";

XmPuzzle fileOf(const std::string& xml) {
  XmPuzzle file;
  io::FileError error;
  EXPECT_TRUE(parseXmPuzzle(xml, &file, &error)) << error.line << ": " << error.message;
  EXPECT_EQ(error.message, "");
  return file;
}

puzzle::Puzzle imported(const XmPuzzle& file, size_t problem = 0) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(importProblem(file, problem, "stem", &puzzle, &error))
      << error.line << ": " << error.message;
  return puzzle;
}

struct Counted {
  int64_t distinct = 0;
  int64_t assemblies = 0;
  std::multiset<std::string> grids;  // of the distinct assemblies
};

// Solved with the strategy named, or the one a run picks.
Counted solved(const puzzle::Puzzle& puzzle, bool mirror, std::string_view strategy = "") {
  packing::PackingProblem problem;
  EXPECT_EQ(packing::buildPackingProblem(puzzle, &problem), packing::kNoPieceFits);
  const auto prepared = strategy.empty() ? packing::prepareSearch(problem)
                                         : packing::findStrategy(strategy)->prepare(problem);
  packing::ParallelSearch search(*prepared, packing::targetSymmetries(prepared->problem(), mirror),
                                 packing::planWorkUnits(*prepared), 2);
  const std::atomic<bool> stop{false};
  const packing::ParallelOutcome outcome = search.run(stop);
  Counted counted{outcome.distinct, outcome.assemblies, {}};
  outcome.distinctForms([&](const packing::AssemblyForm& form) {
    counted.grids.emplace(packing::gridOf(prepared->problem(), form));
    return true;
  });
  return counted;
}

std::multiset<std::string> gridsOf(const packing::OpenReference& reference,
                                   const puzzle::Puzzle& puzzle) {
  std::multiset<std::string> grids;
  for (const std::string& form : reference.forms)
    grids.insert(form.substr(0, puzzle.target.size()));
  return grids;
}

TEST(ImportedPuzzle, AProblemBecomesATargetWithOpenCellsAndPiecesWithRanges) {
  const puzzle::Puzzle puzzle = imported(fileOf(kCage));
  EXPECT_EQ(puzzle.title, "Cage");
  EXPECT_EQ(puzzle.target.size(), 18u);
  EXPECT_EQ(puzzle::cellsOfKind(puzzle, puzzle::kMayStayEmpty), 1);
  EXPECT_EQ(puzzle.target_kind[13], puzzle::kMayStayEmpty);  // (1, 1, 1)
  ASSERT_EQ(puzzle.pieces.size(), 3u);                       // the shape of no copies is no piece
  // Names: blanks made `_`, a shape without a name by its number, a name taken by its number.
  EXPECT_EQ(puzzle.pieces[0].name, "L_piece");
  EXPECT_EQ(puzzle.pieces[1].name, "S4");
  EXPECT_EQ(puzzle.pieces[2].name, "S4_");
  EXPECT_EQ(puzzle.pieces[0].min_copies, 2);
  EXPECT_EQ(puzzle.pieces[0].copies, 5);
  EXPECT_EQ(puzzle.pieces[0].cubes, (std::vector<puzzle::Cell>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_EQ(puzzle.pieces[2].copies, 2);
}

// The solver's counts of imported problems against the definition, with and without mirror
// images: the cage above and a small burr of three bars around a void.
TEST(ImportedPuzzle, ImportedProblemsAreCountedAsTheDefinitionCounts) {
  const std::string burr = R"(<puzzle version="1"><shapes>
    <voxel x="3" y="3" z="3">_#__#__#_###+++###_#__#__#_</voxel>
    <voxel x="3" y="1" z="1">###</voxel>
    <voxel x="3" y="1" z="1">#+#</voxel>
    <voxel x="1" y="1" z="1">#</voxel>
  </shapes><problems><problem><shapes>
    <shape id="1" min="1" max="3"/><shape id="2" min="0" max="2"/><shape id="3" min="0" max="3"/>
  </shapes><result id="0"/></problem></problems></puzzle>)";
  for (const std::string& xml : {std::string(kCage), burr}) {
    const puzzle::Puzzle puzzle = imported(fileOf(xml));
    SCOPED_TRACE(puzzle.title);
    for (const bool mirror : {false, true}) {
      const packing::OpenReference reference = packing::openReference(puzzle, mirror);
      const Counted counted = solved(puzzle, mirror);
      EXPECT_GT(reference.forms.size(), 0u);
      EXPECT_EQ(counted.distinct, static_cast<int64_t>(reference.forms.size()))
          << "mirror " << mirror;
      EXPECT_EQ(counted.assemblies, reference.assemblies);
    }
  }
}

// Coloured problems, against the definition: the placements the colours allow, the orientations
// of a coloured piece told apart by colours, the symmetries keeping the cells' colours.
struct ColouredCase {
  const char* name;
  const char* colours;  // <color/> for each custom colour
  const char* shapes;   // <voxel> elements, shape 0 the result
  const char* pieces;   // <shape> elements of the problem
  const char* pairs;    // <pair> elements
};

const ColouredCase kColouredCases[] = {
    // Each domino lies across the two colours of the checker pattern, in the one layout that fits.
    {"checker cube of dominoes", "<color/><color/>",
     R"(<voxel x="2" y="2" z="2">#1#2#2#1#2#1#1#2</voxel><voxel x="2" y="1" z="1">#1#2</voxel>)",
     R"(<shape id="1" count="4"/>)", R"(<pair piece="0" result="0"/><pair piece="1" result="1"/>)"},
    // Only the corner coloured as the V's corner takes it: one orientation of the V.
    {"one orientation left", "<color/><color/>",
     R"(<voxel x="2" y="2" z="1">#1#2#2#2</voxel><voxel x="2" y="2" z="1">#1#2#2_</voxel>
        <voxel x="1" y="1" z="1">#</voxel>)",
     R"(<shape id="1"/><shape id="2"/>)",
     R"(<pair piece="0" result="0"/><pair piece="1" result="1"/>)"},
    // Colour 1 may also cover colour 2: a domino lies either way round on two cells of colour 2.
    {"a mixed pair", "<color/><color/>",
     R"(<voxel x="3" y="2" z="1">#2#2#2#1#1#2</voxel><voxel x="2" y="1" z="1">#1#2</voxel>)",
     R"(<shape id="1" count="3"/>)",
     R"(<pair piece="0" result="0"/><pair piece="1" result="1"/><pair piece="0" result="1"/>)"},
    // Tripods whose arms' colours turn the other way round: one the other's mirror image by its
    // colours alone, each in three layouts of the same cells on the neutral cube.
    {"coloured mirror tripods", "<color/><color/><color/>",
     R"(<voxel x="2" y="2" z="2">########</voxel><voxel x="2" y="2" z="2">##1#2_#3___</voxel>
        <voxel x="2" y="2" z="2">##2#1_#3___</voxel>)",
     R"(<shape id="1"/><shape id="2"/>)", ""},
    // Two of one tripod: its mirror image is no piece, so reflections relate nothing.
    {"two of one coloured tripod", "<color/><color/><color/>",
     R"(<voxel x="2" y="2" z="2">########</voxel><voxel x="2" y="2" z="2">##1#2_#3___</voxel>)",
     R"(<shape id="1" count="2"/>)", ""},
};

std::string colouredXml(const ColouredCase& c) {
  std::string colours = c.colours;
  for (size_t at; (at = colours.find("<color/>")) != std::string::npos;)
    colours.replace(at, 8, R"(<color red="9" green="9" blue="9"/>)");
  return std::string("<puzzle version=\"2\"><colors>") + colours + "</colors><shapes>" + c.shapes +
         "</shapes><problems><problem><shapes>" + c.pieces + "</shapes><result id=\"0\"/><bitmap>" +
         c.pairs + "</bitmap></problem></problems></puzzle>";
}

TEST(ImportedPuzzle, ColouredProblemsAreCountedAsTheDefinitionCounts) {
  for (const ColouredCase& c : kColouredCases) {
    const puzzle::Puzzle puzzle = imported(fileOf(colouredXml(c)));
    ASSERT_TRUE(puzzle::hasColours(puzzle));
    for (const bool mirror : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (mirror ? " --mirror" : ""));
      const packing::OpenReference reference = packing::openReference(puzzle, mirror);
      EXPECT_GT(reference.assemblies, 0);
      for (const std::string_view strategy :
           {packing::kFirstEmptyCellName, packing::kFewestOptionsName}) {
        SCOPED_TRACE(strategy);
        const Counted counted = solved(puzzle, mirror, strategy);
        EXPECT_EQ(counted.assemblies, reference.assemblies);
        EXPECT_EQ(counted.distinct, static_cast<int64_t>(reference.forms.size()));
        EXPECT_EQ(counted.grids, gridsOf(reference, puzzle));
      }
    }
  }
}

// What the cases are meant to show, counted by the definition.
TEST(ImportedPuzzle, TheColouredCasesRestrictAndTellLayoutsApart) {
  const auto reference = [](size_t k, bool mirror) {
    return packing::openReference(imported(fileOf(colouredXml(kColouredCases[k]))), mirror);
  };
  EXPECT_EQ(reference(0, false).assemblies, 9) << "the nine domino tilings, one layout each";
  EXPECT_EQ(reference(1, false).assemblies, 1);
  // Tripods: 8 corners for the first, 3 layouts each of both, 72 assemblies; colours keep the
  // grids of some distinct assemblies equal.
  const packing::OpenReference tripods = reference(3, false);
  EXPECT_EQ(tripods.assemblies, 72);
  const std::multiset<std::string> grids =
      gridsOf(tripods, imported(fileOf(colouredXml(kColouredCases[3]))));
  EXPECT_LT(std::set<std::string>(grids.begin(), grids.end()).size(), grids.size());
  EXPECT_LT(reference(3, true).forms.size(), tripods.forms.size());
  EXPECT_EQ(reference(4, true).forms.size(), reference(4, false).forms.size());
}

TEST(ImportedPuzzle, WhatThePuzzleModelCannotSayIsRefused) {
  struct Case {
    const char* shapes;
    const char* problem;
    io::FileError error;
  };
  const Case cases[] = {
      {R"(<voxel x="2" y="1" z="1">++</voxel><voxel x="1" y="1" z="1">#</voxel>)",
       R"(<problem maxHoles="1"><shapes><shape id="1" count="1"/></shapes><result id="0"/></problem>)",
       {6, "a bound on the cells left empty (maxHoles 1) is not supported"}},
      {R"(<voxel x="2" y="1" z="1">##</voxel>)",
       R"(<problem><shapes/></problem>)",
       {6, "the problem has no result shape"}},
      {R"(<voxel x="2" y="1" z="1">__</voxel><voxel x="1" y="1" z="1">#</voxel>)",
       R"(<problem><shapes><shape id="1" count="1"/></shapes><result id="0"/></problem>)",
       {5, "the result shape has no cube"}},
      {R"(<voxel x="3" y="1" z="1">###</voxel><voxel x="3" y="1" z="1">#_#</voxel>)",
       R"(<problem><shapes><shape id="1" count="1"/></shapes><result id="0"/></problem>)",
       {7, "piece 'S2' is not face-connected"}},
      {R"(<voxel x="3" y="1" z="1">###</voxel><voxel x="1" y="1" z="1">#</voxel>)",
       R"(<problem><shapes><shape id="1" count="2"/></shapes><result id="0"/></problem>)",
       {0, "the pieces have 2 cubes, the target 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.message);
    const std::string xml = std::string(
                                "<puzzle version=\"2\">\n<colors><color red=\"1\" green=\"2\" "
                                "blue=\"3\"/></colors>\n<shapes>\n") +
                            c.shapes + "\n</shapes>\n<problems>\n" + c.problem +
                            "\n</problems></puzzle>";
    puzzle::Puzzle puzzle;
    io::FileError error;
    EXPECT_FALSE(importProblem(fileOf(xml), 0, "stem", &puzzle, &error));
    EXPECT_EQ(error.message, c.error.message);
  }
}

// The designers' own example files, beside the repository: the assemblies they recorded are the
// distinct ones of the default convention; with mirror images as one, the six-piece burrs have
// 588.
TEST(ImportedPuzzle, TheDesignersExampleFilesGiveTheirRecordedCounts) {
  struct Example {
    const char* file;
    int64_t recorded;
    int64_t with_mirror;
  };
  for (const Example& example : {Example{"CubeInCage.xmpuzzle", 96, -1},
                                 Example{"SolidSixPieceBurrs.xmpuzzle", 1063, 588}}) {
    SCOPED_TRACE(example.file);
    const std::filesystem::path path =
        std::filesystem::path(KORVANDEL_SHARED_BURR_DIR) / example.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    XmPuzzle file;
    io::FileError error;
    ASSERT_TRUE(readXmPuzzleFile(path.string(), &file, &error)) << error.message;
    ASSERT_EQ(file.problems.front().assemblies, static_cast<uint64_t>(example.recorded));
    const puzzle::Puzzle puzzle = imported(file);
    EXPECT_EQ(solved(puzzle, false).distinct, example.recorded);
    if (example.with_mirror >= 0) {
      EXPECT_EQ(solved(puzzle, true).distinct, example.with_mirror);
    }
  }
}

}  // namespace

}  // namespace korvandel::xmpuzzle
