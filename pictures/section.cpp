// The checks go from the simplest fault to the subtlest, so the message names the simplest:
// counts, then connection, then shape.
#include "pictures/section.h"

#include "geometry/rotations.h"

namespace korvandel::pictures {

namespace {

std::string copyName(const Section& section, int copy) {
  return "piece " + std::to_string(section.copy_number[copy]);
}

}  // namespace

std::vector<int> assemblyGrid(const Section& section, int assembly) {
  std::vector<int> grid(section.box.volume(), kNoCopy);
  const size_t cells = section.target.size();
  const uint8_t* copies = section.assemblies.data() + assembly * cells;
  for (size_t i = 0; i < cells; ++i) grid[section.box.indexOf(section.target[i])] = copies[i];
  return grid;
}

int checkAssemblyCopies(const Section& section, const std::vector<int>& grid,
                        std::string* problem) {
  std::vector<Shape> cells(section.copyCount());
  for (int i = 0; i < section.box.volume(); ++i) {
    if (grid[i] != kNoCopy) cells[grid[i]].push_back(section.box.cellAt(i));
  }
  for (int copy = 0; copy < section.copyCount(); ++copy) {
    const PieceEntry& piece = section.pieces[section.copy_piece[copy]];
    const size_t expected = piece.shape.size();
    if (cells[copy].size() != expected) {
      *problem = copyName(section, copy) + " covers " + std::to_string(cells[copy].size()) +
                 " cells, but the piece list gives it " + std::to_string(expected) + " cubes";
      return 0;
    }
  }
  for (int copy = 0; copy < section.copyCount(); ++copy) {
    if (!geometry::isFaceConnected(cells[copy])) {
      *problem = "the cells of " + copyName(section, copy) + " are not one connected shape";
      return 0;
    }
  }
  for (int copy = 0; copy < section.copyCount(); ++copy) {
    const PieceEntry& piece = section.pieces[section.copy_piece[copy]];
    if (!geometry::sameByRotation(cells[copy], piece.shape)) {
      *problem = "the cells of " + copyName(section, copy) + " are not the shape of " +
                 piece.label + " in any rotation";
      return 0;
    }
  }
  return 1;
}

}  // namespace korvandel::pictures
