// The section of a puzzle run as a value: what the run writes to its solution file, and what a
// reader takes back from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"

namespace korvandel::format {

// Which share of the search a run covers: part K of N, or the whole search (parts == 0).
struct RunPart {
  int part = 0;
  int parts = 0;

  friend bool operator==(const RunPart&, const RunPart&) = default;
};

// How the whole search was cut into work units, and by which program, as a part's section records
// it: parts of one search share it (packing/parallel/work_units.h, CutDigest).
struct RunCut {
  int64_t units = 0;
  uint64_t digest = 0;
  std::string program;  // "korvandel-cube VERSION"

  friend bool operator==(const RunCut&, const RunCut&) = default;
};

// One assembly: per target cell, in the scan order of puzzle.target, the number (1 to the copies
// in all) of the copy that covers it, in one byte, or two for more than 255 copies
// (puzzle::copyAt). Copies are numbered from 1 through the pieces in order, each piece's copies
// in a row. The bytes of packing's AssemblyForm.
using Grid = std::string;

// The characters of a cell in a grid's rows: 1 + the digits of the largest copy number, at least
// 3 (so "  X" and "%3d" for up to 99 copies, "%4d" from 100).
inline int gridCellWidth(int copies) {
  int digits = 1;
  for (int n = copies; n >= 10; n /= 10) ++digits;
  return digits + 1 < 3 ? 3 : digits + 1;
}

// One move of a disassembly: copies moved together along an axis, a number of unit steps or out
// of the rest for good (a removal).
struct AssemblyMove {
  std::vector<int> copies;  // copy numbers, ascending
  int axis = 0;             // 0 x, 1 y, 2 z
  int sign = 1;             // +1 or -1
  int steps = 1;            // at least 1; kRemoval for a move that takes the copies out
  static constexpr int kRemoval = 0;

  friend bool operator==(const AssemblyMove&, const AssemblyMove&) = default;
};

// How a distinct assembly comes apart, in a section of a run that takes them apart.
struct Disassembly {
  enum class Outcome { kComesApart, kDoesNotComeApart, kNotDecided };
  Outcome outcome = Outcome::kDoesNotComeApart;
  std::string level;                // kComesApart: "4.9.3"
  std::vector<AssemblyMove> moves;  // kComesApart: in the order done
  std::string why;                  // kNotDecided: "the limit of 1000000 states was reached"

  friend bool operator==(const Disassembly&, const Disassembly&) = default;
};

// Where a read section's lines are (1-based); the target's and the pieces' lines are in the
// puzzle (target_line, PuzzlePiece::line).
struct PuzzleSectionLines {
  int banner = 0;
  int convention = 0;      // "Distinct under: ..."
  int part = 0;            // "Part: K of N"; 0 without one
  int cut = 0;             // "Cut: ..."; 0 without one
  std::vector<int> grids;  // the "Assembly N" line of each grid
  int totals = 0;
  int last = 0;  // the section's last line: the totals line, or the last line after it
};

// Why a search that did not complete ended (docs/section.md).
enum class SearchStop {
  kSignal,       // "Search interrupted: ...": SIGINT or SIGTERM
  kMemoryBound,  // "Search stopped: ..." and "Stopped: ...": the distinct assemblies kept would
                 // have passed --max-memory
  kOutOfMemory,  // "Search stopped: ..." and "Stopped: out of memory"
  kMaxDistinct,  // "Search stopped: ..." and "Stopped: ...": --max distinct assemblies were found
};

struct PuzzleSection {
  std::string title;      // as the banner names it
  puzzle::Puzzle puzzle;  // its own title is not written (a read section leaves it empty)
  bool mirror = false;    // distinct under rotations and reflections, not rotations alone
  RunPart part;
  RunCut cut;               // in a part's section only
  std::vector<Grid> grids;  // the distinct assemblies shown, each once, in ascending order
  // The distinct assemblies counted but not shown: with counted_only all of them; after a stop by
  // a signal those beyond the grids there was no time left to write.
  int64_t unshown = 0;
  bool counted_only = false;  // --count-only: no grid kept
  int64_t assemblies = 0;     // the assemblies in all, at least as many as distinct ones
  bool complete = true;       // false: the search was interrupted or stopped
  SearchStop stop = SearchStop::kSignal;  // how, when it did not complete
  uint64_t memory_bound = 0;              // the --max-memory that a kMemoryBound stop met, in bytes
  int64_t max_distinct = 0;               // the --max that a kMaxDistinct stop met
  PuzzleSectionLines lines;               // a read section's; all 0 in one made to be written
  // A run that takes its assemblies apart (--disassemble): how each grid shown comes apart, and
  // how many of the distinct assemblies do; with solutions_only the grids shown are those.
  bool disassembled = false;
  std::vector<Disassembly> disassemblies;  // one per grid when disassembled
  int64_t come_apart = 0;
  bool solutions_only = false;
};

}  // namespace korvandel::format
