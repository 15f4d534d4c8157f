// Placements as sorted lists of scan-order cells, found by moving each orientation through the
// target's box; the search as a plain recursion; the forms by the definition in
// tests/oracle/assembly_classes.h.
#include "tests/packing/reference_packing.h"

#include <algorithm>
#include <functional>

#include "tests/oracle/assembly_classes.h"

namespace korvandel::packing {

using oracle::AssemblyClasses;
using oracle::Point;
using oracle::Shape;

namespace {

// The cells are never empty and stay sorted, so cells.front() is the first cell the placement
// covers in scan order, the key it is filed under.
struct Placement {
  int piece;
  std::vector<int> cells;  // indices into the target's cells, ascending
};

Shape pointsOf(const std::vector<puzzle::Cell>& cells) {
  Shape points;
  for (const puzzle::Cell& c : cells) points.push_back({c.x, c.y, c.z});
  return points;
}

// Tries every offset that keeps the orientation's extent inside the target's box: a side of 3 and
// an extent of 2 give offsets 0 and 1. An extent longer than the box gives none.
std::vector<Placement> placementsOf(int piece, const std::vector<Shape>& orientations,
                                    const AssemblyClasses& classes) {
  const Point box = oracle::extentOf(classes.cells());
  std::vector<Placement> placements;
  for (const Shape& orientation : orientations) {
    const Point extent = oracle::extentOf(orientation);
    for (int dz = 0; dz + extent[2] <= box[2]; ++dz) {
      for (int dy = 0; dy + extent[1] <= box[1]; ++dy) {
        for (int dx = 0; dx + extent[0] <= box[0]; ++dx) {
          Placement p{piece, {}};
          for (const Point& c : orientation) {
            const int cell = classes.indexOf({c[0] + dx, c[1] + dy, c[2] + dz});
            // The target need not fill its box. A cube off the target ends the loop early, which
            // leaves the list short, and the size check below then drops the placement.
            if (cell < 0) break;
            p.cells.push_back(cell);
          }
          if (p.cells.size() != orientation.size()) continue;
          std::sort(p.cells.begin(), p.cells.end());
          placements.push_back(std::move(p));
        }
      }
    }
  }
  return placements;
}

}  // namespace

ReferenceCounts referenceCounts(const puzzle::Puzzle& puzzle) {
  std::vector<oracle::PieceKind> pieces;
  for (const puzzle::PuzzlePiece& piece : puzzle.pieces)
    pieces.push_back({pointsOf(piece.cubes), piece.copies});
  const Shape target = pointsOf(puzzle.target);
  const AssemblyClasses rotations(target, pieces, false);
  const AssemblyClasses mirrors(target, pieces, true);

  ReferenceCounts counts;
  counts.rotation_symmetries = rotations.symmetryCount();
  counts.mirror_symmetries = mirrors.symmetryCount();
  counts.mirror_partners = mirrors.mirrorPartners();
  const size_t n = rotations.cells().size();
  // The cell indices come from rotations, yet the finished form also goes to mirrors, so both must
  // number the target's cells alike.
  std::vector<std::vector<Placement>> starting_at(n);  // by first cell
  for (size_t k = 0; k < pieces.size(); ++k) {
    counts.orientations.push_back(oracle::orientations(pieces[k].cubes));
    for (Placement& p : placementsOf(static_cast<int>(k), counts.orientations.back(), rotations)) {
      ++counts.placements;
      starting_at[static_cast<size_t>(p.cells.front())].push_back(std::move(p));
    }
  }

  std::string form(n, '\0');  // the copy number on each cell, 0 while empty
  std::vector<int> left;
  for (const oracle::PieceKind& piece : pieces) left.push_back(piece.copies);
  // Every cell before the first empty one is filled, so a placement that covers it without overlap
  // must start there; looking in starting_at[empty] alone misses no cover. A dead end simply
  // returns with nothing counted.
  std::function<void()> fill = [&] {
    const size_t empty = form.find('\0');
    if (empty == std::string::npos) {
      ++counts.assemblies;
      counts.rotation_forms.insert(rotations.representative(form));
      counts.mirror_forms.insert(mirrors.representative(form));
      return;
    }
    for (const Placement& p : starting_at[empty]) {
      const size_t k = static_cast<size_t>(p.piece);
      if (left[k] == 0) continue;
      if (std::any_of(p.cells.begin(), p.cells.end(),
                      [&](int c) { return form[static_cast<size_t>(c)] != 0; }))
        continue;
      // Copies are numbered in the order they are placed, so swapping equal copies gives no second
      // cover. With 3 copies and a first number of 2, left runs 3, 2, 1 and the numbers are 2, 3,
      // 4. It is read before left drops, and must not be 0, which marks an empty cell.
      const char number =
          static_cast<char>(rotations.firstNumber(p.piece) + pieces[k].copies - left[k]);
      for (const int c : p.cells) form[static_cast<size_t>(c)] = number;
      --left[k];
      fill();
      // Undoing both changes gives the next placement the same state this one started from.
      ++left[k];
      for (const int c : p.cells) form[static_cast<size_t>(c)] = '\0';
    }
  };
  fill();
  return counts;
}

}  // namespace korvandel::packing
