// The general solver on the shipped puzzles: counts that can be checked by hand or are well known,
// the orientations and mirror partners behind them, and the split into work units.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "packing/distinct_assemblies.h"
#include "packing/packing_problem.h"
#include "packing/strategy/first_empty_cell_search.h"
#include "packing/target_symmetry.h"
#include "puzzle/puzzle_file.h"
#include "tests/packing/reference_packing.h"
#include "tests/packing/shipped_puzzles.h"

namespace korvandel::packing {

using namespace korvandel::geometry;
using namespace korvandel::puzzle;

namespace {

struct Counts {
  int64_t assemblies;
  int64_t distinct;
  std::set<AssemblyForm> forms;
};

// The whole search of a problem, handing each assembly (placements of that problem) over.
using WholeSearch = std::function<int64_t(const AssemblyHandler& handler)>;

Counts solve(const PackingProblem& problem, const WholeSearch& search, bool mirror) {
  const std::vector<TargetSymmetry> symmetries = targetSymmetries(problem, mirror);
  DistinctAssemblies distinct;
  const int64_t assemblies = search([&](std::span<const uint32_t> placements) {
    distinct.add(canonicalForm(problem, symmetries, placements));
  });
  return {assemblies, distinct.count(), distinct.forms()};
}

Counts solve(const PreparedSearch& search, bool mirror) {
  auto whole = [&search](const AssemblyHandler& handler) {
    return search.searchSubtree({}, handler).assemblies;
  };
  return solve(search.problem(), whole, mirror);
}

puzzle::Puzzle puzzleOfText(const char* text) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(puzzle::parsePuzzleText(text, &puzzle, &error)) << error.message;
  return puzzle;
}

struct CountCase {
  const char* file;
  bool mirror;
  int64_t assemblies;
  int64_t distinct;
  size_t symmetries;
};

const CountCase kCountCases[] = {
    // The built-in cube: a piece without a mirror partner, so reflections relate nothing.
    {"korvandel.txt", false, 48, 2, 24},
    {"korvandel.txt", true, 48, 2, 24},
    {"soma.txt", false, 11520, 480, 24},
    {"soma.txt", true, 11520, 240, 48},
    // Identical copies: six blocks and three units are not told apart among themselves.
    {"blocks-and-units.txt", false, 8, 1, 24},
    // A drawn target with a hole: the frame's two fillings are a quarter turn apart.
    {"frame.txt", false, 2, 1, 8},
    // Flat pieces must turn over: one filling holds both copies in the other hand.
    {"turn-over.txt", false, 2, 1, 4},
    {"turn-over.txt", true, 2, 1, 8},
    {"no-solution.txt", false, 0, 0, 2},
    {"corner.txt", false, 24, 1, 24},
    // A box side beyond 16: the two ways of the long strip, each turned four ways.
    {"pentomino-3x20.txt", false, 8, 2, 4},
    {"pentomino-3x20.txt", true, 8, 2, 8},
};

// Targets beyond 128 cells and puzzles of up to 256 copies, counted by hand: the one piece that
// is not a unit cube lies anywhere (assemblies: its placements); the distinct ones are its orbits
// under the box's symmetries (Burnside's lemma).
struct BigCase {
  const char* name;
  const char* text;
  bool mirror;
  int64_t assemblies;
  int64_t distinct;
};

const BigCase kBigCases[] = {
    // 256 cells, 255 copies: a domino along x or y (2 x 64 places each) or z (4 x 63).
    {"domino", "box 2 2 64\npiece domino\nXX\npiece unit 254\nX\n", false, 508, 64},
    {"domino", "box 2 2 64\npiece domino\nXX\npiece unit 254\nX\n", true, 508, 64},
    // 258 cells, 256 copies: a bar of three along y (2 x 43 places) or z (6 x 41).
    {"bar", "box 2 3 43\npiece bar\nXXX\npiece unit 255\nX\n", false, 332, 84},
    {"bar", "box 2 3 43\npiece bar\nXXX\npiece unit 255\nX\n", true, 332, 64},
    // 512 cells: eight plates stacked along one of the three axes.
    {"plates",
     "box 8 8 8\npiece plate 8\nXXXXXXXX\nXXXXXXXX\nXXXXXXXX\nXXXXXXXX\nXXXXXXXX\nXXXXXXXX\n"
     "XXXXXXXX\nXXXXXXXX\n",
     false, 3, 1},
};

TEST(Packing, CountsAssembliesAndDistinctOnes) {
  for (const CountCase& c : kCountCases) {
    const std::unique_ptr<PreparedSearch> search = shippedSearch(c.file);
    const Counts counts = solve(*search, c.mirror);
    EXPECT_EQ(counts.assemblies, c.assemblies) << c.file << (c.mirror ? " --mirror" : "");
    EXPECT_EQ(counts.distinct, c.distinct) << c.file << (c.mirror ? " --mirror" : "");
    EXPECT_EQ(targetSymmetries(search->problem(), c.mirror).size(), c.symmetries) << c.file;
  }
}

// Every strategy, each with masks of the target's width.
TEST(Packing, BigTargetsAndManyCopiesAreCounted) {
  for (const BigCase& c : kBigCases) {
    SCOPED_TRACE(std::string(c.name) + (c.mirror ? " --mirror" : ""));
    PackingProblem problem;
    ASSERT_EQ(buildPackingProblem(puzzleOfText(c.text), &problem), kNoPieceFits);
    for (const SearchStrategy* strategy : searchStrategies()) {
      const Counts counts = solve(*strategy->prepare(problem), c.mirror);
      EXPECT_EQ(counts.assemblies, c.assemblies) << strategy->name();
      EXPECT_EQ(counts.distinct, c.distinct) << strategy->name();
    }
  }
}

// The mask types at their words' edges, against what a bit-by-bit reading says.
TEST(Packing, WideMasksKeepEveryCell) {
  for (const int cell : {0, 1, 63, 64, 127, 128, 255, 256, 511}) {
    SCOPED_TRACE(cell);
    const Mask512 bit = cellBit<Mask512>(cell);
    EXPECT_EQ(lowestCell(bit), cell);
    EXPECT_EQ(cellCount(firstCells<Mask512>(cell + 1)), cell + 1);
    EXPECT_EQ(lowestCell(~firstCells<Mask512>(cell)), cell);
    EXPECT_EQ(firstCells<Mask512>(cell + 1) ^ firstCells<Mask512>(cell), bit);
    EXPECT_EQ(withoutLowest(bit | cellBit<Mask512>(511)), cell == 511 ? Mask512{} : cellBit<Mask512>(511));
    EXPECT_TRUE(isEmpty(bit & ~bit));
    EXPECT_FALSE(isEmpty(bit & firstCells<Mask512>(512)));
    if (cell < 256) {
      EXPECT_EQ(lowestCell(cellBit<Mask256>(cell) | cellBit<Mask256>(255)), cell);
    }
    if (cell < 128) {
      EXPECT_EQ(lowestCell(cellBit<CellMask>(cell)), cell);
      EXPECT_EQ(cellCount(firstCells<CellMask>(cell + 1)), cell + 1);
    }
  }
}

// Every width of the search's masks finds the same assemblies: the one a run picks and the wider
// ones, for cells and for piece types.
TEST(Packing, EveryMaskWidthFindsTheSameAssemblies) {
  for (const char* file : {"soma.txt", "blocks-and-units.txt", "turn-over.txt", "frame.txt"}) {
    SCOPED_TRACE(file);
    const PackingProblem problem = problemOf(shippedPuzzle(file));
    const Counts expected = solve(*prepareSearch(problem), true);
    auto check = [&]<class M, class T>(std::type_identity<first_empty_cell::Tables<M, T>>) {
      const first_empty_cell::Tables<M, T> tables = first_empty_cell::tablesOf<M, T>(problem);
      auto search = [&tables](const AssemblyHandler& handler) {
        return first_empty_cell::searchSubtree(tables, {}, handler).assemblies;
      };
      const Counts counts = solve(tables.problem, search, true);
      EXPECT_EQ(counts.assemblies, expected.assemblies) << kMaskCells<M> << " " << kMaskCells<T>;
      EXPECT_EQ(counts.forms, expected.forms) << kMaskCells<M> << " " << kMaskCells<T>;
    };
    using first_empty_cell::Tables;
    check(std::type_identity<Tables<CellMask, uint64_t>>{});
    check(std::type_identity<Tables<CellMask, Mask256>>{});
    check(std::type_identity<Tables<Mask256, uint64_t>>{});
    check(std::type_identity<Tables<Mask256, Mask256>>{});
    check(std::type_identity<Tables<Mask512, uint64_t>>{});
    check(std::type_identity<Tables<Mask512, Mask256>>{});
  }
}

// Small puzzles whose assemblies the straightforward reference enumerates, each chosen for a case
// the search's shortcuts must get right.
struct ReferenceCase {
  const char* name;
  puzzle::Puzzle puzzle;
};

// The bar, restricted, fills one side: a half turn maps it onto itself and swaps the two ways of
// filling the rest with the other two pieces on either end.
constexpr const char* kBarAlongASide =
    "box 3 3 1\npiece bar\nXXX\npiece L\nXXX\nX..\npiece domino\nXX\n";

std::vector<ReferenceCase> referenceCases() {
  return {
      {"corner: a cube's 24 rotations", shippedPuzzle("corner.txt")},
      // Two mirror partners: with --mirror a reflected assembly is the same one.
      {"mirror partners",
       puzzleOfText("box 3 2 2\npiece A\nXX\nX.\n/\n.X\n..\npiece B\nXX\nX.\n/\n..\nX.\n"
                    "piece L\nXXX\nX..\n")},
      {"mirror partners and a unit cube",
       puzzleOfText("box 2 2 3\npiece A\nXX\nX.\n/\n.X\n..\npiece B\nXX\n"
                    "X.\n/\n..\nX.\npiece V\nXX\nX.\npiece unit\nX\n")},
      {"korvandel", shippedPuzzle("korvandel.txt")},
      {"blocks and units: identical copies only, nothing restricted",
       shippedPuzzle("blocks-and-units.txt")},
      {"frame: a drawn target with a hole", shippedPuzzle("frame.txt")},
      {"turn-over: identical copies of a flat piece", shippedPuzzle("turn-over.txt")},
      {"no solution", shippedPuzzle("no-solution.txt")},
      // The unit cube, the only single-copy type, can only be at the centre, a placement alone in
      // its orbit; each of the four assemblies is symmetric under the half turn.
      {"symmetric assemblies", puzzleOfText("box 3 3 1\npiece unit\nX\npiece L 2\nXXX\nX..\n")},
      // The plus is fixed at the centre, every assembly symmetric under every rotation.
      {"a bar along a side", puzzleOfText(kBarAlongASide)},
      {"a piece at the centre",
       puzzleOfText("box 3 3 1\npiece plus\n.X.\nXXX\n.X.\npiece unit 4\nX\n")},
      // A drawn target with fewer rotations than its box: an L-shaped slab.
      {"a drawn L target", puzzleOfText("target\nXXX\nX..\nX..\n/\nXXX\nX..\nX..\n"
                                        "piece long\nXXX\npiece L\nXX\nX.\npiece bar 2\nXX\n")},
      // Pieces of several sizes and counts in a box of three different sides.
      {"a 2 x 3 x 4 box", puzzleOfText("box 2 3 4\npiece V 2\nXX\nX.\npiece L\nXXX\nX..\n"
                                       "piece T\nXXX\n.X.\npiece S\n.XX\nXX.\npiece I 2\nXXX\n")},
  };
}

TEST(Packing, CountsAndDistinctAssembliesAreThoseOfTheStraightforwardSearch) {
  for (const ReferenceCase& c : referenceCases()) {
    SCOPED_TRACE(c.name);
    const ReferenceCounts reference = referenceCounts(c.puzzle);
    for (const SearchStrategy* strategy : searchStrategies()) {
      SCOPED_TRACE(strategy->name());
      const std::unique_ptr<PreparedSearch> search = strategy->prepare(problemOf(c.puzzle));
      const Counts rotations = solve(*search, false);
      EXPECT_EQ(rotations.assemblies, reference.assemblies);
      EXPECT_EQ(rotations.forms, reference.rotation_forms);
      const Counts mirrors = solve(*search, true);
      EXPECT_EQ(mirrors.assemblies, reference.assemblies);
      EXPECT_EQ(mirrors.forms, reference.mirror_forms);
    }
  }
}

// The masks number the cells in the problem's axis order, the forms in scan order: whichever
// order the first-empty-cell search fills the cells in, it finds the same assemblies.
TEST(Packing, EverySearchOrderFindsTheStraightforwardSearchsAssemblies) {
  for (const ReferenceCase& c : referenceCases()) {
    SCOPED_TRACE(c.name);
    const ReferenceCounts reference = referenceCounts(c.puzzle);
    const PackingProblem problem = problemOf(c.puzzle);
    AxisOrder axes = {0, 1, 2};
    do {
      SCOPED_TRACE(testing::Message() << "axes " << axes[0] << axes[1] << axes[2]);
      const first_empty_cell::Tables tables =
          first_empty_cell::tablesOf<CellMask, uint64_t>(inAxisOrder(problem, axes));
      auto search = [&tables](const AssemblyHandler& handler) {
        return first_empty_cell::searchSubtree(tables, {}, handler).assemblies;
      };
      const Counts rotations = solve(tables.problem, search, false);
      EXPECT_EQ(rotations.assemblies, reference.assemblies);
      EXPECT_EQ(rotations.forms, reference.rotation_forms);
      EXPECT_EQ(solve(tables.problem, search, true).forms, reference.mirror_forms);
    } while (std::next_permutation(axes.begin(), axes.end()));
  }
}

// What the problem is built from, against the reference's own working: each type's orientations
// (as sets of cells), its mirror partner, every placement, and the target's symmetries.
TEST(Packing, TheProblemHoldsTheOrientationsPlacementsAndSymmetriesOfTheReference) {
  for (const ReferenceCase& c : referenceCases()) {
    SCOPED_TRACE(c.name);
    const PackingProblem problem = problemOf(c.puzzle);
    const ReferenceCounts reference = referenceCounts(c.puzzle);
    ASSERT_EQ(problem.types.size(), reference.orientations.size());
    for (size_t t = 0; t < problem.types.size(); ++t) {
      std::vector<oracle::Shape> orientations;
      for (const std::vector<Cell>& o : problem.types[t].orientations) {
        oracle::Shape points;
        for (const Cell& cell : o) points.push_back({cell.x, cell.y, cell.z});
        orientations.push_back(oracle::cornered(points));
      }
      std::sort(orientations.begin(), orientations.end());
      EXPECT_EQ(orientations, reference.orientations[t]) << "type " << t;
      EXPECT_EQ(problem.types[t].mirror_type, reference.mirror_partners[t]) << "type " << t;
    }
    EXPECT_EQ(problem.placementCount(), reference.placements);
    EXPECT_EQ(targetSymmetries(problem, false).size(), reference.rotation_symmetries);
    EXPECT_EQ(targetSymmetries(problem, true).size(), reference.mirror_symmetries);
  }
}

TEST(Packing, OrientationsAreTheBuiltInTablesCounts) {
  // The built-in run's orientation-count lines: 12 24 24 12 24 12.
  const PackingProblem problem = problemOf(shippedPuzzle("korvandel.txt"));
  std::vector<size_t> counts;
  for (const PieceType& type : problem.types) counts.push_back(type.orientations.size());
  EXPECT_EQ(counts, (std::vector<size_t>{12, 24, 24, 12, 24, 12}));
}

TEST(Packing, MirrorPartnersOfTheSomaPieces) {
  // V L T Z A B P: A and B are each other's mirror image, every other piece its own.
  const PackingProblem problem = problemOf(shippedPuzzle("soma.txt"));
  std::vector<int> partners;
  for (const PieceType& type : problem.types) partners.push_back(type.mirror_type);
  EXPECT_EQ(partners, (std::vector<int>{0, 1, 2, 3, 5, 4, 6}));
  EXPECT_TRUE(reflectionsRelate(problem));
}

TEST(Packing, APieceThatFitsNowhereIsNamed) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText("box 2 2 1\npiece unit\nX\npiece bar\nXXX\n", &puzzle, &error));
  PackingProblem problem;
  EXPECT_EQ(buildPackingProblem(puzzle, &problem), 1);
}

TEST(Packing, WorkUnitsTogetherAreTheWholeSearch) {
  for (const SearchStrategy* strategy : searchStrategies()) {
    SCOPED_TRACE(strategy->name());
    const std::unique_ptr<PreparedSearch> search = strategy->prepare(shippedProblem("soma.txt"));
    const SubtreeCount whole = search->searchSubtree({}, [](std::span<const uint32_t>) {});
    for (const int depth : {1, 2, 3}) {
      const std::vector<WorkUnit> units = search->splitSearch(depth);
      int64_t assemblies = 0, weights = 0, nodes = 0;
      for (const WorkUnit& unit : units) {
        const SubtreeCount count = search->searchSubtree(unit, [&](std::span<const uint32_t> placements) {
          weights += search->assemblyWeight(placements);
        });
        assemblies += count.assemblies;
        nodes += count.nodes;
      }
      EXPECT_EQ(assemblies, 11520) << "depth " << depth << ", " << units.size() << " units";
      EXPECT_EQ(weights, 11520) << "the weights of the assemblies handed over";
      // The nodes above the units' roots are the split's.
      EXPECT_LT(nodes, whole.nodes);
      EXPECT_GE(nodes, whole.nodes - static_cast<int64_t>(units.size()) * depth);
    }
    // A prefix the search would not take yields nothing: a placement of the last cell, or the
    // first assembly's placements in another order.
    const uint32_t last = static_cast<uint32_t>(search->problem().placementCount() - 1);
    EXPECT_EQ(search->searchSubtree({last}, [](std::span<const uint32_t>) {}).nodes, 0);
    WorkUnit first;
    search->searchSubtree({}, [&first](std::span<const uint32_t> placements) {
      if (first.empty()) first.assign(placements.rbegin(), placements.rend());
    });
    EXPECT_EQ(search->searchSubtree(first, [](std::span<const uint32_t>) {}).assemblies, 0);
  }
}

TEST(Packing, ASearchLeavesWhenAskedAtItsNextCheck) {
  for (const SearchStrategy* strategy : searchStrategies()) {
    SCOPED_TRACE(strategy->name());
    const std::unique_ptr<PreparedSearch> search = strategy->prepare(shippedProblem("soma.txt"));
    const auto none = [](std::span<const uint32_t>) {};
    const int64_t whole = search->searchSubtree({}, none).nodes;
    ASSERT_GT(whole, 3 * kNodesBetweenLeaveChecks);
    int checks = 0;
    const LeaveCheck leaveAtTheSecond = [&checks] { return ++checks == 2; };
    const SubtreeCount left = search->searchSubtree({}, none, leaveAtTheSecond);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(left.nodes, 2 * kNodesBetweenLeaveChecks);
    EXPECT_LT(left.assemblies, 11520);
  }
}
// The assembly that a rotation turns these placements into, its placements ascending.
std::vector<uint32_t> rotatedAssembly(const PackingProblem& problem, const TargetSymmetry& rotation,
                                      std::span<const uint32_t> placements) {
  std::vector<uint32_t> image;
  for (const uint32_t p : placements) {
    CellMask cells = 0;
    for (const uint16_t cell : problem.cellsOf(p)) {
      cells |= cellBit(problem.search_of[rotation.image[problem.scan_of[cell]]]);
    }
    for (uint32_t q = 0; q < problem.placementCount(); ++q) {
      if (placementMask<CellMask>(problem, q) == cells &&
          problem.placement_type[q] == problem.placement_type[p]) {
        image.push_back(q);
      }
    }
  }
  std::sort(image.begin(), image.end());
  return image;
}

// The path to an assembly is the order in which the search hands it over, whatever the order of
// its placements; the assemblies it does not hand over (rotated ones it counts in a weight) have
// none.
TEST(Packing, ThePathToAnAssemblyIsTheOneTheSearchTakes) {
  struct Case {
    const char* name;
    PackingProblem problem;
    size_t handed_over;  // of the assemblies in the fixed target
    size_t every;
    size_t handed_over_by_fewest_options;  // when it restricts a second type too
  };
  // The blocks have no piece of one copy, so the search restricts none and hands over all. In the
  // built-in cube and the bar's square the restricted piece has placements that a half turn maps
  // onto themselves, below which the fewest-options search restricts a second piece.
  const Case cases[] = {
      {"soma.txt", shippedProblem("soma.txt"), 480, 11520, 480},
      {"pentomino-2x3x10.txt", shippedProblem("pentomino-2x3x10.txt"), 24, 96, 24},
      {"blocks-and-units.txt", shippedProblem("blocks-and-units.txt"), 8, 8, 8},
      {"korvandel.txt", shippedProblem("korvandel.txt"), 2, 48, 2},
      {"a bar along a side", problemOf(puzzleOfText(kBarAlongASide)), 4, 16, 2},
  };
  for (const Case& c : cases) {
    for (const SearchStrategy* strategy : searchStrategies()) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << strategy->name());
      const std::unique_ptr<PreparedSearch> search = strategy->prepare(c.problem);
      const PackingProblem& problem = search->problem();
      std::set<std::vector<uint32_t>> handed_over, every;
      search->searchSubtree({}, [&](std::span<const uint32_t> placements) {
        std::vector<uint32_t> shuffled(placements.rbegin(), placements.rend());
        EXPECT_EQ(search->pathTo(shuffled), WorkUnit(placements.begin(), placements.end()));
        std::sort(shuffled.begin(), shuffled.end());
        handed_over.insert(shuffled);
        for (const TargetSymmetry& rotation : targetSymmetries(problem, false)) {
          every.insert(rotatedAssembly(problem, rotation, placements));
        }
      });
      int64_t weights = 0;
      for (const std::vector<uint32_t>& assembly : every) {
        const bool has_path = !search->pathTo(assembly).empty();
        EXPECT_EQ(has_path, handed_over.count(assembly) == 1);
        if (has_path) weights += search->assemblyWeight(assembly);
      }
      EXPECT_EQ(weights, static_cast<int64_t>(every.size())) << "every assembly in the fixed target";
      EXPECT_EQ(handed_over.size(), strategy->name() == kFewestOptionsName
                                        ? c.handed_over_by_fewest_options
                                        : c.handed_over);
      EXPECT_EQ(every.size(), c.every);
      // Not an assembly: a copy too few, or one more.
      const std::vector<uint32_t> some = *every.begin();
      EXPECT_TRUE(search->pathTo(std::span(some).first(some.size() - 1)).empty());
      std::vector<uint32_t> more = some;
      more.push_back(some.front());
      EXPECT_TRUE(search->pathTo(more).empty());
    }
  }
}

}  // namespace

}  // namespace korvandel::packing
