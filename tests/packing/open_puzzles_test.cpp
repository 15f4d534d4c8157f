// Puzzles whose targets have cells that may stay empty and whose pieces have ranges of copies:
// the search, on threads, in work units, counting only, against the definition
// (tests/packing/open_reference.h).
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "packing/distinct_assemblies.h"
#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"
#include "puzzle/puzzle_file.h"
#include "tests/packing/open_reference.h"

namespace korvandel::packing {

namespace {

struct OpenCase {
  const char* name;
  const char* text;
};

const OpenCase kOpenCases[] = {
    // A cell in the middle that a piece may cover, and pieces that may all be left out but one.
    {"square around a cell that may stay empty",
     "target\nXXX\nX+X\nXXX\npiece L 0-3\nXX\nX.\npiece domino 0-4\nXX\npiece unit 0-1\nX\n"},
    // A single copy that every assembly uses: the search places it once per orbit.
    {"box with two corners that may stay empty",
     "target\nX+\nXX\n/\nXX\n+X\npiece V 1\nXX\nX.\npiece screw 0-1\nXX\nX.\n/\n..\nX.\n"
     "piece unit 0-3\nX\npiece domino 0-2\nXX\n"},
    // Ranges alone: every cell filled, any copies that fit.
    {"ranges in a full box",
     "box 3 2 1\npiece domino 0-3\nXX\npiece L 0-2\nXX\nX.\npiece bar 0-2\nXXX\n"},
    // Mirror images of one another, one of them always used: an assembly with both turns into an
    // assembly, one with the first alone does not.
    {"a mirror pair, one of them always used",
     "target\nXX\nX+\n/\nXX\nXX\n/\n+X\nXX\npiece right 1\nXX\n.X\n/\n..\n.X\npiece left "
     "0-1\nXX\nX.\n"
     "/\n..\nX.\npiece L 0-2\nXXX\nX..\npiece unit 0-2\nX\npiece V 0-2\nXX\nX.\n"},
    // Closed: ranges whose only choice is every copy.
    {"a range with one choice", "box 2 2 1\npiece domino 0-2\nXX\npiece unit 0-1\nX\n"},
};

puzzle::Puzzle puzzleOf(const char* text) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(puzzle::parsePuzzleText(text, &puzzle, &error))
      << error.line << ": " << error.message;
  return puzzle;
}

std::unique_ptr<PreparedSearch> searchOf(const puzzle::Puzzle& puzzle) {
  PackingProblem problem;
  EXPECT_EQ(buildPackingProblem(puzzle, &problem), kNoPieceFits);
  return prepareSearch(problem);
}

ParallelOutcome searchOn(const PreparedSearch& prepared, bool mirror, int threads, bool forms) {
  const std::atomic<bool> never{false};
  ParallelSearch search(prepared, targetSymmetries(prepared.problem(), mirror),
                        planWorkUnits(prepared, 16), threads, KeptAssemblies{forms});
  return search.run(never);
}

std::set<std::string> formsOf(const ParallelOutcome& outcome) {
  std::set<std::string> forms;
  outcome.distinctForms([&forms](const AssemblyForm& form) {
    forms.insert(form);
    return true;
  });
  return forms;
}

TEST(OpenPuzzles, EveryAssemblyAndRepresentativeIsTheDefinitions) {
  for (const OpenCase& c : kOpenCases) {
    const puzzle::Puzzle puzzle = puzzleOf(c.text);
    const std::unique_ptr<PreparedSearch> search = searchOf(puzzle);
    EXPECT_EQ(search->strategyName(), kFirstEmptyCellName);
    for (const bool mirror : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (mirror ? " --mirror" : ""));
      const OpenReference reference = openReference(puzzle, mirror);
      ASSERT_GT(reference.assemblies, 0);
      for (const int threads : {1, 3}) {
        const ParallelOutcome kept = searchOn(*search, mirror, threads, true);
        EXPECT_EQ(kept.assemblies, reference.assemblies) << threads << " threads";
        EXPECT_EQ(formsOf(kept), reference.forms) << threads << " threads";
        const ParallelOutcome counted = searchOn(*search, mirror, threads, false);
        EXPECT_EQ(counted.assemblies, reference.assemblies) << threads << " threads, counting";
        EXPECT_EQ(counted.distinct, static_cast<int64_t>(reference.forms.size()))
            << threads << " threads, counting";
      }
    }
  }
}

// The cases above are not all alike: some assembly leaves a cell empty, some uses fewer copies
// than a piece has, and reflections relate some assemblies but not others.
TEST(OpenPuzzles, TheCasesLeaveCellsEmptyAndCopiesUnused) {
  const OpenReference holes = openReference(puzzleOf(kOpenCases[0].text), false);
  EXPECT_TRUE(std::any_of(holes.forms.begin(), holes.forms.end(),
                          [](const std::string& f) { return f.find('\0') != std::string::npos; }));
  EXPECT_TRUE(std::any_of(holes.forms.begin(), holes.forms.end(),
                          [](const std::string& f) { return f.find('\0') == std::string::npos; }));
  const puzzle::Puzzle pair = puzzleOf(kOpenCases[3].text);
  const size_t rotations = openReference(pair, false).forms.size();
  const size_t mirrored = openReference(pair, true).forms.size();
  EXPECT_LT(mirrored, rotations);
  EXPECT_GT(2 * mirrored, rotations) << "some assemblies are not related to their mirror images";
}

// Every split is the whole search, its empty steps included; each assembly's path starts with the
// unit that holds it.
TEST(OpenPuzzles, WorkUnitsAndPathsCoverTheWholeSearch) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<PreparedSearch> search = searchOf(puzzleOf(c.text));
    std::vector<std::vector<uint32_t>> assemblies;
    const int64_t whole =
        search
            ->searchSubtree({},
                            [&](std::span<const uint32_t> placements) {
                              assemblies.emplace_back(placements.begin(), placements.end());
                            })
            .assemblies;
    for (int depth = 1; depth <= 4; ++depth) {
      int64_t in_units = 0;
      for (const WorkUnit& unit : search->splitSearch(depth)) {
        in_units += search->searchSubtree(unit, [](std::span<const uint32_t>) {}).assemblies;
      }
      EXPECT_EQ(in_units, whole) << "depth " << depth;
    }
    for (const std::vector<uint32_t>& assembly : assemblies) {
      const WorkUnit path = search->pathTo(assembly);
      ASSERT_FALSE(path.empty());
      std::vector<uint32_t> found;
      search->searchSubtree(path, [&](std::span<const uint32_t> placements) {
        found.assign(placements.begin(), placements.end());
      });
      EXPECT_EQ(found, assembly);
    }
  }
  // Without one of its placements an assembly of a full box is none.
  const std::unique_ptr<PreparedSearch> full = searchOf(puzzleOf(kOpenCases[2].text));
  std::vector<uint32_t> short_of_one;
  full->searchSubtree({}, [&](std::span<const uint32_t> placements) {
    short_of_one.assign(placements.begin(), placements.end() - 1);
  });
  EXPECT_TRUE(full->pathTo(short_of_one).empty());
}

// Only the first-empty-cell strategy searches an open problem; a closed one keeps every strategy.
TEST(OpenPuzzles, OnlyStrategiesThatSupportAProblemArePrepared) {
  PackingProblem open, closed;
  ASSERT_EQ(buildPackingProblem(puzzleOf(kOpenCases[0].text), &open), kNoPieceFits);
  ASSERT_EQ(buildPackingProblem(puzzleOf("box 2 1 1\npiece d\nXX\n"), &closed), kNoPieceFits);
  EXPECT_TRUE(open.isOpen());
  EXPECT_FALSE(closed.isOpen());
  EXPECT_FALSE(findStrategy(kFewestOptionsName)->supports(open));
  EXPECT_TRUE(findStrategy(kFewestOptionsName)->supports(closed));
  EXPECT_TRUE(findStrategy(kFirstEmptyCellName)->supports(open));
  EXPECT_EQ(prepareSearch(open)->strategyName(), kFirstEmptyCellName);
}

// A piece that need not be used may fit nowhere; one that must be, may not.
TEST(OpenPuzzles, APieceThatNeedNotBeUsedMayFitNowhere) {
  PackingProblem problem;
  EXPECT_EQ(buildPackingProblem(puzzleOf("box 2 1 1\npiece d\nXX\npiece bar 0-1\nXXX\n"), &problem),
            kNoPieceFits);
  EXPECT_EQ(buildPackingProblem(puzzleOf("target\nXX+\npiece d 0-1\nXX\npiece bar 0-1\nXXXX\n"),
                                &problem),
            kNoPieceFits);
  EXPECT_EQ(
      openReference(puzzleOf("box 2 1 1\npiece d\nXX\npiece bar 0-1\nXXX\n"), false).assemblies, 1);
}

}  // namespace

}  // namespace korvandel::packing
