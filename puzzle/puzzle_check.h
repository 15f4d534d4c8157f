// The checks of a puzzle that need no search, each with the message that refuses it. The
// puzzle-file reader makes each one as soon as it has read what it needs; checkPuzzle makes them
// all on a puzzle built some other way (the head of a section), with the same messages.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "io/file_error.h"
#include "puzzle/puzzle.h"

namespace korvandel::puzzle {

// Each returns the message that refuses what it checks, or "" when that holds.

// A title of well-formed UTF-8 without a control character (io::holdsControlCharacter: tab and
// the C1 controls included); the caller checks that it is not empty.
std::string titleFault(std::string_view title);

// A target of 1 to kMaxTargetCells cells.
std::string targetSizeFault(size_t cells);

// A name of 1 to kMaxNameLength characters of well-formed UTF-8 that a puzzle file can hold (one
// word: no blank, tab, '#' or control character), used by none of the earlier pieces. A message
// that quotes the name shows it through io::shownText.
std::string pieceNameFault(std::string_view name, std::span<const PuzzlePiece> earlier);

// 1 to kMaxCopies copies of the piece, and 0 to that many at the fewest.
std::string pieceCopiesFault(const PuzzlePiece& piece);

// At most kMaxCopies copies in all.
std::string copyTotalFault(int copies_in_all);

// Cubes drawn, all of them face-connected.
std::string pieceShapeFault(const PuzzlePiece& piece);

// Some choice of each piece's copies within its range whose cubes are at least the target's
// cells to fill and at most all its cells (without ranges or cells that may stay empty: as many
// cubes as cells).
std::string cubeCountFault(const Puzzle& puzzle);

// Makes every check above, and that there is a piece, in the order the puzzle-file reader makes
// them: the target, then piece by piece, then the cube count. Returns false with the first fault,
// at the line of what it concerns (target_line, a piece's line; 0 for the puzzle as a whole).
bool checkPuzzle(const Puzzle& puzzle, io::FileError* error);

}  // namespace korvandel::puzzle
