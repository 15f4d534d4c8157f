// Reading the last complete section of a solution file, where runs append their sections one
// after another. A section starts at a line that starts with "Korvandel Cube Solver - " and runs
// to the next such line or to the end of the text. It is complete when it holds its closing line:
// the built-in run's section (its banner exactly the run's) "Total permutations = ...", a puzzle
// run's ("Korvandel Cube Solver - puzzle '...") "Search complete: ...", "Search interrupted: ..."
// or "Search stopped: ...". The last complete section is read strictly (format/builtin_section.h,
// format/puzzle_section_reader.h); the sections before it, and unfinished ones after it (a run
// stopped or cut off), are only scanned for their bounds.
#pragma once

#include <string_view>
#include <variant>

#include "format/builtin_section.h"
#include "format/puzzle_section.h"
#include "io/file_error.h"

namespace korvandel::format {

using RunSection = std::variant<BuiltInSection, PuzzleSection>;

// The last complete section of either kind. Returns false with the first fault in *error; when
// no section is complete, at line 0, or at the last line when a section was begun.
bool readLastSection(std::string_view text, RunSection* section, io::FileError* error);

// The same for the last complete section of a puzzle run: the built-in run's are passed over.
bool readLastPuzzleSection(std::string_view text, PuzzleSection* section, io::FileError* error);

}  // namespace korvandel::format
