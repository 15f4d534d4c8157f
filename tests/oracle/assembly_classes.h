// Distinct assemblies as they are defined, on the geometry of tests/oracle/lattice.h: the
// symmetries of the target (the rotations that map it onto itself and, when mirror images count
// as the same and every piece's mirror image is a piece with as many copies, the reflections that
// do), and the representative of an assembly's class, the smallest of its images, each image's
// copies renumbered so that a piece's copies take its numbers in the scan order of their first
// cells.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tests/oracle/lattice.h"

namespace korvandel::oracle {

struct PieceKind {
  Shape cubes;
  int copies;
};

class AssemblyClasses {
 public:
  // The pieces in puzzle order: piece k's copies are numbered from 1 + the copies of the pieces
  // before it.
  AssemblyClasses(const Shape& target, std::vector<PieceKind> pieces, bool mirror);

  // The target cornered, in scan order: an assembly's form gives the copy number on each of them.
  const Shape& cells() const { return cells_; }
  // The index of a cell of cells(), or -1 for a cell outside the target.
  int indexOf(const Point& cell) const;

  int firstNumber(int piece) const { return first_[static_cast<size_t>(piece)]; }
  int pieceOfCopy(int number) const;  // -1 for a number no copy has

  // Piece k's mirror image turned is piece mirrorPartners()[k]: k itself when that can be, else
  // the first such piece in puzzle order; -1 for none.
  const std::vector<int>& mirrorPartners() const { return partners_; }
  bool reflectionsCount() const { return reflections_; }

  // The distinct cell maps among the symmetries, a rotation and a reflection told apart.
  size_t symmetryCount() const { return symmetries_.size(); }

  // The representative of the class of the assembly with this form (one byte per cell of cells(),
  // the copy number covering it); empty when some number is no copy's.
  std::string representative(const std::string& form) const;

 private:
  struct Symmetry {
    std::vector<int> image;  // cell i goes to cell image[i]
    bool reflected;
    auto operator<=>(const Symmetry&) const = default;
  };

  void addSymmetry(const Matrix& m, bool reflected);

  Shape cells_;
  std::map<Point, int> index_;
  std::vector<PieceKind> pieces_;
  std::vector<int> first_;
  std::vector<int> partners_;
  bool reflections_ = false;
  std::vector<Symmetry> symmetries_;
};

}  // namespace korvandel::oracle
