// The puzzle run. Every check of the puzzle comes before the solution file is opened, so a bad
// puzzle leaves no trace; the section is written whole once the search is over, because its
// assemblies are listed in the order of their representatives.
#include "app/puzzle_run.h"

#include <cerrno>
#include <cinttypes>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/append_file.h"
#include "app/progress_meter.h"
#include "app/puzzle_section.h"
#include "app/standard_streams.h"
#include "packing/distinct_assemblies.h"
#include "packing/exact_cover.h"
#include "packing/packing_search.h"
#include "packing/target_symmetry.h"
#include "puzzle/puzzle_file.h"

namespace {

std::string defaultOutput(const std::string& puzzle_file) {
  return std::filesystem::path(puzzle_file).stem().string() + "-solutions.txt";
}

// Reads the puzzle and builds its problem. Returns false after writing the fault to standard
// error.
bool loadPuzzle(const std::string& path, Puzzle* puzzle, PackingProblem* problem) {
  PuzzleError error;
  if (!readPuzzleFile(path, puzzle, &error)) {
    std::fprintf(stderr, "%s\n", formatPuzzleError(path, error).c_str());
    return false;
  }
  const int unfit = buildPackingProblem(*puzzle, problem);
  if (unfit != kNoPieceFits) {
    const PuzzlePiece& piece = puzzle->pieces[static_cast<size_t>(unfit)];
    error = {piece.line, "piece '" + piece.name + "' fits nowhere in the target"};
    std::fprintf(stderr, "%s\n", formatPuzzleError(path, error).c_str());
    return false;
  }
  return true;
}

struct SearchOutcome {
  DistinctAssemblies distinct;
  int64_t assemblies = 0;
};

// Runs the whole search; each new distinct assembly is announced on the console when `report`.
SearchOutcome searchPuzzle(const PackingProblem& problem, bool mirror, bool report) {
  const std::vector<TargetSymmetry> symmetries = targetSymmetries(problem, mirror);
  SearchOutcome outcome;
  ProgressMeter progress;
  outcome.assemblies = searchSubtree(problem, {}, [&](std::span<const uint32_t> placements) {
    const AssemblyForm form = canonicalForm(problem, symmetries, placements);
    const bool is_new = outcome.distinct.add(form);
    progress.count(++outcome.assemblies, outcome.distinct.count());
    if (is_new && report) {
      std::printf("\nFound distinct assembly %" PRId64 " (assembly %" PRId64 " in all)\n",
                  outcome.distinct.count(), outcome.assemblies);
      writeAssemblyGrid(stdout, problem, form);
    }
  });
  return outcome;
}

// Returns true when the file took the whole section; otherwise says why on standard error.
bool closeOutput(FILE* file, const std::string& path) {
  errno = 0;
  const bool earlier_error = std::ferror(file) != 0;
  const bool close_failed = std::fclose(file) != 0;
  if (!earlier_error && !close_failed) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(),
               errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

bool flushConsole() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  std::fprintf(stderr, "cannot write standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

void printJson(const std::string& title, const std::string& output, const PuzzleOptions& options,
               const SearchOutcome& outcome, double seconds) {
  const nlohmann::json object = {
      {"puzzle", title},
      {"puzzle_file", options.puzzle_file},
      {"output", output},
      {"mirror", options.mirror},
      {"distinct", outcome.distinct.count()},
      {"assemblies", outcome.assemblies},
      {"complete", true},
      {"seconds", seconds},
  };
  std::printf("%s\n", object.dump(2).c_str());
}

}  // namespace

int runPuzzle(const PuzzleOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  prepareStandardStreams();
  Puzzle puzzle;
  PackingProblem problem;
  if (!loadPuzzle(options.puzzle_file, &puzzle, &problem)) return 2;
  if (options.exact_cover) {
    writeExactCover(stdout, puzzle, problem);
    return flushConsole() ? 0 : 1;
  }
  const std::string output = options.output.empty() ? defaultOutput(options.puzzle_file) : options.output;
  const AppendOpening opening = openForAppending(output.c_str());
  FILE* file = opening.stream;
  if (file == nullptr) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  const std::string title = puzzleTitle(puzzle, options.puzzle_file);
  const bool report = !options.quiet && !options.json;
  if (report) writePuzzleHead(stdout, title, puzzle, problem, options.mirror);
  const SearchOutcome outcome = searchPuzzle(problem, options.mirror, report);
  writePuzzleSection(file, title, puzzle, problem, options.mirror, outcome.distinct, outcome.assemblies);
  const bool file_written = closeOutput(file, output);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (options.json) {
    printJson(title, output, options, outcome, seconds);
  } else {
    if (report) std::printf("\n");
    writeSearchTotals(stdout, outcome.distinct.count(), outcome.assemblies);
    std::printf("Section appended to %s\n", output.c_str());
  }
  const bool console_written = flushConsole();
  return file_written && console_written ? 0 : 1;
}
