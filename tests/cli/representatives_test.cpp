// The merge's check that a grid shows its class's representative: every representative of a real
// search passes, every other image of one of its assemblies does not.
#include "cli/representatives.h"

#include <gtest/gtest.h>

#include "tests/packing/shipped_puzzles.h"

namespace korvandel::cli {

namespace {

TEST(Representatives, PassOnlyTheRepresentativeOfEachClass) {
  for (const bool mirror : {false, true}) {
    SCOPED_TRACE(mirror ? "rotations and reflections" : "rotations");
    const puzzle::Puzzle puzzle = packing::shippedPuzzle("korvandel.txt");
    const std::unique_ptr<packing::PreparedSearch> search = packing::searchOf(puzzle);
    const packing::PackingProblem& problem = search->problem();
    const std::vector<packing::TargetSymmetry> symmetries =
        packing::targetSymmetries(problem, mirror);
    Representatives representatives;
    ASSERT_EQ(representatives.build(puzzle, mirror), packing::kNoPieceFits);
    int representatives_seen = 0, others_seen = 0;
    search->searchSubtree({}, [&](std::span<const uint32_t> placements) {
      const packing::AssemblyForm representative =
          packing::canonicalForm(problem, symmetries, placements);
      EXPECT_TRUE(representatives.shows(representative));
      ++representatives_seen;
      for (const packing::TargetSymmetry& symmetry : symmetries) {
        const packing::AssemblyForm image = packing::canonicalForm(problem, {symmetry}, placements);
        if (image == representative) continue;
        EXPECT_FALSE(representatives.shows(image));
        ++others_seen;
      }
    });
    EXPECT_GT(representatives_seen, 0);
    EXPECT_GT(others_seen, 0);
  }
}

TEST(Representatives, NameAPieceThatFitsNowhere) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(
      puzzle::parsePuzzleText("box 2 2 1\npiece unit\nX\npiece bar\nXXX\n", &puzzle, &error));
  Representatives representatives;
  EXPECT_EQ(representatives.build(puzzle, false), 1);
}

}  // namespace

}  // namespace korvandel::cli
