// The puzzle-file reader: text in the documented format (keyword lines and drawings) to a Puzzle,
// or the first fault found with the line it is on.
#pragma once

#include <string>
#include <string_view>

#include "io/file_error.h"
#include "puzzle/puzzle.h"

namespace korvandel::puzzle {

// A puzzle file is refused when it is larger than this.
inline constexpr size_t kMaxPuzzleFileBytes = size_t{1} << 20;

// Returns true and fills puzzle when text is a valid puzzle; false with the first fault in error
// otherwise. Checks everything that needs no search: syntax, numbers, names, limits, connected
// pieces and matching cube counts.
bool parsePuzzleText(std::string_view text, Puzzle* puzzle, io::FileError* error);

// Reads and parses the file at path. Returns false for a file that is missing, unreadable, not a
// regular file (opened without blocking and checked before anything is read, so a FIFO cannot
// block the run), larger than kMaxPuzzleFileBytes, or not a valid puzzle.
bool readPuzzleFile(const std::string& path, Puzzle* puzzle, io::FileError* error);

}  // namespace korvandel::puzzle
