// The built-in run's section as a value, and its reader. The built-in run writes it itself, a
// fixed layout:
//
//   Korvandel Cube Solver - every assembly of the 3x3x3 cube from its six pieces
//                                                   empty
//   Piece  0 has 5 cubes, labeled 'Z-twisted'       the piece list, pieces 0..5
//                                                   two empty lines
//   Piece  0 has 12 unique rotational orientations  the orientation counts, pieces 0..5
//                                                   empty
//   Solution 1                                      per solution: its line and three grid rows
//    5 5 3    5 3 3    1 1 2                        slices Z = 3, 2, 1; the row of Y = 3 first
//                                                   empty
//   All permutations exhausted, 2 unique solutions found, 46 duplicate rotations discarded
//   Total permutations = 83334, tiles attempted = 1335360, tiles succeeded = 49028
//
// A grid row shows, for each slice, the pieces at X = 1, 2, 3 and a blank for the board's wall
// cell X = 4, each after a blank, and one more blank between slices: 26 characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/cell.h"
#include "io/file_error.h"

namespace korvandel::format {

inline constexpr int kBuiltInPieces = 6;

// The pieces as the built-in run lists them: the label with its quotes, and the shape in the
// board's axes, moved so that its smallest x, y and z are 0.
struct BuiltInPiece {
  std::string label;
  geometry::Shape shape;
};
const std::vector<BuiltInPiece>& builtInPieces();

// The piece (0..5) in each cell of the board: grid cell (X, Y, Z), each 1..3, at index
// (X - 1) + 3 (Y - 1) + 9 (Z - 1), the scan order of the 3 x 3 x 3 box.
using BuiltInGrid = std::array<uint8_t, 27>;

struct BuiltInSection {
  std::vector<BuiltInGrid> solutions;
  int64_t duplicates = 0;  // "... duplicate rotations discarded"
  int64_t permutations = 0;
  int64_t tiles_attempted = 0;
  int64_t tiles_succeeded = 0;
  int banner_line = 0;              // 1-based
  std::vector<int> solution_lines;  // the "Solution N" line of each
};

// Reads the section in text, banner first, to its "Total permutations" line, which must be its
// last; the banner is line first_line of the file. Every line must be as the run writes it, and
// each grid's pieces the listed pieces turned. Returns true with the section in *section, or
// false with the first fault in *error.
bool readBuiltInSection(std::string_view text, int first_line, BuiltInSection* section,
                        io::FileError* error);

}  // namespace korvandel::format
