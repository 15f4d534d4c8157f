// The puzzle run. Every check of the puzzle comes before the solution file is opened, so a bad
// puzzle leaves no trace; the section is written whole once the search is over (or stopped),
// because its assemblies are listed in the order of their representatives.
#include "app/puzzle_run.h"

#include <cinttypes>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/append_file.h"
#include "app/progress_meter.h"
#include "app/puzzle_section.h"
#include "app/standard_streams.h"
#include "app/stop_signals.h"
#include "packing/exact_cover.h"
#include "packing/parallel_search.h"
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

// Runs the search (the part of it that options ask for) on the threads asked for; each new
// distinct assembly is announced on the console, as one whole text, when `report`.
ParallelOutcome searchPuzzle(const PackingProblem& problem, const PuzzleOptions& options, bool report,
                             const std::atomic<bool>& stop) {
  const int threads = options.threads > 0 ? options.threads : defaultThreadCount();
  std::vector<WorkUnit> units =
      options.part.parts != 0
          ? unitsOfPart(planWorkUnits(problem), options.part.part, options.part.parts)
          : planWorkUnits(problem, kWorkUnitsPerThread * static_cast<size_t>(threads));
  ParallelSearch search(problem, targetSymmetries(problem, options.mirror), std::move(units), threads);
  if (report) {
    search.announceNewDistinct([&problem](const AssemblyForm& form, int64_t distinct, int64_t assemblies) {
      char notice[96];
      std::snprintf(notice, sizeof notice, "\nFound distinct assembly %" PRId64 " (%" PRId64 " assemblies in all so far)\n",
                    distinct, assemblies);
      std::fputs((notice + assemblyGridText(problem, form)).c_str(), stdout);
    });
  }
  const ProgressMeter progress([&search] { return search.progress(); });
  return search.run(stop);
}

void printJson(const std::string& title, const std::string& output, const PuzzleOptions& options,
               const ParallelOutcome& outcome, double seconds) {
  nlohmann::json object = {
      {"puzzle", title},
      {"puzzle_file", options.puzzle_file},
      {"output", output},
      {"mirror", options.mirror},
      {"distinct", outcome.distinct.count()},
      {"assemblies", outcome.assemblies},
      {"complete", outcome.complete},
      {"seconds", seconds},
  };
  if (options.part.parts != 0) {
    object["part"] = options.part.part;
    object["parts"] = options.part.parts;
  }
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
  // From here a stop ends the search, not the process: what was found reaches the file. (Before,
  // while waiting for another run's lock, a stop ends the process with nothing written.)
  const StopSignals stop;
  const std::string title = puzzleTitle(puzzle, options.puzzle_file);
  const bool report = !options.quiet && !options.json;
  if (report) std::fputs(puzzleHeadText(title, puzzle, problem, options.mirror, options.part).c_str(), stdout);
  const ParallelOutcome outcome = searchPuzzle(problem, options, report, stop.requested());
  writePuzzleSection(file, title, puzzle, problem, options.mirror, options.part, outcome.distinct,
                     outcome.assemblies, outcome.complete);
  const bool file_written = closeOutput(file, output);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (options.json) {
    printJson(title, output, options, outcome, seconds);
  } else {
    if (report) std::printf("\n");
    std::fputs(searchTotalsText(outcome.distinct.count(), outcome.assemblies, outcome.complete).c_str(), stdout);
    std::printf("Section appended to %s\n", output.c_str());
  }
  const bool console_written = flushConsole();
  if (!file_written || !console_written) return 1;
  return outcome.complete ? 0 : stop.status();
}
