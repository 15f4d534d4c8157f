// Reading the solver's solution file: finds its last complete section (banner line through the
// "Total permutations = ..." line) and reads that section's piece list and solution grids, checking
// every line. Earlier sections, and a section after it that a stopped run left unfinished, are only
// scanned for their boundaries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/cube_grid.h"

struct PieceListEntry {
  int cube_count;
  std::string label;  // as printed, single quotes included
};

struct SolutionSection {
  PieceListEntry pieces[kGridPieceCount];  // indexed by piece number
  std::vector<CubeGrid> solutions;         // solution n at index n - 1
  int banner_line;                         // 1-based line number of the section's first line
};

struct ParseError {
  int line;             // 1-based line number the message refers to
  std::string message;  // what is wrong, without file name or line number
};

// Returns 1 when the text holds a complete, well-formed last section, read into *section; 0 with
// *error describing the first fault. Line ends may be "\n" or "\r\n".
int parseSolutionText(std::string_view text, SolutionSection* section, ParseError* error);
