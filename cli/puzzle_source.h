// The puzzle a run solves, from the file the user named: a puzzle file of our own, or a
// designers' .xmpuzzle file and the problem chosen from it. The kind is told by the content,
// not the name: gzip's first bytes or XML's `<` make an .xmpuzzle file.
#pragma once

#include <string>

#include "io/file_error.h"
#include "puzzle/puzzle.h"

namespace korvandel::cli {

struct PuzzleSource {
  puzzle::Puzzle puzzle;
  bool imported = false;  // read from an .xmpuzzle file
  int problems = 0;       // the file's problems (an .xmpuzzle file's)
};

// Reads the puzzle at path, problem `problem` (from 1; 0 for the first) of an .xmpuzzle file.
// Returns false with the fault in *error: the file's, or a problem that is not there, or a
// problem number given for a puzzle file of our own.
bool readPuzzleSource(const std::string& path, int problem, PuzzleSource* source,
                      io::FileError* error);

}  // namespace korvandel::cli
