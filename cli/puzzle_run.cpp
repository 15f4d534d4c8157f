// The puzzle run. Every check of the puzzle comes before the solution file is opened, so a bad
// puzzle leaves no trace; the section is written whole once the search is over (or stopped),
// because its assemblies are listed in the order of their representatives. The grids go to the
// file straight from the threads' sets, merged as they are written: nothing is copied, so what
// the search kept is all the memory the run takes.
#include "cli/puzzle_run.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "cli/assembly_disassembly.h"
#include "cli/progress_meter.h"
#include "cli/puzzle_source.h"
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
#include "puzzle/puzzle_writer.h"
#include "stl/stl_file.h"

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

// Reads the puzzle (problem `problem` of an .xmpuzzle file, saying on standard error which one
// when the file holds several) and builds its problem. Returns false after writing the fault to
// standard error.
bool loadPuzzle(const std::string& path, int problem_number, puzzle::Puzzle* puzzle,
                packing::PackingProblem* problem) {
  io::FileError error;
  PuzzleSource source;
  if (!readPuzzleSource(path, problem_number, &source, &error)) {
    std::fprintf(stderr, "%s\n", io::formatFileError(path, error).c_str());
    return false;
  }
  *puzzle = std::move(source.puzzle);
  if (source.problems > 1) {
    std::fprintf(stderr, "%s: problem %d of %d: '%s' (--problem N chooses another)\n",
                 io::shownText(path).c_str(), problem_number == 0 ? 1 : problem_number,
                 source.problems, puzzle->title.c_str());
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

// The search of the strategy named, or with "auto" the one chosen from the puzzle.
std::unique_ptr<packing::PreparedSearch> prepareSearch(const packing::PackingProblem& problem,
                                                       const std::string& strategy) {
  if (strategy == kAutoStrategy) return packing::prepareSearch(problem);
  return packing::findStrategy(strategy)->prepare(problem);
}

int threadCount(const PuzzleOptions& options) {
  return options.threads > 0 ? options.threads : packing::defaultThreadCount();
}

// The units the run searches: the share of its part of the cut that every part run makes (the
// other parts' units only walked, for the cut's digest), whose description goes to *cut; or the
// whole search, cut for the threads.
std::vector<packing::WorkUnit> unitsToSearch(const packing::PreparedSearch& prepared,
                                             const PuzzleOptions& options, format::RunCut* cut) {
  if (options.part.parts == 0) {
    return packing::planWorkUnits(
        prepared, packing::kWorkUnitsPerThread * static_cast<size_t>(threadCount(options)));
  }
  packing::PartShare share =
      packing::shareOfPart(prepared, options.part.part, options.part.parts);
  *cut = {static_cast<int64_t>(share.cut.units), share.cut.digest, std::string(kProgramVersion)};
  return std::move(share.units);
}

// Runs the search of the units on the threads asked for; each new distinct assembly is announced
// on the console, as one whole text, when `report`.
packing::ParallelOutcome searchPuzzle(const puzzle::Puzzle& puzzle,
                                      const packing::PreparedSearch& prepared,
                                      std::vector<packing::WorkUnit> units,
                                      const PuzzleOptions& options, bool report,
                                      const std::atomic<bool>& stop) {
  const packing::KeptAssemblies keep{!options.count_only, options.max_memory,
                                     options.max_distinct > 0 ? options.max_distinct : INT64_MAX};
  const int threads = threadCount(options);
  const packing::PackingProblem& problem = prepared.problem();
  packing::ParallelSearch search(prepared, packing::targetSymmetries(problem, options.mirror),
                                 std::move(units), threads, keep);
  if (report && keep.forms) {
    search.announceNewDistinct([&puzzle, &problem](const packing::AssemblyForm& form,
                                                   int64_t distinct, int64_t assemblies) {
      char notice[96];
      std::snprintf(notice, sizeof notice, "\nFound distinct assembly %" PRId64 " (%" PRId64 " assemblies in all so far)\n",
                    distinct, assemblies);
      const format::Grid grid(packing::gridOf(problem, form));
      std::fputs((notice + format::gridText(puzzle, grid)).c_str(), stdout);
    });
  }
  const ProgressMeter progress(
      [&search](double seconds) { return progressLine(search.progress(), seconds); });
  return search.run(stop);
}

// After a stop by a signal the grids are written for at most this long, so that the run ends
// soon whatever it found; the rest are counted only, and the section says so.
constexpr auto kStopWriteBudget = std::chrono::seconds(3);

// Memory set aside during the search for writing the section and the report afterwards, which a
// search that runs out of memory would leave none of: the grids' 64 KiB buffer, the head's and
// the closing lines' texts, a few small vectors. Held through a volatile pointer, since a compiler
// may drop an allocation that nothing reads.
class WritingReserve {
 public:
  WritingReserve() : block_(new char[size_t{1} << 20]) {}
  ~WritingReserve() { release(); }
  WritingReserve(const WritingReserve&) = delete;
  WritingReserve& operator=(const WritingReserve&) = delete;
  void release() {
    delete[] block_;
    block_ = nullptr;
  }

 private:
  char* volatile block_;
};

// Writes the distinct assemblies kept, in ascending order, each as its grid, until the deadline
// (when there is one) has passed. Returns the grids written.
size_t writeGrids(FILE* file, const puzzle::Puzzle& puzzle, const packing::ParallelOutcome& outcome,
                  std::optional<std::chrono::steady_clock::time_point> deadline) {
  constexpr size_t kGridsBetweenClockReads = 1024;
  // A form goes on with colours in a problem with colour layouts; the grid is its copy numbers.
  const size_t grid_bytes =
      puzzle.target.size() * static_cast<size_t>(puzzle::bytesPerCell(puzzle::copyCount(puzzle)));
  format::GridWriter grids(file, puzzle);
  outcome.distinctForms([&](const packing::AssemblyForm& form) {
    if (deadline && grids.written() % kGridsBetweenClockReads == 0 &&
        std::chrono::steady_clock::now() > *deadline) {
      return false;
    }
    grids.write(std::string_view(form).substr(0, grid_bytes));
    return true;
  });
  grids.flush();
  return grids.written();
}

format::SearchStop sectionStop(packing::SearchEnd end) {
  switch (end) {
    case packing::SearchEnd::kMemoryBound: return format::SearchStop::kMemoryBound;
    case packing::SearchEnd::kOutOfMemory: return format::SearchStop::kOutOfMemory;
    case packing::SearchEnd::kMaxDistinct: return format::SearchStop::kMaxDistinct;
    case packing::SearchEnd::kComplete:
    case packing::SearchEnd::kStopped: break;
  }
  return format::SearchStop::kSignal;
}

// The distinct assemblies' grids, how each comes apart, and the count of those that do; with
// --solutions-only only the grids of those. A stop leaves the rest not taken apart, and the
// section says the run was interrupted.
void disassembleGrids(format::PuzzleSection& section, const packing::ParallelOutcome& outcome,
                      const PuzzleOptions& options, const std::atomic<bool>& stop) {
  std::vector<format::Grid> grids;
  outcome.distinctForms([&grids](const packing::AssemblyForm& form) {
    grids.push_back(form);
    return true;
  });
  std::atomic<int64_t> done{0};
  std::vector<format::Disassembly> notes;
  {
    const auto total = static_cast<int64_t>(grids.size());
    const ProgressMeter progress([&done, total](double seconds) {
      return disassemblyProgressLine(done.load(std::memory_order_relaxed), total, seconds);
    });
    notes = disassemblyOfEach(section.puzzle, grids, threadCount(options), stop, &done);
  }
  if (done.load() != static_cast<int64_t>(grids.size())) {
    section.complete = false;
    section.stop = format::SearchStop::kSignal;
  }
  section.disassembled = true;
  section.solutions_only = options.solutions_only;
  for (size_t g = 0; g < grids.size(); ++g) {
    const bool apart = notes[g].outcome == format::Disassembly::Outcome::kComesApart;
    section.come_apart += apart ? 1 : 0;
    if (apart || !options.solutions_only) {
      section.grids.push_back(std::move(grids[g]));
      section.disassemblies.push_back(std::move(notes[g]));
    }
  }
}

// Writes the section of what the search found: the head, the grids (none when counting only;
// after a stop by a signal those there is time for; with --disassemble each with how it comes
// apart) and the closing lines, which it returns for the console too.
std::string writeSection(FILE* file, format::PuzzleSection& section,
                         const packing::ParallelOutcome& outcome, const PuzzleOptions& options,
                         const std::atomic<bool>& stop) {
  const auto search_end = std::chrono::steady_clock::now();
  section.assemblies = outcome.assemblies;
  section.complete = outcome.complete();
  section.stop = sectionStop(outcome.end);
  section.memory_bound = options.max_memory;
  section.max_distinct = options.max_distinct;
  section.counted_only = options.count_only;
  const std::string head = format::headText(section);
  std::fwrite(head.data(), 1, head.size(), file);
  size_t shown = 0;
  if (options.disassemble) {
    disassembleGrids(section, outcome, options, stop);
    format::GridWriter grids(file, section.puzzle);
    for (size_t g = 0; g < section.grids.size(); ++g)
      grids.write(section.grids[g], &section.disassemblies[g]);
    grids.flush();
    shown = grids.written();
  } else if (!options.count_only) {
    const bool signalled = outcome.end == packing::SearchEnd::kStopped;
    shown = writeGrids(file, section.puzzle, outcome,
                       signalled ? std::optional(search_end + kStopWriteBudget) : std::nullopt);
  }
  section.unshown = outcome.distinct - static_cast<int64_t>(shown);
  const std::string closing = format::closingText(section, shown);
  std::fputs(("\n" + closing).c_str(), file);
  return closing;
}

// The grids the section shows, in its order.
std::vector<format::Grid> shownGrids(const format::PuzzleSection& section,
                                     const packing::ParallelOutcome& outcome) {
  if (section.disassembled) return section.grids;
  std::vector<format::Grid> grids;
  const auto shown = static_cast<size_t>(outcome.distinct - section.unshown);
  outcome.distinctForms([&](const packing::AssemblyForm& form) {
    if (grids.size() == shown) return false;
    grids.push_back(form);
    return true;
  });
  return grids;
}

// The status of a run whose output all went where it should.
int statusOf(const packing::ParallelOutcome& outcome, const StopSignals& stop) {
  switch (outcome.end) {
    case packing::SearchEnd::kComplete:
    case packing::SearchEnd::kMaxDistinct: return 0;
    case packing::SearchEnd::kStopped: return stop.status();
    case packing::SearchEnd::kMemoryBound: return kMemoryBoundStatus;
    case packing::SearchEnd::kOutOfMemory: return 1;
  }
  return 1;
}

// What a puzzle with colours cannot be run with: the puzzle-file format and the section have no
// colours, and a merge rebuilds the puzzle from the parts' sections.
std::string colourFault(const puzzle::Puzzle& puzzle, const PuzzleOptions& options) {
  if (!puzzle::hasColours(puzzle)) return "";
  if (options.write_puzzle)
    return "--write-puzzle cannot write the puzzle's colours (a puzzle file has none)";
  if (options.part.parts != 0)
    return "--part takes no puzzle with colours (the merge rebuilds the puzzle from the parts' "
           "sections, which show no colours)";
  return "";
}

// Each piece's STL file in --stl DIR: status 0, or 1 with what failed on standard error.
int writeStlFiles(const puzzle::Puzzle& puzzle, const PuzzleOptions& options) {
  std::string problem;
  if (stl::writePieceFiles(puzzle, options.stl_dir, options.cube_mm, options.gap_mm, &problem))
    return 0;
  std::fprintf(stderr, "korvandel-cube: --stl %s: %s\n", io::shownText(options.stl_dir).c_str(),
               io::shownText(problem).c_str());
  return 1;
}

int searchAndWrite(const PuzzleOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  io::prepareStandardStreams();
  puzzle::Puzzle puzzle;
  packing::PackingProblem problem;
  if (!loadPuzzle(options.puzzle_file, options.problem, &puzzle, &problem)) return 2;
  if (const std::string fault = colourFault(puzzle, options); !fault.empty()) {
    std::fprintf(stderr, "%s\n", io::formatFileError(options.puzzle_file, {0, fault}).c_str());
    return 2;
  }
  if (options.write_puzzle) {
    std::fputs(puzzle::puzzleText(puzzle).c_str(), stdout);
    return io::flushConsole() ? 0 : 1;
  }
  if (!options.stl_dir.empty()) return writeStlFiles(puzzle, options);
  // The options in the first-empty-cell search's order, as the solver has always listed them.
  if (options.exact_cover && problem.copy_ranges) {
    const io::FileError fault{0,
                              "--exact-cover takes no piece with a range of copies (the covers "
                              "of an assembly would depend on the copies it uses)"};
    std::fprintf(stderr, "%s\n", io::formatFileError(options.puzzle_file, fault).c_str());
    return 2;
  }
  if (options.exact_cover) {
    const auto prepared = packing::findStrategy(packing::kFirstEmptyCellName)->prepare(problem);
    packing::writeExactCover(stdout, puzzle, prepared->problem());
    return io::flushConsole() ? 0 : 1;
  }
  if (options.strategy != kAutoStrategy &&
      !packing::findStrategy(options.strategy)->supports(problem)) {
    const io::FileError fault{0, "--strategy " + options.strategy +
                                     " searches no puzzle with cells that may stay empty or pieces "
                                     "with a range of copies"};
    std::fprintf(stderr, "%s\n", io::formatFileError(options.puzzle_file, fault).c_str());
    return 2;
  }
  const std::unique_ptr<packing::PreparedSearch> prepared = prepareSearch(problem, options.strategy);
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
  WritingReserve reserve;
  const packing::ParallelOutcome outcome =
      searchPuzzle(puzzle, *prepared, std::move(units), options, report, stop.requested());
  reserve.release();
  if (outcome.end == packing::SearchEnd::kOutOfMemory) {
    std::fprintf(
        stderr,
        "korvandel-cube: out of memory: the search stopped; the section holds what it found\n");
  }
  RunReport run;
  run.closing = writeSection(file, section, outcome, options, stop.requested());
  const bool file_written = io::closeOutput(file, output);
  run.title = section.title;
  run.puzzle_file = options.puzzle_file;
  run.output = output;
  run.mirror = options.mirror;
  run.distinct = outcome.distinct;
  run.assemblies = outcome.assemblies;
  run.complete = section.complete;  // false too after a stop while taking assemblies apart
  if (!run.complete) run.stopped = stopName(section.stop);
  run.written = file_written;
  run.seconds = secondsSince(start);
  run.part = options.part;
  run.strategy = prepared->strategyName();
  run.nodes = outcome.nodes;
  if (options.grids) {
    run.grids_puzzle = &section.puzzle;
    run.grids = shownGrids(section, outcome);
  }
  reportDisassembly(section, &run);
  if (options.json) {
    printJsonReport(run);
  } else {
    if (report) std::printf("\n");
    printClosingLines(run);
  }
  const bool console_written = io::flushConsole();
  if (!file_written || !console_written) return 1;
  if (outcome.complete() && !section.complete) return stop.status();
  return statusOf(outcome, stop);
}

}  // namespace

int runPuzzle(const PuzzleOptions& options) {
  try {
    return searchAndWrite(options);
  } catch (const std::bad_alloc&) {
    // Outside the search's threads, which stop and keep what they found: the problem's tables
    // before the file is opened (nothing written), or the section cut short while writing it.
    std::fprintf(stderr, "korvandel-cube: out of memory\n");
    return 1;
  }
}

}  // namespace korvandel::cli
