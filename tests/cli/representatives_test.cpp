// The merge's checks against the classes of assemblies: every representative of a real search
// passes, every other image of one of its assemblies does not; and each class's assemblies in all
// and in each part are what the parts' own searches find.
#include "cli/representatives.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "packing/parallel/parallel_search.h"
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
    for (const uint16_t cell : problem.cellsOf(p)) form[problem.scan_of[cell]] = static_cast<char>(copy);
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

// Each part searched on its own: its distinct assemblies are the classes with assemblies in its
// units, and it finds their assemblies there; over all parts each class's shares are its size, and
// the sizes add up to the whole search's assemblies, under either convention.
TEST(Representatives, ClassSharesAreWhatEachPartFinds) {
  struct Case {
    const char* file;
    bool mirror;
    int parts;
  };
  for (const Case& c : {Case{"soma.txt", false, 3}, Case{"soma.txt", true, 4},
                        Case{"pentomino-2x3x10.txt", false, 3}, Case{"pentomino-2x3x10.txt", true, 5},
                        Case{"korvandel.txt", false, 2}, Case{"blocks-and-units.txt", true, 3},
                        Case{"frame.txt", true, 1}}) {
    SCOPED_TRACE(std::string(c.file) + (c.mirror ? " with reflections" : ""));
    const puzzle::Puzzle puzzle = packing::shippedPuzzle(c.file);
    const std::unique_ptr<packing::PreparedSearch> search = packing::searchOf(puzzle);
    Representatives representatives;
    ASSERT_EQ(representatives.build(puzzle, c.mirror), packing::kNoPieceFits);
    const std::vector<packing::WorkUnit> units = packing::planWorkUnits(*search);
    EXPECT_EQ(representatives.cut(), packing::digestOf(search->problem(), units));

    std::map<format::Grid, std::set<int>> parts_of_class;
    int64_t whole = 0;
    for (int k = 1; k <= c.parts; ++k) {
      const std::atomic<bool> never{false};
      const packing::ParallelOutcome part =
          packing::ParallelSearch(*search, packing::targetSymmetries(search->problem(), c.mirror),
                                  packing::unitsOfPart(units, k, c.parts), 2)
              .run(never);
      int64_t in_part = 0;
      part.distinctForms([&](const packing::AssemblyForm& form) {
        parts_of_class[form].insert(k);
        for (const auto& [share_part, assemblies] :
             representatives.sharesOf(form, c.parts).in_parts) {
          if (share_part == k) in_part += assemblies;
        }
        return true;
      });
      EXPECT_EQ(in_part, part.assemblies) << "part " << k;
      whole += part.assemblies;
    }
    int64_t sizes = 0;
    for (const auto& [form, parts] : parts_of_class) {
      const ClassShares shares = representatives.sharesOf(form, c.parts);
      std::set<int> with_shares;
      int64_t shared = 0;
      for (const auto& [k, assemblies] : shares.in_parts) {
        with_shares.insert(k);
        shared += assemblies;
      }
      EXPECT_EQ(with_shares, parts);
      EXPECT_EQ(shared, shares.size);
      sizes += shares.size;
    }
    EXPECT_EQ(sizes, whole);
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
