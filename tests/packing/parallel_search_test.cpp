// The search on many threads and in parts: the same outcome as one plain search for every thread
// count, parts that together are exactly the whole search, and a stop that keeps what was found.
#include "packing/parallel/parallel_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "packing/parallel/work_units.h"
#include "puzzle/puzzle_file.h"
#include "tests/packing/shipped_puzzles.h"

namespace korvandel::packing {


namespace {

struct Plain {
  std::set<AssemblyForm> forms;
  int64_t assemblies;
};

Plain plainSearch(const PreparedSearch& search, bool mirror) {
  const std::vector<TargetSymmetry> symmetries = targetSymmetries(search.problem(), mirror);
  DistinctAssemblies distinct;
  const int64_t assemblies = search.searchSubtree({}, [&](std::span<const uint32_t> placements) {
    distinct.add(canonicalForm(search.problem(), symmetries, placements));
  }).assemblies;
  return {distinct.forms(), assemblies};
}

std::set<AssemblyForm> distinctOf(const ParallelOutcome& outcome) {
  std::set<AssemblyForm> forms;
  outcome.distinctForms([&forms](const AssemblyForm& form) {
    EXPECT_TRUE(forms.insert(form).second);
    return true;
  });
  EXPECT_EQ(static_cast<int64_t>(forms.size()), outcome.distinct);
  return forms;
}

ParallelOutcome searchOn(const PreparedSearch& prepared, bool mirror, std::vector<WorkUnit> units,
                         int threads, KeptAssemblies keep = {}) {
  const std::atomic<bool> never{false};
  ParallelSearch search(prepared, targetSymmetries(prepared.problem(), mirror), std::move(units),
                        threads, keep);
  return search.run(never);
}

struct Case {
  const char* file;
  bool mirror;
};
const Case kCases[] = {{"soma.txt", true}, {"korvandel.txt", false},
                       {"blocks-and-units.txt", false}, {"frame.txt", true}, {"no-solution.txt", false}};

TEST(ParallelSearch, EveryThreadCountGivesThePlainSearchsOutcome) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<PreparedSearch> search = shippedSearch(c.file);
    const Plain plain = plainSearch(*search, c.mirror);
    for (const int threads : {1, 7}) {
      SCOPED_TRACE(threads);
      const ParallelOutcome outcome = searchOn(*search, c.mirror, planWorkUnits(*search), threads);
      EXPECT_TRUE(outcome.complete());
      EXPECT_EQ(outcome.assemblies, plain.assemblies);
      EXPECT_EQ(distinctOf(outcome), plain.forms);
      int64_t copies = 0;
      for (const DistinctAssemblies& set : outcome.kept) copies += set.count();
      EXPECT_EQ(copies, outcome.distinct) << "one copy of each form";
    }
  }
}

// The split of a run in parts must be the same on every machine, or parts run on different ones
// would not make one search: it is pinned here for one shipped puzzle, by the number of placements
// (their numbering), the number and depth of the units, and the second of them (the first and the
// last are pinned below).
TEST(ParallelSearch, TheSplitOfARunInPartsIsPinned) {
  const std::unique_ptr<PreparedSearch> pentominoes = shippedSearch("pentomino-6x10.txt");
  EXPECT_EQ(pentominoes->problem().placementCount(), 2056u);
  const std::vector<WorkUnit> units = planWorkUnits(*pentominoes);
  ASSERT_EQ(units.size(), 13878u);
  for (const WorkUnit& unit : units) ASSERT_EQ(unit.size(), 6u);
  EXPECT_EQ(units[1], (WorkUnit{140, 4, 174, 556, 677, 758}));
  // The shallowest split with at least the aim: one level less has fewer units.
  EXPECT_LT(pentominoes->splitSearch(5).size(), kMinWorkUnits);
  // A search smaller than the aim is split down to the assemblies it hands over.
  const std::unique_ptr<PreparedSearch> soma = shippedSearch("soma.txt");
  int64_t handed_over = 0;
  soma->searchSubtree({}, [&handed_over](std::span<const uint32_t>) { ++handed_over; });
  EXPECT_EQ(handed_over, 480);
  EXPECT_EQ(planWorkUnits(*soma).size(), 480u);
}

// The cut as literals: --part K/N takes every N-th unit of it, so every machine and every build
// must make it alike for the parts of one search to make the whole. A part's section records the
// A part's share, walked without keeping the other parts' units, is the share of the whole cut,
// under the same digest.
TEST(ParallelSearch, APartsShareIsItsShareOfTheWholeCut) {
  for (const char* file : {"soma.txt", "pentomino-6x10.txt", "no-solution.txt", "corner.txt"}) {
    SCOPED_TRACE(file);
    const std::unique_ptr<PreparedSearch> search = shippedSearch(file);
    const std::vector<WorkUnit> units = planWorkUnits(*search);
    for (const auto& [part, parts] : {std::pair{1, 1}, std::pair{3, 8}, std::pair{8, 8}}) {
      const PartShare share = shareOfPart(*search, part, parts);
      EXPECT_EQ(share.cut, digestOf(search->problem(), units));
      EXPECT_EQ(share.units, unitsOfPart(units, part, parts));
    }
  }
}

// digest, by which the merge tells parts of another cut.
TEST(ParallelSearch, TheCutOfAShippedPuzzleIsTheSameOnEveryMachine) {
  struct Cut {
    const char* file;
    size_t aim;
    size_t units;
    WorkUnit first;
    WorkUnit last;
    uint64_t digest;
  };
  const Cut cuts[] = {
      {"pentomino-6x10.txt",
       20000,
       51972,
       {140, 4, 174, 556, 700, 935, 1024},
       {914, 36, 138, 174, 290, 768, 1253},
       0xd753cb981a256475},
      // In the search order that the estimate picks, not the problem's own.
      {"pentomino-2x5x6.txt",
       kMinWorkUnits,
       54251,
       {126, 4, 145, 289, 624},
       {568, 58, 114, 161, 285},
       0x931070ca0f8776a4},
      {"soma.txt", kWorkUnitsPerThread, 636, {33, 121, 162}, {94, 52, 138}, 0x1938d5aded086ce7},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.file);
    const std::unique_ptr<PreparedSearch> search = shippedSearch(cut.file);
    const std::vector<WorkUnit> units = planWorkUnits(*search, cut.aim);
    ASSERT_EQ(units.size(), cut.units);
    EXPECT_EQ(units.front(), cut.first);
    EXPECT_EQ(units.back(), cut.last);
    EXPECT_EQ(digestOf(search->problem(), units), (CutDigest{cut.units, cut.digest}));
  }
  // The digest tells apart cuts that differ in one placement, or in where a unit ends.
  const std::unique_ptr<PreparedSearch> soma = shippedSearch("soma.txt");
  std::vector<WorkUnit> units = planWorkUnits(*soma, kWorkUnitsPerThread);
  const uint64_t digest = digestOf(soma->problem(), units).digest;
  std::vector<WorkUnit> moved = units;
  moved[1].insert(moved[1].begin(), moved[0].back());
  moved[0].pop_back();
  EXPECT_NE(digestOf(soma->problem(), moved).digest, digest);
  std::swap(units[5][1], units[5][2]);
  EXPECT_NE(digestOf(soma->problem(), units).digest, digest);
}

TEST(ParallelSearch, PartsTogetherAreExactlyTheWholeSearch) {
  const std::unique_ptr<PreparedSearch> search = shippedSearch("soma.txt");
  const Plain plain = plainSearch(*search, false);
  const std::vector<WorkUnit> units = planWorkUnits(*search);
  for (const int parts : {1, 4}) {
    SCOPED_TRACE(parts);
    std::set<AssemblyForm> forms;
    int64_t assemblies = 0;
    size_t unit_count = 0;
    for (int part = 1; part <= parts; ++part) {
      std::vector<WorkUnit> share = unitsOfPart(units, part, parts);
      unit_count += share.size();
      EXPECT_EQ(share.front(), units[static_cast<size_t>(part - 1)]);
      const ParallelOutcome outcome = searchOn(*search, false, std::move(share), 3);
      const std::set<AssemblyForm> found = distinctOf(outcome);
      forms.insert(found.begin(), found.end());
      assemblies += outcome.assemblies;
    }
    EXPECT_EQ(unit_count, units.size());
    EXPECT_EQ(assemblies, plain.assemblies);
    EXPECT_EQ(forms, plain.forms);
  }
  // More parts than units: the parts beyond them are empty.
  const std::unique_ptr<PreparedSearch> corner = shippedSearch("corner.txt");
  const size_t corner_units = planWorkUnits(*corner).size();
  EXPECT_TRUE(unitsOfPart(planWorkUnits(*corner), static_cast<int>(corner_units) + 1,
                          static_cast<int>(corner_units) + 1).empty());
}

TEST(ParallelSearch, AStopKeepsWhatWasFoundAndMarksTheOutcomeIncomplete) {
  const std::unique_ptr<PreparedSearch> prepared = shippedSearch("soma.txt");
  const Plain plain = plainSearch(*prepared, false);
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> stop{false};
    ParallelSearch search(*prepared, targetSymmetries(prepared->problem(), false),
                          planWorkUnits(*prepared), threads);
    int64_t announced = 0;
    search.announceNewDistinct([&](const AssemblyForm&, int64_t distinct, int64_t) {
      announced = distinct;
      if (distinct == 10) stop = true;
    });
    const ParallelOutcome outcome = search.run(stop);
    EXPECT_FALSE(outcome.complete());
    const std::set<AssemblyForm> found = distinctOf(outcome);
    EXPECT_GE(found.size(), 10u);
    EXPECT_LT(outcome.assemblies, plain.assemblies);
    EXPECT_LT(search.progress().units_done, search.progress().units);
    EXPECT_EQ(search.progress().assemblies, outcome.assemblies);
    for (const AssemblyForm& form : found) EXPECT_EQ(plain.forms.count(form), 1u);
    EXPECT_EQ(announced, static_cast<int64_t>(found.size()))
        << "every distinct assembly kept was announced once";
  }
  // A stop before the start takes no unit at all.
  const std::atomic<bool> stopped{true};
  ParallelSearch search(*prepared, targetSymmetries(prepared->problem(), false),
                        planWorkUnits(*prepared), 2);
  const ParallelOutcome outcome = search.run(stopped);
  EXPECT_FALSE(outcome.complete());
  EXPECT_EQ(outcome.assemblies, 0);
}

// Counting by class sizes (--count-only) gives the distinct assemblies that keeping them finds, for
// every shipped puzzle that takes seconds at most and for a few whose assemblies have symmetries of
// their own (classes smaller than the group), with a restricted single-copy piece and without,
// under both conventions.
TEST(ParallelSearch, CountingOnlyGivesTheDistinctAssembliesKept) {
  std::vector<std::pair<std::string, Puzzle>> puzzles;
  for (const char* file :
       {"corner.txt", "korvandel.txt", "soma.txt", "blocks-and-units.txt", "frame.txt",
        "turn-over.txt", "no-solution.txt", "cube9.txt", "pentomino-2x3x10.txt",
        "pentomino-2x5x6.txt", "pentomino-4x15.txt", "pentomino-5x12.txt", "pentomino-6x10.txt"}) {
    puzzles.emplace_back(file, shippedPuzzle(file));
  }
  for (const char* text : {"box 4 4 1\npiece d 8\nXX\n", "box 3 3 3\npiece u\nX\npiece d 13\nXX\n",
                           "box 3 3 2\npiece u\nX\npiece v\nXX\nX.\npiece d 7\nXX\n"}) {
    Puzzle puzzle;
    io::FileError error;
    ASSERT_TRUE(puzzle::parsePuzzleText(text, &puzzle, &error)) << error.message;
    puzzles.emplace_back(text, std::move(puzzle));
  }
  for (const auto& [name, puzzle] : puzzles) {
    const std::unique_ptr<PreparedSearch> search = searchOf(puzzle);
    for (const bool mirror : {false, true}) {
      SCOPED_TRACE(name + (mirror ? " --mirror" : ""));
      const std::vector<WorkUnit> units =
          planWorkUnits(*search, 3 * kWorkUnitsPerThread);  // as a run cuts
      const ParallelOutcome kept = searchOn(*search, mirror, units, 3);
      const ParallelOutcome counted = searchOn(*search, mirror, units, 3, {false});
      EXPECT_EQ(counted.distinct, kept.distinct);
      EXPECT_EQ(counted.counted.distinct(), kept.distinct);
      EXPECT_TRUE(counted.counted.whole());
      EXPECT_EQ(counted.assemblies, kept.assemblies);
      EXPECT_TRUE(counted.complete());
      for (const DistinctAssemblies& set : counted.kept)
        EXPECT_EQ(set.count(), 0) << "no form kept";
    }
  }
}

// Each class met in part stands for less than its size: a part's count is a lower bound, which
// the parts' class weights added up make exact again.
TEST(ParallelSearch, CountingOnlyInPartsGivesLowerBounds) {
  Puzzle dominoes;  // 36 assemblies in 9 classes of 1 to 8; weights of 1, none restricted
  io::FileError error;
  ASSERT_TRUE(puzzle::parsePuzzleText("box 4 4 1\npiece d 8\nXX\n", &dominoes, &error));
  const std::unique_ptr<PreparedSearch> search = searchOf(dominoes);
  DistinctCount whole;
  bool some_part_not_whole = false;
  for (int part = 1; part <= 4; ++part) {
    const std::vector<WorkUnit> units = unitsOfPart(planWorkUnits(*search), part, 4);
    const ParallelOutcome kept = searchOn(*search, false, units, 2);
    const ParallelOutcome counted = searchOn(*search, false, units, 2, {false});
    EXPECT_LE(counted.distinct, kept.distinct);
    EXPECT_GT(counted.distinct, 0);
    some_part_not_whole = some_part_not_whole || !counted.counted.whole();
    whole.add(counted.counted);
  }
  EXPECT_TRUE(some_part_not_whole);
  EXPECT_TRUE(whole.whole());
  EXPECT_EQ(whole.distinct(), 9);
}

// The memory of a kept form, as the bound counts it: glibc's blocks for the set node and, beyond
// 15 cells, the form's own buffer.
TEST(ParallelSearch, AKeptFormTakesItsNodeAndItsBuffer) {
  EXPECT_EQ(keptFormBytes(1), 80u);
  EXPECT_EQ(keptFormBytes(15), 80u);
  EXPECT_EQ(keptFormBytes(16), 112u);
  EXPECT_EQ(keptFormBytes(60), 160u);
  EXPECT_EQ(keptFormBytes(128), 224u);
}

// A search that would keep more than its bound stops, keeping only what fits, each form found by
// the search; on one thread exactly as many as fit.
TEST(ParallelSearch, TheMemoryBoundStopsTheSearchWithWhatFits) {
  const std::unique_ptr<PreparedSearch> prepared = shippedSearch("pentomino-6x10.txt");
  const Plain plain = plainSearch(*prepared, false);
  const uint64_t form_bytes = keptFormBytes(60);
  const uint64_t bound = 100 * form_bytes + form_bytes / 2;
  for (const int threads : {1, 4}) {
    for (const bool announcing : {false, true}) {
      SCOPED_TRACE(std::to_string(threads) + (announcing ? " threads, announcing" : " threads"));
      ParallelSearch search(*prepared, targetSymmetries(prepared->problem(), false),
                            planWorkUnits(*prepared), threads, {true, bound});
      if (announcing) search.announceNewDistinct([](const AssemblyForm&, int64_t, int64_t) {});
      const std::atomic<bool> never{false};
      const ParallelOutcome outcome = search.run(never);
      EXPECT_EQ(outcome.end, SearchEnd::kMemoryBound);
      uint64_t kept_bytes = 0;
      for (const DistinctAssemblies& set : outcome.kept)
        kept_bytes += static_cast<uint64_t>(set.count()) * form_bytes;
      EXPECT_LE(kept_bytes, bound) << "never past the bound";
      if (threads == 1) {
        EXPECT_EQ(outcome.distinct, 100);
      }
      EXPECT_GT(outcome.distinct, 0);
      EXPECT_LT(outcome.assemblies, plain.assemblies);
      EXPECT_EQ(search.progress().assemblies, outcome.assemblies);
      for (const AssemblyForm& form : distinctOf(outcome)) EXPECT_EQ(plain.forms.count(form), 1u);
    }
  }
}

// --max N: exactly N distinct forms whatever the thread count; on one thread the first N that the
// search meets in order, with the assemblies found up to the last of them.
TEST(ParallelSearch, StopsOnceItKeepsTheDistinctFormsAskedFor) {
  const std::unique_ptr<PreparedSearch> prepared = shippedSearch("pentomino-6x10.txt");
  const std::vector<TargetSymmetry> symmetries = targetSymmetries(prepared->problem(), false);
  const std::vector<WorkUnit> units = planWorkUnits(*prepared);
  constexpr int64_t kMax = 25;
  std::set<AssemblyForm> first;
  int64_t assemblies_to_last = 0;
  for (const WorkUnit& unit : units) {
    prepared->searchSubtree(unit, [&](std::span<const uint32_t> placements) {
      if (static_cast<int64_t>(first.size()) == kMax) return;
      assemblies_to_last += prepared->assemblyWeight(placements);
      first.insert(canonicalForm(prepared->problem(), symmetries, placements));
    });
  }
  const Plain plain = plainSearch(*prepared, false);
  for (const int threads : {1, 4}) {
    for (const bool announcing : {false, true}) {
      SCOPED_TRACE(std::to_string(threads) + (announcing ? " threads, announcing" : " threads"));
      ParallelSearch search(*prepared, symmetries, units, threads, {true, UINT64_MAX, kMax});
      int64_t announced = 0;
      if (announcing) {
        search.announceNewDistinct([&](const AssemblyForm&, int64_t distinct, int64_t) {
          EXPECT_EQ(distinct, ++announced);
        });
      }
      const std::atomic<bool> never{false};
      const ParallelOutcome outcome = search.run(never);
      EXPECT_EQ(outcome.end, SearchEnd::kMaxDistinct);
      EXPECT_EQ(outcome.distinct, kMax);
      const std::set<AssemblyForm> kept = distinctOf(outcome);
      if (threads == 1) {
        EXPECT_EQ(kept, first);
        EXPECT_EQ(outcome.assemblies, assemblies_to_last);
      }
      for (const AssemblyForm& form : kept) EXPECT_EQ(plain.forms.count(form), 1u);
      if (announcing) {
        EXPECT_EQ(announced, kMax);
      }
    }
  }
  // Fewer than N in all: the search completes.
  const ParallelOutcome all = searchOn(*prepared, false, units, 4, {true, UINT64_MAX, 100000});
  EXPECT_TRUE(all.complete());
  EXPECT_EQ(all.distinct, static_cast<int64_t>(plain.forms.size()));
}

}  // namespace

}  // namespace korvandel::packing
