// Reading a puzzle run's section back from a solution file (layout in puzzle_section.h): the last
// complete section of the text, with the puzzle it describes rebuilt and every line checked.
//
// A section starts at a banner line "Korvandel Cube Solver - puzzle '...'" and runs to the next
// line that starts with "Korvandel Cube Solver - " (a section of either kind) or to the end. It is
// complete when it holds its totals line ("Search complete: ..." or "Search interrupted: ...")
// ended by a line end; a section cut off before that is passed over for the one before it.
//
// The complete section found must be exactly what a run writes: its head is rebuilt into a puzzle
// (through the puzzle-file reader, so every check of a puzzle file applies) and written again,
// line for line; each grid must be an assembly of that puzzle shown as its representative, the
// grids in ascending order, and the totals must agree with them. Line ends may be "\n" or "\r\n";
// a grid line shorter than its full width counts as padded with blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/puzzle_section.h"
#include "packing/distinct_assemblies.h"
#include "packing/packing_problem.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_file.h"

namespace korvandel::cli {

struct ReadSection {
  std::string title;
  puzzle::Puzzle puzzle;
  packing::PackingProblem problem;
  bool mirror = false;
  format::RunPart part;              // parts == 0: no "Part:" line
  std::vector<packing::AssemblyForm> forms;   // ascending
  int64_t assemblies = 0;
  bool complete = false;             // "Search complete" rather than "Search interrupted"
  int banner_line = 0;               // 1-based line numbers in the text
  int part_line = 0;                 // 0 without a "Part:" line
  int totals_line = 0;
  // The head's lines but the "Part:" line, each with its line number: what parts of one search
  // share.
  std::vector<std::pair<int, std::string>> head;
};

// Returns true with the last complete section read into *section, or false with the first fault
// (line 0 when no section is complete) in *error.
bool readPuzzleSectionText(std::string_view text, ReadSection* section, io::FileError* error);

}  // namespace korvandel::cli
