// Merging the sections of the N parts of one search (`korvandel-cube --merge PART_FILE...`) into
// the section of the whole search. Each file's last complete puzzle-run section is read
// (format/solution_file.h); together they must be parts 1 to N of one search, each once, all of
// the same puzzle under the same convention, none interrupted, all made by this program from the
// cut this build makes, every grid its class's representative; and every count must add up with
// the classes' assemblies in each part's work units (cli/representatives.h). The distinct
// assemblies are the union of the parts' (a class found by several parts shows the same grid in
// each), the assemblies in all the sum of theirs.
#pragma once

#include "cli/command_line.h"

namespace korvandel::cli {

// A part whose last complete puzzle-run section is larger than this is refused; the file itself
// may be of any size, as only that section is read.
inline constexpr size_t kMaxPartSectionBytes = size_t{1} << 30;

// Returns the exit status: 0 after the merged section was written; 1 when the output file cannot
// be opened or some output could not be written; 2 when the parts do not make one whole search, a
// part file is bad or is the output file too (one line "FILE:LINE: what is wrong" on standard
// error, nothing written).
int runMerge(const PuzzleOptions& options);

}  // namespace korvandel::cli
