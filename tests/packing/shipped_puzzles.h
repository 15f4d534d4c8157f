// The shipped puzzle files (puzzles/) as the packing tests read them: each read must succeed and
// every piece must fit, or the test fails there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "packing/packing_problem.h"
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

}  // namespace korvandel::packing
