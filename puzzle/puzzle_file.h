// The puzzle-file reader: text in the documented format (keyword lines and drawings) to a Puzzle,
// or the first fault found with the line it is on.
#pragma once

#include <string>
#include <string_view>

#include "puzzle/puzzle.h"

namespace korvandel::puzzle {

// A puzzle file is refused when it is larger than this.
inline constexpr size_t kMaxPuzzleFileBytes = size_t{1} << 20;

struct PuzzleError {
  int line;             // 1-based; 0 when the fault belongs to no one line
  std::string message;  // one line, without the file name
};

// Returns true and fills puzzle when text is a valid puzzle; false with the first fault in error
// otherwise. Checks everything that needs no search: syntax, numbers, names, limits, connected
// pieces and matching cube counts.
bool parsePuzzleText(std::string_view text, Puzzle* puzzle, PuzzleError* error);

// Reads and parses the file at path. Returns false for a file that is missing, unreadable, not a
// regular file (opened without blocking and checked before anything is read, so a FIFO cannot
// block the run), larger than kMaxPuzzleFileBytes, or not a valid puzzle.
bool readPuzzleFile(const std::string& path, Puzzle* puzzle, PuzzleError* error);

// Reads the regular file at path whole, but at most max_bytes + 1 bytes, so that a caller can
// tell a file over its limit. Returns false with the fault (no line) for a file that is missing,
// unreadable, a directory ("is a directory, not a KIND") or another kind of non-regular file,
// which is never read, so a FIFO cannot block.
bool readRegularFile(const std::string& path, size_t max_bytes, const char* kind, std::string* text,
                     PuzzleError* error);

// "FILE:LINE: message", or "FILE: message" when the fault has no line.
std::string formatPuzzleError(const std::string& path, const PuzzleError& error);

}  // namespace korvandel::puzzle
