// The command line of a puzzle run, `korvandel-cube [OPTIONS] PUZZLE_FILE`, and of a merge of
// parts, `korvandel-cube --merge [--json] [--output FILE] PART_FILE...`, parsed with CLI11.
// The run without any argument is the built-in puzzle's and never comes here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/puzzle_section.h"
#include "format/section_texts.h"

namespace korvandel::cli {

inline constexpr int kMaxThreads = 1024;

// The program and its version, as --version prints it and a part's section records it.
inline constexpr std::string_view kProgramVersion = "korvandel-cube " KORVANDEL_VERSION;
static_assert(kProgramVersion.starts_with(format::kProgramName));

// The default of --max-memory, the memory the distinct assemblies kept may take: 1 GiB, the same
// on every machine, so that a run (and each part of a run in parts) stops at the same bound
// wherever it runs. It holds about 4.8 million distinct assemblies of a 128-cell target, whose
// section is already about 2 GB of text.
inline constexpr uint64_t kDefaultMaxMemory = uint64_t{1} << 30;

// The --strategy that lets the run choose its search strategy from the puzzle.
inline constexpr std::string_view kAutoStrategy = "auto";

struct PuzzleOptions {
  std::string puzzle_file;
  std::string output;  // empty: STEM-solutions.txt (a merge: merged-solutions.txt) here
  bool mirror = false;
  bool quiet = false;
  bool json = false;
  int threads = 0;                      // 0: every core
  format::RunPart part;                 // parts == 0: the whole search
  std::vector<std::string> part_files;  // a merge's parts
  bool exact_cover = false;  // write the exact-cover problem on standard output, solve nothing
  uint64_t max_memory = kDefaultMaxMemory;  // bytes for the distinct assemblies kept
  bool count_only = false;                  // count the distinct assemblies, keep no grid
  std::string strategy = std::string(kAutoStrategy);  // or a search strategy's name
  int64_t max_distinct = 0;                 // --max: stop after this many distinct; 0: never
  int problem = 0;                          // --problem: of an .xmpuzzle file, from 1; 0: the first
  bool write_puzzle = false;    // print the puzzle in the puzzle-file format, solve nothing
  bool disassemble = false;     // take each distinct assembly apart
  bool solutions_only = false;  // show only the assemblies that come apart
  bool grids = false;           // --json: the grids too
  std::string stl_dir;          // write each piece's STL file here, solve nothing
  double cube_mm = 10;          // the edge of a cube in the STL files
  double gap_mm = 0.2;          // each outer face moved in by half of it
};

struct CommandLine {
  enum class Action { kRun, kMerge, kHelp, kVersion, kUsageError } action;
  PuzzleOptions options;  // for kRun and kMerge
  std::string text;       // the help or version text (for standard output), or the usage error
};

// Reads the arguments; never prints.
CommandLine parseCommandLine(int argc, const char* const* argv);

// Parses the arguments and acts on them: help or version on standard output (status 0), a usage
// error on standard error (status 2), or the puzzle run's or the merge's status.
int runCommandLine(int argc, const char* const* argv);

}  // namespace korvandel::cli
