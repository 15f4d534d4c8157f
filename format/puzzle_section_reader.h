// The one reader of a puzzle run's section: strict, the layout the writer writes (docs/section.md)
// and nothing else, but for "\r\n" line ends and the blanks a grid row may lack at its end. It
// checks everything that needs no search: the head rebuilt into a puzzle and checked as a puzzle
// file is (puzzle/puzzle_check.h), each line as the writer writes it for what the section holds,
// each grid's copies its pieces turned (format/assembly_copies.h), the grids in ascending order
// and the totals line agreeing with them and with the notes after it. Whether a grid is its
// class's representative, whether each piece fits the target, whether a part's cut is the
// puzzle's and its totals those of its classes, takes the packing problem: the reader leaves that
// to the merge.
#pragma once

#include <string_view>

#include "format/puzzle_section.h"
#include "io/file_error.h"

namespace korvandel::format {

// Reads the section in text, banner first, to its totals line and the notes after it, which must
// be its last lines; the banner is line first_line of the file. Returns true with the section and
// the numbers of its lines in *section, or false with the first fault in *error.
bool readPuzzleSection(std::string_view text, int first_line, PuzzleSection* section,
                       io::FileError* error);

}  // namespace korvandel::format
