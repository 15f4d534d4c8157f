// --stl as a separate process: a file per piece, of the size its mesh takes, nothing solved, and
// a directory that cannot be written refused with status 1 and nothing left half written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/test_support.h"

namespace korvandel::cli {

using namespace test_support;

namespace {

TEST(StlRun, EachPieceIsWrittenAndNothingSolved) {
  const SolverWorkspace w;
  const ChildResult result =
      w.run({"--stl", "prints", "--cube-mm", "20", "--gap", "0", shippedPuzzleFile("corner.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(w.files(), std::vector<std::string>{"prints"}) << "no solution file";
  // The V: 3 cubes, 14 unit faces outside; the screw 18; the unit 6. Two triangles a face.
  for (const auto& [name, faces] :
       {std::pair{"V.stl", 14}, std::pair{"screw.stl", 18}, std::pair{"unit.stl", 6}}) {
    SCOPED_TRACE(name);
    const std::string bytes = readFile(w.work / "prints" / name);
    EXPECT_EQ(bytes.size(), 84u + 50u * 2u * static_cast<size_t>(faces));
  }
}

TEST(StlRun, ADirectoryThatCannotBeWrittenIsRefused) {
  const SolverWorkspace w;
  writeFile(w.work / "taken", "a file, not a directory");
  const ChildResult result = w.run({"--stl", "taken", shippedPuzzleFile("corner.txt")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("korvandel-cube: --stl taken: ", 0), 0u) << result.err;
  EXPECT_EQ(w.files(), std::vector<std::string>{"taken"});
  EXPECT_EQ(readFile(w.work / "taken"), "a file, not a directory");
  // A gap that leaves nothing of a cube is a usage error.
  EXPECT_EQ(
      w.run({"--stl", "d", "--cube-mm", "1", "--gap", "1", shippedPuzzleFile("corner.txt")}).status,
      2);
  EXPECT_EQ(w.run({"--gap", "0.1", shippedPuzzleFile("corner.txt")}).status, 2);  // needs --stl
}

}  // namespace

}  // namespace korvandel::cli
