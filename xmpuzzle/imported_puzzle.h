// One problem of a designers' puzzle as a puzzle of our own: its result shape the target (`#`
// cells to fill, `+` cells that may stay empty), each of its shapes a piece with the range of
// copies the problem gives, checked as a puzzle file is; the cells' and cubes' colours and the
// problem's colour pairs carried over. What the puzzle model cannot say is refused with a
// message rather than dropped: a bound on the cells left empty. Weights and groups (the `group`
// attribute) go with the pieces, for taking an assembly apart; they do not change what is
// counted.
#pragma once

#include <string>

#include "io/file_error.h"
#include "puzzle/puzzle.h"
#include "xmpuzzle/xmpuzzle.h"

namespace korvandel::xmpuzzle {

// Returns true and fills *puzzle with problem `index` (from 0) of the file; false with the fault
// in *error (the line of the problem, or of the shape, it concerns). `stem` names the puzzle
// when neither the problem nor its result shape has a name of its own.
bool importProblem(const XmPuzzle& file, size_t index, const std::string& stem,
                   puzzle::Puzzle* puzzle, io::FileError* error);

// The name a piece of shape K takes: the shape's own name when a puzzle file can hold it and no
// earlier piece has it, blanks made `_`, else `S` and K + 1.
std::string pieceName(const XmShape& shape, size_t k,
                      const std::vector<puzzle::PuzzlePiece>& earlier);

}  // namespace korvandel::xmpuzzle
