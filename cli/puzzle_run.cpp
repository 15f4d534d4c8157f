// The puzzle run. Every check of the puzzle comes before the solution file is opened, so a bad
// puzzle leaves no trace; the section is written whole once the search is over (or stopped),
// because its assemblies are listed in the order of their representatives.
#include "cli/puzzle_run.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/progress_meter.h"
#include "cli/run_report.h"
#include "cli/stop_signals.h"
#include "format/puzzle_section_writer.h"
#include "io/append_file.h"
#include "io/same_file.h"
#include "io/shown_text.h"
#include "io/standard_streams.h"
#include "packing/exact_cover.h"
#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"
#include "puzzle/puzzle_file.h"

namespace korvandel::cli {

namespace {

std::string defaultOutput(const std::string& puzzle_file) {
  return std::filesystem::path(puzzle_file).stem().string() + "-solutions.txt";
}

// The title the banner names: the file's title, or the puzzle file's stem without one, shown as a
// title of the file must be (well-formed UTF-8 without a control character), so that a reader of
// the section takes it.
std::string puzzleTitle(const puzzle::Puzzle& puzzle, const std::string& puzzle_file) {
  if (!puzzle.title.empty()) return puzzle.title;
  return io::shownText(std::filesystem::path(puzzle_file).stem().string());
}

// Reads the puzzle and builds its problem. Returns false after writing the fault to standard
// error.
bool loadPuzzle(const std::string& path, puzzle::Puzzle* puzzle, packing::PackingProblem* problem) {
  io::FileError error;
  if (!puzzle::readPuzzleFile(path, puzzle, &error)) {
    std::fprintf(stderr, "%s\n", io::formatFileError(path, error).c_str());
    return false;
  }
  const int unfit = packing::buildPackingProblem(*puzzle, problem);
  if (unfit != packing::kNoPieceFits) {
    const puzzle::PuzzlePiece& piece = puzzle->pieces[static_cast<size_t>(unfit)];
    error = {piece.line, "piece '" + piece.name + "' fits nowhere in the target"};
    std::fprintf(stderr, "%s\n", io::formatFileError(path, error).c_str());
    return false;
  }
  return true;
}

int threadCount(const PuzzleOptions& options) {
  return options.threads > 0 ? options.threads : packing::defaultThreadCount();
}

// The units the run searches: the share of its part of the cut that every part run makes, whose
// description goes to *cut; or the whole search, cut for the threads.
std::vector<packing::WorkUnit> unitsToSearch(const packing::PreparedSearch& prepared,
                                             const PuzzleOptions& options, format::RunCut* cut) {
  if (options.part.parts == 0) {
    return packing::planWorkUnits(
        prepared, packing::kWorkUnitsPerThread * static_cast<size_t>(threadCount(options)));
  }
  std::vector<packing::WorkUnit> units = packing::planWorkUnits(prepared);
  const packing::CutDigest digest = packing::digestOf(prepared.problem(), units);
  *cut = {static_cast<int64_t>(digest.units), digest.digest, std::string(kProgramVersion)};
  return packing::unitsOfPart(std::move(units), options.part.part, options.part.parts);
}

// Runs the search of the units on the threads asked for; each new distinct assembly is announced
// on the console, as one whole text, when `report`.
packing::ParallelOutcome searchPuzzle(const puzzle::Puzzle& puzzle,
                                      const packing::PreparedSearch& prepared,
                                      std::vector<packing::WorkUnit> units,
                                      const PuzzleOptions& options, bool report,
                                      const std::atomic<bool>& stop) {
  const int threads = threadCount(options);
  const packing::PackingProblem& problem = prepared.problem();
  packing::ParallelSearch search(prepared, packing::targetSymmetries(problem, options.mirror), std::move(units), threads);
  if (report) {
    search.announceNewDistinct([&puzzle](const packing::AssemblyForm& form, int64_t distinct, int64_t assemblies) {
      char notice[96];
      std::snprintf(notice, sizeof notice, "\nFound distinct assembly %" PRId64 " (%" PRId64 " assemblies in all so far)\n",
                    distinct, assemblies);
      std::fputs((notice + format::gridText(puzzle, form)).c_str(), stdout);
    });
  }
  const ProgressMeter progress([&search] { return search.progress(); });
  return search.run(stop);
}

}  // namespace

int runPuzzle(const PuzzleOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  io::prepareStandardStreams();
  puzzle::Puzzle puzzle;
  packing::PackingProblem problem;
  if (!loadPuzzle(options.puzzle_file, &puzzle, &problem)) return 2;
  const std::unique_ptr<packing::PreparedSearch> prepared = packing::prepareSearch(problem);
  // The options in the search's own order, as the solver has always listed them.
  if (options.exact_cover) {
    packing::writeExactCover(stdout, puzzle, prepared->problem());
    return io::flushConsole() ? 0 : 1;
  }
  const std::string output = options.output.empty() ? defaultOutput(options.puzzle_file) : options.output;
  if (io::isSameFile(output, options.puzzle_file)) {
    // Appending to the file it reads would spoil it for the next run.
    const io::FileError fault{0, "is also the output file " + io::shownText(output)};
    std::fprintf(stderr, "%s\n", io::formatFileError(options.puzzle_file, fault).c_str());
    return 2;
  }
  const io::AppendOpening opening = io::openForAppending(output.c_str());
  FILE* file = opening.stream;
  if (file == nullptr) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  // From here a stop ends the search, not the process: what was found reaches the file. (Before,
  // while waiting for another run's lock, a stop ends the process with nothing written.)
  const StopSignals stop;
  format::PuzzleSection section;
  section.title = puzzleTitle(puzzle, options.puzzle_file);
  section.puzzle = puzzle;
  section.mirror = options.mirror;
  section.part = options.part;
  std::vector<packing::WorkUnit> units = unitsToSearch(*prepared, options, &section.cut);
  const bool report = !options.quiet && !options.json;
  if (report) std::fputs(format::headText(section).c_str(), stdout);
  const packing::ParallelOutcome outcome =
      searchPuzzle(puzzle, *prepared, std::move(units), options, report, stop.requested());
  section.grids.assign(outcome.distinct.forms().begin(), outcome.distinct.forms().end());
  section.assemblies = outcome.assemblies;
  section.complete = outcome.complete;
  format::writePuzzleSection(file, section);
  const bool file_written = io::closeOutput(file, output);
  RunReport run;
  run.title = section.title;
  run.puzzle_file = options.puzzle_file;
  run.output = output;
  run.mirror = options.mirror;
  run.distinct = outcome.distinct.count();
  run.assemblies = outcome.assemblies;
  run.complete = outcome.complete;
  run.written = file_written;
  run.seconds = secondsSince(start);
  run.part = options.part;
  if (options.json) {
    printJsonReport(run);
  } else {
    if (report) std::printf("\n");
    printClosingLines(run);
  }
  const bool console_written = io::flushConsole();
  if (!file_written || !console_written) return 1;
  return outcome.complete ? 0 : stop.status();
}

}  // namespace korvandel::cli
