// Reading the last complete section of a solution file, where runs append their sections one
// after another. The section is found from the end of the file (format/section_bounds.h, which
// says what a section and its closing line are), and only its bytes are read, strictly
// (format/builtin_section.h, format/puzzle_section_reader.h): the sections before it, and
// unfinished ones after it (a run stopped or cut off), are only scanned for their bounds.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "format/builtin_section.h"
#include "format/puzzle_section.h"
#include "io/byte_source.h"
#include "io/file_error.h"

namespace korvandel::format {

using RunSection = std::variant<BuiltInSection, PuzzleSection>;

// The last complete section of either kind in source. A section larger than max_section_bytes is
// refused at its banner's line ("the section starting here is larger than LIMIT (the limit)"),
// never read. Returns false with the first fault in *error: the faults of findLastSection, or of
// the section's reader.
bool readLastSection(io::ByteSource& source, size_t max_section_bytes, RunSection* section,
                     io::FileError* error);

// The same for the last complete section of a puzzle run: the built-in run's are passed over.
bool readLastPuzzleSection(io::ByteSource& source, size_t max_section_bytes, PuzzleSection* section,
                           io::FileError* error);

// The same for a text in memory, without a limit.
bool readLastSection(std::string_view text, RunSection* section, io::FileError* error);
bool readLastPuzzleSection(std::string_view text, PuzzleSection* section, io::FileError* error);

}  // namespace korvandel::format
