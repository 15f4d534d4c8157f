// A puzzle in the puzzle-file format, for a person to read and edit: what the reader
// (puzzle_file.h) reads back into the same puzzle.
#pragma once

#include <string>

#include "puzzle/puzzle.h"

namespace korvandel::puzzle {

// The puzzle's text: its title (a `#` in it, which would start a comment, written as the
// full-width number sign U+FF03), `box X Y Z` for a whole box of cells to fill or else the
// target's drawing, and each piece with its copies (`COUNT` or `MIN-MAX`) and its drawing.
std::string puzzleText(const Puzzle& puzzle);

}  // namespace korvandel::puzzle
