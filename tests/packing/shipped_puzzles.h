// The shipped puzzle files (puzzles/) as the packing tests read them: each read must succeed and
// every piece must fit, or the test fails there; and the search a run makes of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "packing/packing_problem.h"
#include "packing/strategy/strategy.h"
#include "puzzle/puzzle_file.h"

namespace korvandel::packing {

inline puzzle::Puzzle shippedPuzzle(const char* name) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  const std::string path = (std::filesystem::path(KORVANDEL_PUZZLES_DIR) / name).string();
  EXPECT_TRUE(puzzle::readPuzzleFile(path, &puzzle, &error)) << io::formatFileError(path, error);
  return puzzle;
}

inline PackingProblem problemOf(const puzzle::Puzzle& puzzle) {
  PackingProblem problem;
  EXPECT_EQ(buildPackingProblem(puzzle, &problem), kNoPieceFits);
  return problem;
}

inline PackingProblem shippedProblem(const char* name) { return problemOf(shippedPuzzle(name)); }

inline std::unique_ptr<PreparedSearch> searchOf(const puzzle::Puzzle& puzzle) {
  return prepareSearch(problemOf(puzzle));
}

inline std::unique_ptr<PreparedSearch> shippedSearch(const char* name) {
  return searchOf(shippedPuzzle(name));
}

}  // namespace korvandel::packing
