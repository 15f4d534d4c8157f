// The search on many threads and in parts: the same outcome as one plain search for every thread
// count, parts that together are exactly the whole search, and a stop that keeps what was found.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "tests/packing/shipped_puzzles.h"

namespace korvandel::packing {

using namespace korvandel::puzzle;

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
  });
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
                         int threads) {
  const std::atomic<bool> never{false};
  ParallelSearch search(prepared, targetSymmetries(prepared.problem(), mirror), std::move(units),
                        threads);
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
    }
  }
}

// The split of a run in parts must be the same on every machine, or parts run on different ones
// would not make one search: it is pinned here for one shipped puzzle, by the number of placements
// (their numbering), the number and depth of the units, and the second of them (the first and the
// last are pinned below).
TEST(ParallelSearch, TheSplitOfARunInPartsIsPinned) {
  const std::unique_ptr<PreparedSearch> pentominoes = shippedSearch("pentomino-6x10.txt");
  EXPECT_EQ(pentominoes->problem().masks.size(), 2056u);
  const std::vector<WorkUnit> units = planWorkUnits(*pentominoes);
  ASSERT_EQ(units.size(), 51972u);
  for (const WorkUnit& unit : units) ASSERT_EQ(unit.size(), 7u);
  EXPECT_EQ(units[1], (WorkUnit{140, 4, 174, 556, 700, 935, 1030}));
  // The shallowest split with at least the aim: one level less has fewer units.
  EXPECT_LT(pentominoes->splitSearch(6).size(), kMinWorkUnits);
  // A search smaller than the aim is split down to the assemblies it hands over.
  const std::unique_ptr<PreparedSearch> soma = shippedSearch("soma.txt");
  int64_t handed_over = 0;
  soma->searchSubtree({}, [&handed_over](std::span<const uint32_t>) { ++handed_over; });
  EXPECT_EQ(handed_over, 480);
  EXPECT_EQ(planWorkUnits(*soma).size(), 480u);
}

// The cut as literals: --part K/N takes every N-th unit of it, so every machine and every build
// must make it alike for the parts of one search to make the whole.
TEST(ParallelSearch, TheCutOfAShippedPuzzleIsTheSameOnEveryMachine) {
  struct Cut {
    const char* file;
    size_t aim;
    size_t units;
    WorkUnit first;
    WorkUnit last;
  };
  const Cut cuts[] = {
      {"pentomino-6x10.txt", kMinWorkUnits, 51972, {140, 4, 174, 556, 700, 935, 1024},
       {914, 36, 138, 174, 290, 768, 1253}},
      // In the search order that the estimate picks, not the problem's own.
      {"pentomino-2x5x6.txt", kMinWorkUnits, 54251, {126, 4, 145, 289, 624},
       {568, 58, 114, 161, 285}},
      {"soma.txt", kWorkUnitsPerThread, 636, {33, 121, 162}, {94, 52, 138}},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.file);
    const std::vector<WorkUnit> units = planWorkUnits(*shippedSearch(cut.file), cut.aim);
    ASSERT_EQ(units.size(), cut.units);
    EXPECT_EQ(units.front(), cut.first);
    EXPECT_EQ(units.back(), cut.last);
  }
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
    EXPECT_EQ(announced, static_cast<int64_t>(found.size())) << "every distinct assembly kept was announced once";
  }
  // A stop before the start takes no unit at all.
  const std::atomic<bool> stopped{true};
  ParallelSearch search(*prepared, targetSymmetries(prepared->problem(), false),
                        planWorkUnits(*prepared), 2);
  const ParallelOutcome outcome = search.run(stopped);
  EXPECT_FALSE(outcome.complete());
  EXPECT_EQ(outcome.assemblies, 0);
}

}  // namespace

}  // namespace korvandel::packing
