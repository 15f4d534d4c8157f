// The command line of a puzzle run: `korvandel-cube [OPTIONS] PUZZLE_FILE`, parsed with CLI11.
// The run without any argument is the built-in puzzle's and never comes here.
#pragma once

#include <string>

struct PuzzleOptions {
  std::string puzzle_file;
  std::string output;  // empty: STEM-solutions.txt in the current directory
  bool mirror = false;
  bool quiet = false;
  bool json = false;
  bool exact_cover = false;  // write the exact-cover problem on standard output, solve nothing
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError } action;
  PuzzleOptions options;  // for kRun
  std::string text;       // the help or version text (for standard output), or the usage error
};

// Reads the arguments; never prints.
CommandLine parseCommandLine(int argc, const char* const* argv);

// Parses the arguments and acts on them: help or version on standard output (status 0), a usage
// error on standard error (status 2), or the puzzle run's status.
int runCommandLine(int argc, const char* const* argv);
