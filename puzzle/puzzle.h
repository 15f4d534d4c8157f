// The puzzle model: a target shape to fill and the pieces to fill it with, as a puzzle file gives
// them, with the limits that the general solver works within.
#pragma once

#include <string>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::puzzle {

// The limits of the general solver, named in every message that refuses a puzzle beyond them.
inline constexpr int kMaxTargetCells = 512;
inline constexpr int kMaxBoxSide = 64;     // also the most columns, rows and layers of a drawing
inline constexpr int kMaxCopies = 256;     // piece copies in all
inline constexpr int kMaxNameLength = 24;  // characters of a piece name

// Cells are x column, y row, z layer, all from 0; a list of cells is kept in scan order.
using geometry::Box;
using geometry::Cell;

struct PuzzlePiece {
  std::string name;
  std::vector<Cell> cubes;  // as drawn, moved so that the smallest x, y and z are 0; scan order
  int copies;               // identical copies numbered, the most an assembly uses; at least 1
  int min_copies;           // the fewest an assembly uses, 0 to copies
  int line;                 // line of its `piece` keyword in the file
  std::vector<int> colours = {};  // per cube, as `cubes`; empty when every cube is of colour 0
  // How an assembly comes apart: the heavier side of a split stays where it is, and the pieces
  // of one group (> 0) need not come apart. An .xmpuzzle file's; a puzzle file says none.
  int weight = 1;
  int group = 0;
};

// What a target cell is. Symmetries that relate assemblies map each cell onto one of the same
// kind and the same colour.
inline constexpr int kMustFill = 0;      // `X`: covered in every assembly
inline constexpr int kMayStayEmpty = 1;  // `+`: covered at most once, or left empty

struct ColourPair {
  int cube;  // a piece cube's colour, from 1
  int cell;  // a target cell's colour, from 1
  bool operator==(const ColourPair&) const = default;
};

struct Puzzle {
  std::string title;         // empty when the file gives none
  Box box;               // the target's bounding box
  std::vector<Cell> target;  // within the box, its smallest x, y and z 0; scan order
  std::vector<int> target_kind;  // per target cell: kMustFill or kMayStayEmpty
  int target_line;           // line of the `box` or `target` keyword
  std::vector<PuzzlePiece> pieces;
  // Colours, from an .xmpuzzle file only (a puzzle file has none): per target cell its colour,
  // empty when every cell is of colour 0, and the pairs of a piece cube's colour and a cell's
  // colour that may meet besides those where either is 0 (colourFits).
  std::vector<int> target_colour;
  std::vector<ColourPair> colour_pairs;
};

// Whether a piece cube of colour `cube` may cover a target cell of colour `cell`.
// `pairs` are a puzzle's colour_pairs.
bool colourFits(const std::vector<ColourPair>& pairs, int cube, int cell);

// True when some target cell or piece cube has a colour other than 0.
bool hasColours(const Puzzle& puzzle);

// The colour of target cell i, and of cube i of a piece.
inline int targetColour(const Puzzle& puzzle, size_t i) {
  return puzzle.target_colour.empty() ? 0 : puzzle.target_colour[i];
}
inline int cubeColour(const PuzzlePiece& piece, size_t i) {
  return piece.colours.empty() ? 0 : piece.colours[i];
}

// Returns the number of piece copies in all (each piece's most).
int copyCount(const Puzzle& puzzle);

// The number of target cells of that kind.
int cellsOfKind(const Puzzle& puzzle, int kind);

// True when some piece's copies are a range (min_copies < copies).
bool hasCopyRanges(const Puzzle& puzzle);

// An assembly as bytes (format's Grid, packing's AssemblyForm): per target cell in scan order the
// number of the copy covering it, in one byte while the copies' numbers fit one, else in two, the
// high byte first, so that the bytes compare as the sequences of numbers do.
inline constexpr int kCopiesInOneByte = 255;
inline int bytesPerCell(int copies) { return copies <= kCopiesInOneByte ? 1 : 2; }

// The copy number at cell i of an assembly of `bytes` bytes per cell.
inline int copyAt(const std::string& assembly, size_t i, int bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(assembly.data()) + i * static_cast<size_t>(bytes);
  return bytes == 1 ? at[0] : at[0] << 8 | at[1];
}

// Sets the copy number at cell i.
inline void setCopyAt(std::string* assembly, size_t i, int bytes, int copy) {
  char* at = assembly->data() + i * static_cast<size_t>(bytes);
  if (bytes == 2) *at++ = static_cast<char>(copy >> 8);
  *at = static_cast<char>(copy & 0xff);
}

}  // namespace korvandel::puzzle
