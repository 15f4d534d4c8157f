// What the pictures know of one run: the puzzle (its box, target cells and pieces with their
// copies) and its assemblies, made from either kind of section (pictures/solution_file.h). Everything is in the drawings' own
// axes, a right-handed frame:
//
//        y (up)
//        |
//        +---- x (right)
//       /
//      z (towards the viewer)
//
// The built-in run's grid cell (X, Y, Z) is the drawings' (X - 1, Y - 1, Z - 1); a puzzle run's
// cell (x, y, z) is the drawings' (x, z, y), as its puzzle file stands it: layer z a horizontal
// slice, layer 0 at the bottom, each seen from above with row 0 at the back. Drawn so, a piece is
// the solid its file describes, never its mirror image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/cell.h"

namespace korvandel::pictures {

// The box around the target; its cells indexed in scan order.
using geometry::Box;
using geometry::Cell;
using geometry::Shape;

inline constexpr int kNoCopy = -1;
// In Section::assemblies, a target cell that an assembly leaves empty (a cell that may stay empty).
inline constexpr uint16_t kLeftEmpty = 0xffff;

// The built-in run's section, or a puzzle-file run's.
enum class SectionKind { kBuiltIn, kPuzzle };

struct PieceEntry {
  std::string label;  // as the file prints it, quotes included
  int number;         // as the file numbers it: 0..5 in the built-in run, 1..P in a puzzle run
  Shape shape;        // in the orientation the file gives, smallest x, y and z 0
  int first_copy;     // index of its first copy; its copies follow one another
  int copies;
};

// One move of a disassembly, in the drawings' axes: the copies (indices) slid together by steps
// unit cubes along axis in the direction of sign, or out of the rest for good (steps kRemoval).
struct ApartMove {
  std::vector<int> copies;
  int axis, sign, steps;
  static constexpr int kRemoval = 0;
};

// How an assembly of a run that takes them apart comes apart.
struct AssemblyApart {
  enum class Outcome { kComesApart, kDoesNotComeApart, kNotDecided };
  Outcome outcome = Outcome::kDoesNotComeApart;
  std::string level;             // kComesApart: "4.9.3"
  std::vector<ApartMove> moves;  // kComesApart: in the order done
  std::string why;               // kNotDecided: the section's reason
};

struct Section {
  SectionKind kind = SectionKind::kBuiltIn;
  std::string title;     // the puzzle's title; empty in the built-in run
  std::string symmetry;  // "rotations" or "rotations and reflections"
  std::string part;      // "2 of 4" in a part run, else empty
  Box box = {0, 0, 0};
  std::vector<Cell> target;        // the target cells; an assembly lists its copies in this order
  std::vector<PieceEntry> pieces;  // in the file's order
  std::vector<int> copy_piece;     // copy index -> index in pieces
  std::vector<int> copy_number;    // copy index -> number the file shows for it
  std::vector<uint16_t>
      assemblies;  // assembly a at [a * T, (a + 1) * T): copy index per target cell, or kLeftEmpty
  int banner_line = 0;       // 1-based line number of the section's banner
  bool interrupted = false;  // the run was stopped before its search was complete
  int64_t unshown = 0;       // distinct assemblies the section counts but does not draw
  int64_t in_all = 0;        // the assemblies in all, the distinct ones turned (and mirrored)
  bool disassembled = false;         // the run took its assemblies apart
  std::vector<AssemblyApart> apart;  // then one per assembly

  int assemblyCount() const {
    return target.empty() ? 0 : static_cast<int>(assemblies.size() / target.size());
  }
  int copyCount() const { return static_cast<int>(copy_piece.size()); }
  int64_t distinctCount() const { return assemblyCount() + unshown; }
};

// The copy covering each cell of the box in assembly a (index 0-based), kNoCopy outside the target
// and where it is left empty.
std::vector<int> assemblyGrid(const Section& section, int assembly);

}  // namespace korvandel::pictures
