// The pictures' model of a solution file's last complete section, of either kind, read through
// format/solution_file.h and turned into the drawings' axes (pictures/section.h).
#pragma once

#include <string_view>

#include "io/file_error.h"
#include "pictures/section.h"

namespace korvandel::pictures {

// Returns 1 when the text holds a complete, well-formed last section, turned into *section; 0 with
// *error describing the first fault. Line ends may be "\n" or "\r\n".
int parseSolutionText(std::string_view text, Section* section, io::FileError* error);

}  // namespace korvandel::pictures
