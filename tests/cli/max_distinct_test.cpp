// --max N as separate processes: the run stops once N distinct assemblies are found, with status 0,
// a section that says so, the same N on one thread every time, and parts that the merge refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "format/solution_file.h"
#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/test_support.h"

namespace korvandel::cli {

using namespace test_support;

namespace {

// Reads the last section of an output file's text. A failed read is recorded with its line and
// message but does not end the test, because gtest's ASSERT macros cannot be used in a function
// that returns a value; the checks that follow then run on whatever the section holds.
format::PuzzleSection lastSection(const std::string& text) {
  format::PuzzleSection section;
  io::FileError error;
  EXPECT_TRUE(format::readLastPuzzleSection(text, &section, &error))
      << error.line << ": " << error.message;
  return section;
}

// One thread makes the order of the search fixed, so both runs must stop at the same seven
// assemblies. Each run writes to its own file, and comparing the files whole also requires that a
// section holds nothing that varies from run to run.
TEST(MaxDistinct, StopsAtNWithTheSameSectionEveryTimeOnOneThread) {
  const SolverWorkspace w;
  const std::string puzzle = shippedPuzzleFile("pentomino-6x10.txt");
  const ChildResult first =
      w.run({"--quiet", "--threads", "1", "--max", "7", "--output", "a.txt", puzzle});
  const ChildResult again =
      w.run({"--quiet", "--threads", "1", "--max", "7", "--output", "b.txt", puzzle});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(w.file("a.txt"), w.file("b.txt"));
  const format::PuzzleSection section = lastSection(w.file("a.txt"));
  // A run ended by --max exits with status 0, yet its section is not complete; the two are checked
  // apart.
  EXPECT_FALSE(section.complete);
  EXPECT_EQ(section.stop, format::SearchStop::kMaxDistinct);
  EXPECT_EQ(section.max_distinct, 7);
  EXPECT_EQ(section.grids.size(), 7u);
  // --max bounds the distinct assemblies only, so the total of all assemblies is not known
  // beforehand and is taken from the section.
  const std::string closing = "Search stopped: 7 distinct assemblies, " +
                              std::to_string(section.assemblies) +
                              " assemblies in all\nStopped: the distinct assemblies found reached "
                              "--max 7\n";
  EXPECT_EQ(first.out, textModeBytes(closing + "Section appended to a.txt\n"));
  const std::string file = w.file("a.txt");
  // The offset is counted from the converted text, so it stays right where textModeBytes changes
  // the length.
  EXPECT_EQ(file.substr(file.size() - textModeBytes(closing).size()), textModeBytes(closing));

  // Every grid is one of the whole run's.
  w.solve({"--quiet", "--output", "whole.txt", puzzle});
  // The unbounded run is the reference. The binary search relies on its section listing the grids
  // in ascending order, and a match needs both runs to show an assembly by the same grid.
  const format::PuzzleSection all = lastSection(w.file("whole.txt"));
  for (const format::Grid& grid : section.grids) {
    EXPECT_TRUE(std::binary_search(all.grids.begin(), all.grids.end(), grid));
  }
}

TEST(MaxDistinct, TheJsonObjectSaysWhyTheSearchStopped) {
  struct Case {
    std::vector<std::string> args;
    bool complete;
    // Null when the search ran to its end, otherwise the word for what stopped it.
    nlohmann::json stopped;
    // A negative value leaves the count unchecked, as in the row stopped by memory.
    int64_t distinct;
  };
  const std::string puzzle = shippedPuzzleFile("pentomino-6x10.txt");
  // The puzzle has 2339 distinct assemblies, which puts the edge between two rows: 2339 is reached
  // and reported as a stop, while 2340 never is, so that run ends complete.
  const Case cases[] = {
      {{"--max", "5"}, false, "max", 5},
      {{"--max", "5", "--threads", "3"}, false, "max", 5},
      {{"--max", "2339"}, false, "max", 2339},  // the last one found stops it all the same
      {{"--max", "2340"}, true, nullptr, 2339},
      {{"--max-memory", "10K"}, false, "memory", -1},
      {{}, true, nullptr, 2339},
  };
  for (const Case& c : cases) {
    // The last case has no arguments, so indexing is guarded; the others have at least two.
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0] + " " + c.args[1]);
    // A new workspace for each case keeps out.txt to the section of that run.
    const SolverWorkspace w;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--json", "--output", "out.txt", puzzle});
    const ChildResult result = w.run(args);
    // Only the memory bound gives status 3; reaching --max counts as success, like a complete run.
    EXPECT_EQ(result.status, c.stopped == "memory" ? 3 : 0) << result.err;
    const nlohmann::json object = nlohmann::json::parse(result.out);
    EXPECT_EQ(object.at("complete"), c.complete);
    EXPECT_EQ(object.at("stopped"), c.stopped);
    if (c.distinct >= 0) {
      EXPECT_EQ(object.at("distinct"), c.distinct);
    }
  }
}

// Many threads stop at the first assembly together: those searching units without one leave
// them, and the nodes they visited are counted.
TEST(MaxDistinct, ThreadsInUnitsWithoutAnAssemblyLeaveThemAtTheFirstOne) {
  const SolverWorkspace w;
  const ChildResult result = w.run({"--max", "1", "--threads", "4", "--json", "--output", "out.txt",
                                    shippedPuzzleFile("cut-square-12x12.txt")});
  EXPECT_EQ(result.status, 0) << result.err;
  const nlohmann::json object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object.at("stopped"), "max");
  EXPECT_EQ(object.at("distinct"), 1);
  EXPECT_GT(object.at("nodes").get<int64_t>(), 0);
}

// A part stops at its own N; such a part is no share of the whole search, and the merge says so.
TEST(MaxDistinct, APartStoppedAtNIsRefusedByTheMerge) {
  const SolverWorkspace w;
  const std::string soma = shippedPuzzleFile("soma.txt");
  // Part 1 runs without a bound, so part 2 alone can be the reason for the refusal.
  w.solve({"--quiet", "--part", "1/2", "--output", "p1.txt", soma});
  const ChildResult part =
      w.run({"--quiet", "--part", "2/2", "--max", "3", "--output", "p2.txt", soma});
  EXPECT_EQ(part.status, 0) << part.err;
  const format::PuzzleSection section = lastSection(w.file("p2.txt"));
  EXPECT_EQ(section.part, (format::RunPart{2, 2}));
  EXPECT_EQ(section.grids.size(), 3u);
  EXPECT_EQ(section.stop, format::SearchStop::kMaxDistinct);
  const ChildResult merge = w.run({"--merge", "--output", "m.txt", "p1.txt", "p2.txt"});
  EXPECT_EQ(merge.status, 2);
  // The message points at the totals line of the stopped part's section, whose number comes from
  // the section read back above.
  EXPECT_EQ(merge.err, textModeBytes(std::string("p2.txt:") + std::to_string(section.lines.totals) +
                                     ": part 2 of 2 stopped at --max 3: run it again without "
                                     "--max\n"));
  // A refused merge must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(w.work / "m.txt"));
}

TEST(MaxDistinct, BadCountsAndOptionsThatExcludeItAreUsageErrors) {
  const std::string puzzle = shippedPuzzleFile("corner.txt");
  // 9223372036854775808 is 2^63, one more than the largest count accepted. In the row with only
  // --max and the puzzle, the path stands where the count belongs.
  const std::vector<std::string> cases[] = {
      {"--max", "0", puzzle},          {"--max", "-3", puzzle},
      {"--max", "1.5", puzzle},        {"--max", "ten", puzzle},
      {"--max", "9223372036854775808", puzzle},
      {"--max", puzzle},               {"--count-only", "--max", "3", puzzle},
      {"--merge", "--max", "3", "a.txt"}, {"--exact-cover", "--max", "3", puzzle},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    SolverWorkspace().expectUsageError(args);
  }
  const SolverWorkspace w;
  // The loop covers the refusals; the full wording, with its range and usage lines, is compared
  // once here.
  EXPECT_EQ(w.run({"--max", "0", puzzle}).err,
            textModeBytes("korvandel-cube: --max: '0' is not a whole number from 1 to "
                          "9223372036854775807\nUsage: korvandel-cube [OPTIONS] PUZZLE_FILE, or "
                          "korvandel-cube --merge [--json] [--output FILE] PART_FILE... (--help "
                          "for more)\n"));
}

}  // namespace

}  // namespace korvandel::cli
