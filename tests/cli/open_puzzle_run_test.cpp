// Runs of the solver on puzzles with cells that may stay empty and pieces with ranges of copies:
// counting only, in parts merged, the exact-cover problem, and the strategies that search them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/test_support.h"

namespace korvandel::cli {

using namespace test_support;

namespace {

namespace fs = std::filesystem;

using Workspace = SolverWorkspace;

nlohmann::json jsonOf(const ChildResult& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

// The counts of the shipped examples, with and without --mirror, kept and counted only.
TEST(OpenPuzzleRun, CountsTheShippedExamples) {
  struct Case {
    const char* file;
    bool mirror;
    int distinct;
    int assemblies;
  };
  for (const Case& c :
       {Case{"box-with-void.txt", false, 244, 1952}, Case{"box-with-void.txt", true, 123, 1952},
        Case{"pentomino-choice-3x5.txt", true, 7, 28}}) {
    SCOPED_TRACE(std::string(c.file) + (c.mirror ? " --mirror" : ""));
    const Workspace w;
    for (const char* count_only : {"--threads", "--count-only"}) {
      std::vector<std::string> args = {"--json", "--output", "out.txt"};
      if (c.mirror) args.push_back("--mirror");
      args.push_back(count_only);
      if (std::string(count_only) == "--threads") args.push_back("3");
      args.push_back(shippedPuzzleFile(c.file));
      const nlohmann::json report = jsonOf(w.run(args));
      EXPECT_EQ(report.at("distinct"), c.distinct) << count_only;
      EXPECT_EQ(report.at("assemblies"), c.assemblies) << count_only;
      EXPECT_EQ(report.at("strategy"), "first-empty-cell");
    }
  }
}

// The parts' cut holds the empty steps; merged, they are the whole run's section byte for byte.
TEST(OpenPuzzleRun, MergedPartsAreTheWholeRun) {
  const Workspace w;
  const std::string puzzle = shippedPuzzleFile("box-with-void.txt");
  w.solve({"--quiet", "--mirror", "--output", "whole.txt", puzzle});
  w.solve({"--quiet", "--mirror", "--part", "1/3", "--output", "p1.txt", puzzle});
  w.solve({"--quiet", "--mirror", "--part", "2/3", "--threads", "2", "--output", "p2.txt", puzzle});
  w.solve({"--quiet", "--mirror", "--part", "3/3", "--output", "p3.txt", puzzle});
  w.solve({"--quiet", "--merge", "--output", "merged.txt", "p2.txt", "p3.txt", "p1.txt"});
  EXPECT_EQ(w.file("merged.txt"), w.file("whole.txt"));
  const std::string whole = w.file("whole.txt");
  EXPECT_NE(
      whole.find(textModeBytes("Target: 18 cells in a 3 x 3 x 2 box, 2 of them may stay empty\n"
                               "  X  X  X    X  X  X\n  X  +  X    X  +  X\n")),
      std::string::npos);
  EXPECT_NE(
      whole.find(textModeBytes("Piece 2 'L': 4 cubes, 0-2 copies numbered 2-3, 24 orientations\n")),
      std::string::npos);
}

// Refused with one line and status 2, nothing written: the fewest-options strategy asked for, and
// the exact-cover problem of ranges of copies, which would count an assembly as many times as the
// copies it uses can be chosen and permuted.
TEST(OpenPuzzleRun, WhatAnOpenPuzzleTakesNot) {
  const Workspace w;
  const std::string puzzle = shippedPuzzleFile("box-with-void.txt");
  const ChildResult fewest = w.run({"--strategy", "fewest-options", puzzle});
  EXPECT_EQ(fewest.status, 2);
  EXPECT_EQ(fewest.err,
            textModeBytes(puzzle + ": --strategy fewest-options searches no puzzle with "
                                   "cells that may stay empty or pieces with a range of copies\n"));
  const ChildResult cover = w.run({"--exact-cover", puzzle});
  EXPECT_EQ(cover.status, 2);
  EXPECT_EQ(
      cover.err,
      textModeBytes(puzzle + ": --exact-cover takes no piece with a range of copies "
                             "(the covers of an assembly would depend on the copies it uses)\n"));
  EXPECT_TRUE(cover.out.empty());
  EXPECT_TRUE(w.files().empty());
}

// Cells that may stay empty are secondary items, after a bar on the items line.
const char kHoles[] = "target\nXX+\nX.+\npiece L\nXX\nX.\npiece unit 2\nX\n";

TEST(OpenPuzzleRun, TheExactCoverProblemListsCellsThatMayStayEmptyAsSecondary) {
  const Workspace w;
  writeFile(w.work / "holes.txt", kHoles);
  const ChildResult problem = w.run({"--exact-cover", "holes.txt"});
  ASSERT_EQ(problem.status, 0) << problem.err;
  EXPECT_EQ(problem.out.rfind(
                textModeBytes(
                    "| 5 target cells, 2 of them secondary (they may stay empty), 3 piece copies\n"
                    "| piece 1 'L': p1\n| piece 2 'unit': p2-p3\n"
                    "x0y0z0 x1y0z0 x0y1z0 p1 p2 p3 | x2y0z0 x2y1z0\n"),
                0),
            0u);
}

#ifdef KORVANDEL_PEER_DLX_EXE
// Counted by the reference exact-cover program, which takes primary items only: each secondary
// item becomes a primary one with an option of its own that covers it alone (the cell left empty),
// which leaves the count of covers as it was.
TEST(OpenPuzzleRun, TheExactCoverProblemOfCellsThatMayStayEmptyHasTheSolversCounts) {
  const Workspace w;
  writeFile(w.work / "holes.txt", kHoles);
  const ChildResult problem = w.run({"--exact-cover", "holes.txt"});
  ASSERT_EQ(problem.status, 0) << problem.err;
  std::string text = problem.out;
  const size_t bar = text.find(" | ");
  const size_t end = text.find('\n', bar);
  std::string secondary = text.substr(bar + 3, end - bar - 3);
  if (!secondary.empty() && secondary.back() == '\r') secondary.pop_back();
  text.erase(bar, 2);  // " | x2y0z0" -> " x2y0z0"
  std::string slack;
  for (size_t at = 0; at < secondary.size();) {
    const size_t space = secondary.find(' ', at);
    const size_t stop = space == std::string::npos ? secondary.size() : space;
    slack += secondary.substr(at, stop - at) + "\n";
    at = stop + 1;
  }
  writeFile(w.scratch.path() / "problem.dlx", text + slack);
  const fs::path counted = w.scratch.path() / "peer.json";
  const std::string command = std::string("'") + KORVANDEL_PEER_DLX_EXE + "' < '" +
                              (w.scratch.path() / "problem.dlx").string() + "' > '" +
                              counted.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const long long covers = nlohmann::json::parse(readFile(counted)).at("covers");
  const nlohmann::json report = jsonOf(w.run({"--json", "holes.txt"}));
  EXPECT_EQ(covers, 2 * report.at("assemblies").get<long long>()) << "two identical units";
  EXPECT_GT(report.at("assemblies").get<long long>(), 1);
}
#endif

}  // namespace

}  // namespace korvandel::cli
