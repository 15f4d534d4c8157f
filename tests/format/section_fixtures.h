// Sections for the format tests: written by format's writer from real searches of the shipped
// puzzles, as text and as lines to damage.
#pragma once

#include <string>
#include <vector>

#include "format/puzzle_section.h"

namespace korvandel::format {

// The section of a search of a shipped puzzle (the part of it asked for), as a run makes it.
PuzzleSection searchedSection(const char* puzzle_file, bool mirror, RunPart part = {},
                              bool complete = true);

// The same for a puzzle given as the text of a puzzle file.
PuzzleSection searchedSectionOf(const std::string& puzzle_text, bool mirror);

// The section as writePuzzleSection writes it to a file (on Windows with "\r\n" line ends).
std::string writtenText(const PuzzleSection& section);

// The lines joined, each ended by "\n".
std::string joined(const std::vector<std::string>& lines);

}  // namespace korvandel::format
