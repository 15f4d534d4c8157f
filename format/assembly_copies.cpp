/*
 * Sorts the cells of one grid by the copy that covers them and judges each copy against its piece.
 * The piece and copy lists stay from grid to grid, while cells_, parallel to copies_, is refilled:
 * clear, then add per cell, then fault. Each kind of fault has its own pass over the copies, so a
 * wrong cell count in a late copy is reported before a disconnected shape in an early one.
 */
#include "format/assembly_copies.h"

#include <algorithm>

namespace korvandel::format {

namespace {

std::string count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

AssemblyCopies::AssemblyCopies(std::vector<AssemblyPiece> pieces, std::vector<AssemblyCopy> copies)
    : pieces_(std::move(pieces)), copies_(std::move(copies)), cells_(copies_.size()) {}

void AssemblyCopies::clear() {
  for (geometry::Shape& cells : cells_) cells.clear();
}

// With min_copies at -1 an empty copy still counts as used, so the cell count in fault reports it,
// say as 0 cells against 5 cubes.
bool AssemblyCopies::unused(size_t copy) const {
  return cells_[copy].empty() && pieces_[static_cast<size_t>(copies_[copy].piece)].min_copies >= 0;
}

// Of each piece with a range, the copies used come first, and are at least its fewest.
std::string AssemblyCopies::rangeFault() const {
  std::vector<int> used(pieces_.size(), 0);
  std::vector<const AssemblyCopy*> first_unused(pieces_.size(), nullptr);
  for (size_t k = 0; k < copies_.size(); ++k) {
    const auto p = static_cast<size_t>(copies_[k].piece);
    if (unused(k)) {
      if (first_unused[p] == nullptr) first_unused[p] = &copies_[k];
      continue;
    }
    // Relies on the order of copies_: when the first and third copies of a piece cover cells and
    // the second is empty, the third is reported, named with the second.
    if (first_unused[p] != nullptr) {
      return copies_[k].name + " is used, but " + first_unused[p]->name + " of " + pieces_[p].name +
             " before it is not";
    }
    ++used[p];
  }
  for (size_t p = 0; p < pieces_.size(); ++p) {
    // Never true for a min_copies of -1, as the count starts at 0.
    if (used[p] < pieces_[p].min_copies) {
      return pieces_[p].name + " has " + count(static_cast<size_t>(used[p]), " copy", " copies") +
             std::string(" in it, fewer than its fewest ") + std::to_string(pieces_[p].min_copies);
    }
  }
  return "";
}

std::string AssemblyCopies::fault() const {
  for (size_t k = 0; k < copies_.size(); ++k) {
    const AssemblyPiece& piece = pieces_[static_cast<size_t>(copies_[k].piece)];
    if (unused(k)) continue;
    if (cells_[k].size() != piece.cubes) {
      return copies_[k].name + " covers " + count(cells_[k].size(), " cell", " cells") + ", but " +
             piece.name + " has " + count(piece.cubes, " cube", " cubes");
    }
  }
  const std::string range_fault = rangeFault();
  if (!range_fault.empty()) return range_fault;
  for (size_t k = 0; k < copies_.size(); ++k) {
    if (unused(k)) continue;
    if (!geometry::isFaceConnected(cells_[k])) {
      return "the cells of " + copies_[k].name + " are not face-connected";
    }
  }
  for (size_t k = 0; k < copies_.size(); ++k) {
    if (unused(k)) continue;
    const AssemblyPiece& piece = pieces_[static_cast<size_t>(copies_[k].piece)];
    // The orientations are stored normalised, so the cells must be too before they can compare
    // equal.
    const geometry::Shape form = geometry::normalised(cells_[k]);
    if (std::find(piece.orientations.begin(), piece.orientations.end(), form) ==
        piece.orientations.end()) {
      return "the cells of " + copies_[k].name + " are not " + piece.name + " turned";
    }
  }
  return "";
}

}  // namespace korvandel::format
