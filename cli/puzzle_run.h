// The run sequence of a puzzle file: read and check the puzzle, build the problem, open the
// solution file, search, and write the section and the console report or JSON object.
#pragma once

#include "cli/command_line.h"

namespace korvandel::cli {

// The status of a run whose search stopped at --max-memory.
inline constexpr int kMemoryBoundStatus = 3;

// Returns the exit status: 0 after a complete run (no assembly too); 1 when the solution file
// cannot be opened, some output could not be written, or memory ran out (a line on standard
// error says which, and standard output does not say that the section was appended; when the
// search ran out, the section of what it found is written, ending "Search stopped: ..." and
// "Stopped: out of memory"); 2 when the puzzle file is bad, or is the solution file too (one line
// "FILE:LINE: what is wrong" on standard error, nothing on standard output, no file touched);
// kMemoryBoundStatus when the distinct assemblies kept would have passed options.max_memory (the
// section of what was found is written, ending "Search stopped: ..." and the line saying so);
// 130, 143 or 129 when SIGINT, SIGTERM or SIGHUP stopped the search (the section of what was found
// is written, ending "Search interrupted: ..."; its grids for at most a few seconds, the rest
// counted only).
int runPuzzle(const PuzzleOptions& options);

}  // namespace korvandel::cli
