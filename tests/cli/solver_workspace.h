// A scratch directory with an empty working directory inside it, where the solver executable
// (KORVANDEL_CUBE_EXE) runs, and what the tests read back from it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/test_support.h"

namespace korvandel::cli {

// The path of a shipped puzzle file (puzzles/).
inline std::string shippedPuzzleFile(const char* name) {
  return (std::filesystem::path(KORVANDEL_PUZZLES_DIR) / name).string();
}

struct SolverWorkspace {
  test_support::ScratchDir scratch;
  std::filesystem::path work = scratch.path() / "work";
  SolverWorkspace() { std::filesystem::create_directories(work); }

  ChildResult run(const std::vector<std::string>& args) const {
    return runProgram(KORVANDEL_CUBE_EXE, args, work);
  }
  // Runs the solver and expects a success.
  void solve(const std::vector<std::string>& args) const {
    const ChildResult result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
  }
  // Runs the solver and expects a usage error: status 2, one message, no output, nothing written.
  void expectUsageError(const std::vector<std::string>& args) const {
    const ChildResult result = run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("korvandel-cube: ", 0), 0u) << result.err;
    EXPECT_TRUE(files().empty());
  }
  // Runs the solver and expects it to refuse with status 2, this one line and no output.
  void expectRefusal(const std::vector<std::string>& args, const std::string& error) const {
    const ChildResult result = run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, test_support::textModeBytes(error + "\n"));
  }
  std::string file(const char* name) const { return test_support::readFile(work / name); }
  // The names in the working directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace korvandel::cli
