// The disassembly against the designers' own files, where they are beside the repository: each
// recorded solution's copies land on the result's cells; its level (from the recorded tree of
// separations) is the one found here; and of all the distinct assemblies of a problem, those that
// come apart are the solutions the file records.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "cli/assembly_disassembly.h"
#include "disassembly/disassembly.h"
#include "packing/distinct_assemblies.h"
#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"
#include "tests/disassembly/move_replay.h"
#include "xmpuzzle/imported_puzzle.h"
#include "xmpuzzle/recorded_assembly.h"
#include "xmpuzzle/xmpuzzle_reader.h"

namespace korvandel::disassembly {

namespace {

std::optional<xmpuzzle::XmPuzzle> designersFile(const std::string& name) {
  const std::string path = std::string(KORVANDEL_SHARED_BURR_DIR) + "/" + name;
  if (!std::filesystem::exists(path)) return std::nullopt;
  xmpuzzle::XmPuzzle file;
  io::FileError error;
  EXPECT_TRUE(xmpuzzle::readXmPuzzleFile(path, &file, &error)) << error.message;
  return file;
}

// Fails the test unless the copies cover the result's `#` cells once each and otherwise only
// its `+` cells, at most once.
void expectOnTheResult(const xmpuzzle::XmShape& result,
                       const std::vector<xmpuzzle::RecordedCopy>& copies) {
  std::set<std::tuple<int, int, int>> covered;
  for (const auto& copy : copies) {
    for (const geometry::Cell& c : copy.cells) {
      ASSERT_TRUE(c.x >= 0 && c.x < result.x && c.y >= 0 && c.y < result.y && c.z >= 0 &&
                  c.z < result.z)
          << "copy " << copy.copy << " off the result at " << c.x << " " << c.y << " " << c.z;
      EXPECT_NE(result.cell(c.x, c.y, c.z).kind, xmpuzzle::XmCellKind::kEmpty);
      EXPECT_TRUE(covered.insert({c.x, c.y, c.z}).second) << "a cell covered twice";
    }
  }
  for (int z = 0; z < result.z; ++z) {
    for (int y = 0; y < result.y; ++y) {
      for (int x = 0; x < result.x; ++x) {
        if (result.cell(x, y, z).kind == xmpuzzle::XmCellKind::kFixed) {
          EXPECT_TRUE(covered.count({x, y, z}))
              << "cell " << x << " " << y << " " << z << " left empty";
        }
      }
    }
  }
}

std::vector<DisassemblyPiece> piecesOf(const std::vector<xmpuzzle::RecordedCopy>& copies) {
  std::vector<DisassemblyPiece> pieces;
  for (const auto& copy : copies) pieces.push_back({copy.cells, copy.weight, copy.group});
  return pieces;
}

std::string firstNumber(const std::string& level) { return level.substr(0, level.find('.')); }

struct Compared {
  std::map<std::string, int> recorded_levels;  // how many solutions of each recorded level
  int same_level = 0;
  int solutions = 0;
};

// Disassembles every recorded solution of the problem, checking each as above; the first number
// of the level always matches the recorded one.
Compared compareRecordedSolutions(const xmpuzzle::XmPuzzle& file,
                                  const xmpuzzle::XmProblem& problem) {
  Compared compared;
  const xmpuzzle::XmShape& result = file.shapes[static_cast<size_t>(*problem.result)];
  for (const xmpuzzle::XmSolution& solution : problem.recorded_solutions) {
    SCOPED_TRACE(std::string("solution at line ") + std::to_string(solution.line));
    std::vector<xmpuzzle::RecordedCopy> copies;
    io::FileError error;
    EXPECT_TRUE(xmpuzzle::recordedCopies(file, problem, solution, &copies, &error))
        << error.message;
    expectOnTheResult(result, copies);
    std::optional<SeparationTree> recorded;
    EXPECT_TRUE(xmpuzzle::recordedSeparations(solution, &recorded, &error)) << error.message;
    if (!recorded) continue;
    const std::string recorded_level = levelString(*recorded);
    ++compared.recorded_levels[recorded_level];
    ++compared.solutions;

    const std::vector<DisassemblyPiece> pieces = piecesOf(copies);
    const Disassembly found = disassemble(pieces);
    EXPECT_EQ(found.outcome, Disassembly::Outcome::kComesApart);
    EXPECT_EQ(replayFault(pieces, found.moves), "");
    EXPECT_EQ(firstNumber(found.level), firstNumber(recorded_level));
    compared.same_level += found.level == recorded_level;
  }
  return compared;
}

TEST(DesignersFiles, TheCubeInTheCageComesApartAsRecorded) {
  const auto file = designersFile("CubeInCage.xmpuzzle");
  if (!file) GTEST_SKIP() << "no ../shared/burr/CubeInCage.xmpuzzle";
  const Compared compared = compareRecordedSolutions(*file, file->problems.at(0));
  EXPECT_EQ(compared.recorded_levels, (std::map<std::string, int>{{"4.9.3", 1}}));
  EXPECT_EQ(compared.same_level, 1);
}

TEST(DesignersFiles, TheSixPieceBurrsComeApartAsRecorded) {
  const auto file = designersFile("SolidSixPieceBurrs.xmpuzzle");
  if (!file) GTEST_SKIP() << "no ../shared/burr/SolidSixPieceBurrs.xmpuzzle";
  const Compared compared = compareRecordedSolutions(*file, file->problems.at(0));
  EXPECT_EQ(compared.recorded_levels, (std::map<std::string, int>{{"1", 257}, {"1.2", 57}}));
  EXPECT_EQ(compared.same_level, 314);
}

// Every distinct assembly of the file's first problem as pieces: each copy's cells, with the
// weight and group of its shape.
std::vector<std::vector<DisassemblyPiece>> distinctAssemblies(const xmpuzzle::XmPuzzle& file) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(xmpuzzle::importProblem(file, 0, "stem", &puzzle, &error)) << error.message;
  packing::PackingProblem problem;
  EXPECT_EQ(packing::buildPackingProblem(puzzle, &problem), packing::kNoPieceFits);
  const auto prepared = packing::prepareSearch(problem);
  packing::ParallelSearch search(*prepared, packing::targetSymmetries(prepared->problem(), false),
                                 packing::planWorkUnits(*prepared), 2);
  const std::atomic<bool> stop{false};
  const packing::ParallelOutcome outcome = search.run(stop);
  std::vector<std::vector<DisassemblyPiece>> assemblies;
  outcome.distinctForms([&](const packing::AssemblyForm& form) {
    assemblies.push_back(cli::disassemblyPieces(puzzle, form));
    return true;
  });
  return assemblies;
}

// Of all the distinct assemblies of each file, exactly as many come apart as the file records
// solutions, with the same levels: 1 of CubeInCage's 96, 314 of the six-piece burrs' 1063.
TEST(DesignersFiles, OfAllTheAssembliesTheRecordedNumberComesApart) {
  struct Example {
    const char* name;
    size_t assemblies;
    std::map<std::string, int> levels;
  };
  const Example examples[] = {{"CubeInCage.xmpuzzle", 96, {{"4.9.3", 1}}},
                              {"SolidSixPieceBurrs.xmpuzzle", 1063, {{"1", 257}, {"1.2", 57}}}};
  for (const Example& example : examples) {
    SCOPED_TRACE(example.name);
    const auto file = designersFile(example.name);
    if (!file) GTEST_SKIP() << "no ../shared/burr/" << example.name;
    const auto assemblies = distinctAssemblies(*file);
    EXPECT_EQ(assemblies.size(), example.assemblies);
    std::map<std::string, int> levels;
    int undecided = 0;
    for (const auto& pieces : assemblies) {
      const Disassembly found = disassemble(pieces);
      if (found.outcome == Disassembly::Outcome::kComesApart) ++levels[found.level];
      undecided += found.outcome == Disassembly::Outcome::kNotDecided;
    }
    EXPECT_EQ(undecided, 0);
    EXPECT_EQ(levels, example.levels);
  }
}

}  // namespace

}  // namespace korvandel::disassembly
