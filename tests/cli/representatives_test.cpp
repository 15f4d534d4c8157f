// The merge's check that a grid shows its class's representative: every representative of a real
// search passes, every other image of one of its assemblies does not.
#include "cli/representatives.h"

#include <gtest/gtest.h>

#include "tests/oracle/assembly_classes.h"
#include "tests/packing/shipped_puzzles.h"

namespace korvandel::cli {

namespace {

// The tests' own working of the puzzle's classes of assemblies.
oracle::AssemblyClasses classesOf(const puzzle::Puzzle& puzzle, bool mirror) {
  auto points = [](const std::vector<geometry::Cell>& cells) {
    oracle::Shape shape;
    for (const geometry::Cell& c : cells) shape.push_back({c.x, c.y, c.z});
    return shape;
  };
  std::vector<oracle::PieceKind> kinds;
  for (const puzzle::PuzzlePiece& piece : puzzle.pieces)
    kinds.push_back({points(piece.cubes), piece.copies});
  return oracle::AssemblyClasses(points(puzzle.target), kinds, mirror);
}

// The copy numbers over the target cells in scan order of the assembly of these placements, each
// type's copies numbered in the order placed.
std::string formOf(const packing::PackingProblem& problem, std::span<const uint32_t> placements) {
  std::string form(static_cast<size_t>(problem.cell_count), '\0');
  std::vector<int> used(problem.types.size(), 0);
  for (const uint32_t p : placements) {
    const int type = problem.placement_type[p];
    const int copy =
        problem.types[static_cast<size_t>(type)].first_number + used[static_cast<size_t>(type)]++;
    for (int bit = 0; bit < problem.cell_count; ++bit) {
      if ((problem.masks[p] >> bit) & 1)
        form[problem.scan_of[static_cast<size_t>(bit)]] = static_cast<char>(copy);
    }
  }
  return form;
}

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
    const oracle::AssemblyClasses classes = classesOf(puzzle, mirror);
    int representatives_seen = 0, others_seen = 0;
    search->searchSubtree({}, [&](std::span<const uint32_t> placements) {
      const std::string representative = classes.representative(formOf(problem, placements));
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
