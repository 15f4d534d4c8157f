// The check that both kinds of section make on each of their grids: every copy covers as many
// cells as its piece has cubes, face-connected, in a shape that is its piece turned (as
// geometry::sameByRotation tells, with each piece's orientations worked out once); of a piece
// with a range of copies, the copies used are its first ones, at least its fewest, and the others
// cover nothing. The checks go from the simplest fault to the subtlest, so that a message names
// the simplest.
#pragma once

#include <string>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::format {

struct AssemblyPiece {
  std::string name;  // as a message names it: "piece 'V'" or "'twist-right'"
  size_t cubes;
  std::vector<geometry::Shape> orientations;  // its distinct orientations, normalised
  int min_copies = -1;                        // the fewest copies used; -1: every copy
};

struct AssemblyCopy {
  std::string name;  // as a message names it: "copy 3" or "piece 3"
  int piece;         // index in the pieces
};

class AssemblyCopies {
 public:
  AssemblyCopies(std::vector<AssemblyPiece> pieces, std::vector<AssemblyCopy> copies);

  // Starts the next grid: no copy covers a cell yet.
  void clear();
  // Copy (an index in the copies) covers the cell.
  void add(size_t copy, const geometry::Cell& cell) { cells_[copy].push_back(cell); }
  // The first fault of the grid, or "" when every copy is its piece.
  std::string fault() const;

 private:
  std::vector<AssemblyPiece> pieces_;
  std::vector<AssemblyCopy> copies_;
  std::vector<geometry::Shape> cells_;  // of each copy

  bool unused(size_t copy) const;
  std::string rangeFault() const;
};

}  // namespace korvandel::format
