// The pictures' model of a solution file's last complete section, of either kind, read through
// format/solution_file.h and turned into the drawings' axes (pictures/section.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "io/byte_source.h"
#include "io/file_error.h"
#include "pictures/section.h"

namespace korvandel::pictures {

// Returns 1 when the source holds a complete, well-formed last section of at most
// max_section_bytes, turned into *section; 0 with *error describing the first fault. Only that
// section is read into memory. Line ends may be "\n" or "\r\n".
int readSolutionSource(io::ByteSource& source, size_t max_section_bytes, Section* section,
                       io::FileError* error);

// The same for a text in memory, without a limit.
int parseSolutionText(std::string_view text, Section* section, io::FileError* error);

}  // namespace korvandel::pictures
