// Reading the solver's solution file: finds its last complete section (banner line through the
// closing line) and reads it, checking every line. The built-in run's section closes with
// "Total permutations = ...", a puzzle run's with "Search complete: ..." or "Search interrupted:
// ...". Earlier sections, and a section after it that a stopped run left unfinished, are only
// scanned for their boundaries.
#pragma once

#include <string>
#include <string_view>

#include "io/file_error.h"
#include "pictures/section.h"

namespace korvandel::pictures {

// Returns 1 when the text holds a complete, well-formed last section, read into *section; 0 with
// *error describing the first fault. Line ends may be "\n" or "\r\n".
int parseSolutionText(std::string_view text, Section* section, io::FileError* error);

}  // namespace korvandel::pictures
