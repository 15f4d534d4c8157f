/*
 * Collects the cells that each copy covers in a grid and compares them with the copy's piece. The
 * caller clears, adds the grid's cells and then asks for the fault, and can repeat this for
 * further grids.
 */
#include "format/assembly_copies.h"

#include <algorithm>

namespace korvandel::format {

namespace {

std::string count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

// cells_ is sized from the member copies_, since the parameter is moved from by then.
AssemblyCopies::AssemblyCopies(std::vector<AssemblyPiece> pieces, std::vector<AssemblyCopy> copies)
    : pieces_(std::move(pieces)), copies_(std::move(copies)), cells_(copies_.size()) {}

void AssemblyCopies::clear() {
  for (geometry::Shape& cells : cells_) cells.clear();
}

std::string AssemblyCopies::fault() const {
  // Each check passes over the copies separately, so a wrong cell count in the last copy is
  // reported before a disconnected first one.
  for (size_t k = 0; k < copies_.size(); ++k) {
    const AssemblyPiece& piece = pieces_[static_cast<size_t>(copies_[k].piece)];
    if (cells_[k].size() != piece.cubes) {
      return copies_[k].name + " covers " + count(cells_[k].size(), " cell", " cells") + ", but " +
             piece.name + " has " + count(piece.cubes, " cube", " cubes");
    }
  }
  for (size_t k = 0; k < copies_.size(); ++k) {
    if (!geometry::isFaceConnected(cells_[k])) {
      return "the cells of " + copies_[k].name + " are not face-connected";
    }
  }
  for (size_t k = 0; k < copies_.size(); ++k) {
    const AssemblyPiece& piece = pieces_[static_cast<size_t>(copies_[k].piece)];
    const geometry::Shape form = geometry::normalised(cells_[k]);
    if (std::find(piece.orientations.begin(), piece.orientations.end(), form) ==
        piece.orientations.end()) {
      return "the cells of " + copies_[k].name + " are not " + piece.name + " turned";
    }
  }
  return "";
}

}  // namespace korvandel::format
