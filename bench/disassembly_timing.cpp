// Times the disassembly of every distinct assembly of a problem of an .xmpuzzle file, on one
// thread: the assemblies are found first (untimed), then each is taken apart, in rounds; prints
// the outcomes, the levels, the states visited and the median time of a round.
// Usage: disassembly_timing FILE.xmpuzzle [ROUNDS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cli/assembly_disassembly.h"
#include "disassembly/disassembly.h"
#include "packing/distinct_assemblies.h"
#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"
#include "xmpuzzle/imported_puzzle.h"
#include "xmpuzzle/xmpuzzle_reader.h"

using namespace korvandel;

namespace {

// Each distinct assembly as pieces: each copy's cells, with its piece's weight and group.
std::vector<std::vector<disassembly::DisassemblyPiece>> distinctAssemblies(
    const puzzle::Puzzle& puzzle) {
  packing::PackingProblem problem;
  // A piece that fits nowhere leaves no assembly to time, so the list comes back empty; main then
  // reports 0 assemblies and still exits with 0.
  if (packing::buildPackingProblem(puzzle, &problem) != packing::kNoPieceFits) return {};
  const auto prepared = packing::prepareSearch(problem);
  packing::ParallelSearch search(*prepared, packing::targetSymmetries(prepared->problem(), false),
                                 packing::planWorkUnits(*prepared), 1);
  // Nothing sets this flag; it is here because run takes one, and the search is not cut short
  // through it.
  const std::atomic<bool> stop{false};
  const packing::ParallelOutcome outcome = search.run(stop);
  std::vector<std::vector<disassembly::DisassemblyPiece>> assemblies;
  outcome.distinctForms([&](const packing::AssemblyForm& form) {
    assemblies.push_back(cli::disassemblyPieces(puzzle, form));
    return true;
  });
  return assemblies;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: disassembly_timing FILE.xmpuzzle [ROUNDS]\n");
    return 2;
  }
  // atoi gives 0 for text that is not a number, and max lifts 0 or a negative count to 1, so at
  // least one time is recorded and the median and front() below have an element to read.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  xmpuzzle::XmPuzzle file;
  io::FileError error;
  puzzle::Puzzle puzzle;
  // The import runs only after a successful read, and either failure leaves its reason in the same
  // error.
  if (!xmpuzzle::readXmPuzzleFile(argv[1], &file, &error) ||
      !xmpuzzle::importProblem(file, 0, "timing", &puzzle, &error)) {
    std::fprintf(stderr, "%s\n", io::formatFileError(argv[1], error).c_str());
    return 2;
  }
  const auto assemblies = distinctAssemblies(puzzle);
  std::vector<double> seconds;
  std::map<std::string, int> levels;
  int apart = 0, locked = 0, undecided = 0;
  int64_t states = 0;
  for (int round = 0; round < rounds; ++round) {
    // Each round repeats the same work, so the tallies start afresh; the figures printed at the
    // end are those of the last round, not a sum over rounds.
    levels.clear();
    apart = locked = undecided = 0;
    states = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& pieces : assemblies) {
      const disassembly::Disassembly found = disassembly::disassemble(pieces);
      states += found.states_visited;
      switch (found.outcome) {
        // The comma keeps both increments in this case: the total and the tally for this level.
        // The map's keys are strings, so levels print in text order, "10" before "2".
        case disassembly::Disassembly::Outcome::kComesApart: ++apart, ++levels[found.level]; break;
        case disassembly::Disassembly::Outcome::kDoesNotComeApart: ++locked; break;
        case disassembly::Disassembly::Outcome::kNotDecided: ++undecided; break;
      }
    }
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Sorting puts the fastest round first and the median at size / 2: index 2 of 5 rounds, and also
  // index 2 of 4, the slower of the two middle times.
  std::sort(seconds.begin(), seconds.end());
  std::printf("%zu assemblies: %d come apart, %d do not, %d not decided; %lld states\n",
              assemblies.size(), apart, locked, undecided, static_cast<long long>(states));
  for (const auto& [level, count] : levels) std::printf("  level %s: %d\n", level.c_str(), count);
  std::printf("median of %d rounds: %.4f s (fastest %.4f s)\n", rounds, seconds[seconds.size() / 2],
              seconds.front());
  return 0;
}
