// Orientations, mirror partners and placements of each piece type, in the search order of an axis
// order.
#include "packing/packing_problem.h"

#include <algorithm>
#include <numeric>

#include "geometry/rotations.h"

namespace korvandel::packing {

namespace {

void numberTargetCells(const Puzzle& puzzle, PackingProblem& problem) {
  problem.box = puzzle.box;
  problem.cells = puzzle.target;
  problem.cell_count = static_cast<int>(puzzle.target.size());
  problem.cell_kind = puzzle.target_kind;
  problem.cell_kind.resize(puzzle.target.size(), puzzle::kMustFill);
  problem.open_cells = puzzle::cellsOfKind(puzzle, puzzle::kMayStayEmpty) > 0;
  problem.cell_colour = puzzle.target_colour;
  problem.colour_pairs = puzzle.colour_pairs;
  problem.cell_index.assign(static_cast<size_t>(puzzle.box.volume()), -1);
  for (int i = 0; i < problem.cell_count; ++i) {
    problem.cell_index[problem.box.indexOf(problem.cells[i])] = i;
  }
}

// The type whose shape the mirror image of type t's matches by rotation: t itself when it is its
// own mirror image, else the first such type in puzzle order.
int mirrorTypeOf(const Puzzle& puzzle, size_t t) {
  const std::vector<Cell> image = geometry::mirrored(puzzle.pieces[t].cubes);
  if (geometry::sameByRotation(image, puzzle.pieces[t].cubes)) return static_cast<int>(t);
  for (size_t u = 0; u < puzzle.pieces.size(); ++u) {
    if (puzzle.pieces[u].cubes.size() == image.size() && geometry::sameByRotation(image, puzzle.pieces[u].cubes))
      return static_cast<int>(u);
  }
  return -1;
}

// A coloured piece's cubes, each with its colour, moved to the corner and in scan order.
using ColouredCubes = std::vector<std::pair<Cell, int>>;

ColouredCubes inCorner(ColouredCubes cubes) {
  Cell low = cubes.front().first;
  for (const auto& [c, colour] : cubes)
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
  for (auto& [c, colour] : cubes) c = {c.x - low.x, c.y - low.y, c.z - low.z};
  std::sort(cubes.begin(), cubes.end(), [](const auto& a, const auto& b) {
    return geometry::lessInScanOrder(a.first, b.first);
  });
  return cubes;
}

ColouredCubes colouredCubesOf(const PuzzlePiece& piece) {
  ColouredCubes cubes;
  for (size_t i = 0; i < piece.cubes.size(); ++i)
    cubes.push_back({piece.cubes[i], puzzle::cubeColour(piece, i)});
  return cubes;
}

// The distinct layouts of cells and colours under the rotations, in the order of allRotations.
std::vector<ColouredCubes> colouredOrientationsOf(const ColouredCubes& cubes) {
  std::vector<ColouredCubes> orientations;
  for (const geometry::Rotation& rotation : geometry::allRotations()) {
    ColouredCubes turned = cubes;
    for (auto& [c, colour] : turned) c = geometry::rotated(rotation, c);
    turned = inCorner(std::move(turned));
    if (std::find(orientations.begin(), orientations.end(), turned) == orientations.end())
      orientations.push_back(std::move(turned));
  }
  return orientations;
}

// mirrorTypeOf with the colours: the mirror image must match in cells and colours.
int colouredMirrorTypeOf(const Puzzle& puzzle, size_t t) {
  ColouredCubes image = colouredCubesOf(puzzle.pieces[t]);
  for (auto& [c, colour] : image) c = geometry::reflected(c);
  image = inCorner(std::move(image));
  const auto matches = [&image](const PuzzlePiece& piece) {
    if (piece.cubes.size() != image.size()) return false;
    const std::vector<ColouredCubes> orientations = colouredOrientationsOf(colouredCubesOf(piece));
    return std::find(orientations.begin(), orientations.end(), image) != orientations.end();
  };
  if (matches(puzzle.pieces[t])) return static_cast<int>(t);
  for (size_t u = 0; u < puzzle.pieces.size(); ++u) {
    if (matches(puzzle.pieces[u])) return static_cast<int>(u);
  }
  return -1;
}

// A coloured piece's type: its orientations the distinct layouts of cells and colours.
PieceType colouredType(const Puzzle& puzzle, size_t t, int first_number) {
  const PuzzlePiece& piece = puzzle.pieces[t];
  PieceType type{piece.copies, piece.min_copies, first_number, {}, colouredMirrorTypeOf(puzzle, t)};
  for (const ColouredCubes& orientation : colouredOrientationsOf(colouredCubesOf(piece))) {
    std::vector<Cell> cells;
    std::vector<uint16_t> colours;
    for (const auto& [c, colour] : orientation) {
      cells.push_back(c);
      colours.push_back(static_cast<uint16_t>(colour));
    }
    type.layouts_share_cells =
        type.layouts_share_cells || std::find(type.orientations.begin(), type.orientations.end(),
                                              cells) != type.orientations.end();
    type.orientations.push_back(std::move(cells));
    type.orientation_colours.push_back(std::move(colours));
  }
  return type;
}

void addTypes(const Puzzle& puzzle, PackingProblem& problem) {
  const bool coloured = puzzle::hasColours(puzzle);
  int number = 1;
  for (size_t t = 0; t < puzzle.pieces.size(); ++t) {
    const PuzzlePiece& piece = puzzle.pieces[t];
    if (coloured) {
      problem.types.push_back(colouredType(puzzle, t, number));
      problem.colour_layouts = problem.colour_layouts || problem.types.back().layouts_share_cells;
    } else {
      problem.types.push_back({piece.copies, piece.min_copies, number,
                               geometry::orientationsOf(piece.cubes), mirrorTypeOf(puzzle, t)});
    }
    number += piece.copies;
    if (piece.min_copies < piece.copies) problem.copy_ranges = true;
  }
}

// The search order: the target cells sorted by the coordinates of the axes, the first axis
// fastest varying.
void numberSearchOrder(PackingProblem& problem, const AxisOrder& axes) {
  auto key = [&](const Cell& c) {
    const std::array<int, 3> v = {c.x, c.y, c.z};
    return (v[axes[2]] * puzzle::kMaxBoxSide + v[axes[1]]) * puzzle::kMaxBoxSide + v[axes[0]];
  };
  std::vector<uint16_t> order(problem.cells.size());
  std::iota(order.begin(), order.end(), uint16_t{0});
  std::stable_sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) {
    return key(problem.cells[a]) < key(problem.cells[b]);
  });
  problem.axes = axes;
  problem.scan_of = order;
  problem.search_of.assign(order.size(), 0);
  for (size_t bit = 0; bit < order.size(); ++bit) problem.search_of[order[bit]] = static_cast<uint16_t>(bit);
}

// Appends the cells (search order, ascending) of an orientation with its origin cube on target
// cell `at` to *cells; returns false, appending nothing, when some cube falls outside the target.
bool addPlacementCells(const PackingProblem& problem, const std::vector<Cell>& orientation, int at,
                       std::vector<uint16_t>* cells) {
  const Cell& a = problem.cells[at];
  const size_t start = cells->size();
  for (const Cell& c : orientation) {
    const int cell = targetCellAt(problem, {a.x + c.x, a.y + c.y, a.z + c.z});
    if (cell < 0) {
      cells->resize(start);
      return false;
    }
    cells->push_back(problem.search_of[cell]);
  }
  std::sort(cells->begin() + static_cast<ptrdiff_t>(start), cells->end());
  return true;
}

// addPlacementCells for an orientation of a coloured type: false, appending nothing, also when
// some cube's colour may not cover its cell. When `colours` is given, the cubes' colours are
// appended to it in the order of the cells appended.
bool addColouredPlacementCells(const PackingProblem& problem, const std::vector<Cell>& orientation,
                               const std::vector<uint16_t>& cube_colours, int at,
                               std::vector<uint16_t>* cells, std::vector<uint16_t>* colours) {
  const Cell& a = problem.cells[at];
  std::vector<std::pair<uint16_t, uint16_t>> covered;  // search-order cell, cube colour
  for (size_t i = 0; i < orientation.size(); ++i) {
    const Cell& c = orientation[i];
    const int cell = targetCellAt(problem, {a.x + c.x, a.y + c.y, a.z + c.z});
    const int cell_colour = cell < 0 || problem.cell_colour.empty() ? 0 : problem.cell_colour[cell];
    if (cell < 0 || !puzzle::colourFits(problem.colour_pairs, cube_colours[i], cell_colour))
      return false;
    covered.push_back({problem.search_of[cell], cube_colours[i]});
  }
  std::sort(covered.begin(), covered.end());
  for (const auto& [cell, colour] : covered) {
    cells->push_back(cell);
    if (colours != nullptr) colours->push_back(colour);
  }
  return true;
}

struct Placement {
  int row;  // its first cell in search order
  uint8_t type;
  uint32_t start;  // its cells in the list of all of them
  uint32_t size;
};

bool coversCell(const std::vector<uint16_t>& all_cells, const Placement& placement, int cell) {
  const auto first = all_cells.begin() + placement.start;
  return std::find(first, first + placement.size, cell) != first + placement.size;
}

// The placements of an open problem that can be part of an assembly, found by ruling out, until
// none is left to rule out, each placement p that leaves some cell to fill uncoverable: every
// placement still possible that covers it overlaps p, or is of p's type when an assembly uses
// one copy of it at the most. An open problem has many placements no assembly takes (spare
// pieces that fit only where others must go); a problem that must fill every cell with every
// copy keeps them all, so that its search and its cut stay as they were.
//
//     covering[c]:  the placements covering cell c, a bitset of `words` words
//     clash(p):     the union of covering[c] over p's cells, and p's type's placements if single
std::vector<Placement> possiblePlacements(const PackingProblem& problem,
                                          std::vector<Placement> placements,
                                          const std::vector<uint16_t>& all_cells) {
  const size_t count = placements.size(), words = (count + 63) / 64;
  std::vector<uint64_t> covering(static_cast<size_t>(problem.cell_count) * words, 0);
  std::vector<uint64_t> of_type(problem.types.size() * words, 0);
  for (size_t p = 0; p < count; ++p) {
    for (uint32_t i = 0; i < placements[p].size; ++i)
      covering[all_cells[placements[p].start + i] * words + p / 64] |= uint64_t{1} << (p % 64);
    of_type[placements[p].type * words + p / 64] |= uint64_t{1} << (p % 64);
  }
  std::vector<bool> to_fill(static_cast<size_t>(problem.cell_count), false);
  for (int c = 0; c < problem.cell_count; ++c)
    to_fill[problem.search_of[c]] = problem.cell_kind[c] == puzzle::kMustFill;
  std::vector<uint64_t> possible(words, 0), clash(words);
  for (size_t p = 0; p < count; ++p) possible[p / 64] |= uint64_t{1} << (p % 64);
  const auto rulesOutACell = [&](const Placement& placement) {
    if (problem.types[placement.type].copies == 1) {
      std::copy_n(&of_type[placement.type * words], words, clash.begin());
    } else {
      std::fill(clash.begin(), clash.end(), 0);
    }
    for (uint32_t i = 0; i < placement.size; ++i) {
      const uint64_t* row = &covering[all_cells[placement.start + i] * words];
      for (size_t w = 0; w < words; ++w) clash[w] |= row[w];
    }
    for (int c = 0; c < problem.cell_count; ++c) {
      if (!to_fill[c] || coversCell(all_cells, placement, c)) continue;
      const uint64_t* row = &covering[static_cast<size_t>(c) * words];
      bool coverable = false;
      for (size_t w = 0; w < words && !coverable; ++w)
        coverable = (row[w] & possible[w] & ~clash[w]) != 0;
      if (!coverable) return true;
    }
    return false;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t p = 0; p < count; ++p) {
      if ((possible[p / 64] >> (p % 64) & 1) == 0 || !rulesOutACell(placements[p])) continue;
      possible[p / 64] &= ~(uint64_t{1} << (p % 64));
      changed = true;
    }
  }
  std::vector<Placement> kept;
  for (size_t p = 0; p < count; ++p)
    if (possible[p / 64] >> (p % 64) & 1) kept.push_back(placements[p]);
  return kept;
}

// Fills the placement rows in the problem's search order. Returns kNoPieceFits, or the first type
// that every assembly uses and that fits nowhere.
int placeTypes(PackingProblem& problem) {
  std::vector<Placement> placements;
  std::vector<uint16_t> all_cells, all_colours;
  std::vector<uint16_t>* colours = problem.colour_layouts ? &all_colours : nullptr;
  std::vector<int> fits(problem.types.size(), 0);
  for (size_t t = 0; t < problem.types.size(); ++t) {
    const PieceType& type = problem.types[t];
    for (size_t o = 0; o < type.orientations.size(); ++o) {
      const std::vector<Cell>& orientation = type.orientations[o];
      for (int at = 0; at < problem.cell_count; ++at) {
        const auto start = static_cast<uint32_t>(all_cells.size());
        if (type.orientation_colours.empty()
                ? !addPlacementCells(problem, orientation, at, &all_cells)
                : !addColouredPlacementCells(problem, orientation, type.orientation_colours[o], at,
                                             &all_cells, colours))
          continue;
        placements.push_back({all_cells[start], static_cast<uint8_t>(t), start,
                              static_cast<uint32_t>(orientation.size())});
        ++fits[t];
      }
    }
  }
  if (problem.isOpen()) placements = possiblePlacements(problem, std::move(placements), all_cells);
  // Rows by first cell; within a row by type, then orientation: the placements' fixed order.
  std::stable_sort(placements.begin(), placements.end(),
                   [](const Placement& a, const Placement& b) { return a.row < b.row; });
  problem.first_placement.clear();
  problem.placement_type.clear();
  problem.placement_start.assign(1, 0);
  problem.placement_cells.clear();
  problem.placement_colours.clear();
  size_t next = 0;
  for (int row = 0; row <= problem.cell_count; ++row) {
    problem.first_placement.push_back(static_cast<uint32_t>(next));
    while (next < placements.size() && placements[next].row == row) {
      problem.placement_type.push_back(placements[next].type);
      const auto cells = all_cells.begin() + placements[next].start;
      problem.placement_cells.insert(problem.placement_cells.end(), cells, cells + placements[next].size);
      if (colours != nullptr) {
        const auto of_cells = all_colours.begin() + placements[next].start;
        problem.placement_colours.insert(problem.placement_colours.end(), of_cells,
                                         of_cells + placements[next].size);
      }
      problem.placement_start.push_back(static_cast<uint32_t>(problem.placement_cells.size()));
      ++next;
    }
  }
  for (size_t t = 0; t < fits.size(); ++t) {
    if (fits[t] == 0 && problem.types[t].min_copies > 0) return static_cast<int>(t);
  }
  return kNoPieceFits;
}

}  // namespace

int targetCellAt(const PackingProblem& problem, const Cell& c) {
  return problem.box.contains(c) ? problem.cell_index[problem.box.indexOf(c)] : -1;
}

AxisOrder shortestAxisFirst(const Box& box) {
  const std::array<int, 3> extent = {box.x, box.y, box.z};
  AxisOrder axes = {0, 1, 2};
  auto shorter = [&extent](int a, int b) { return extent[a] < extent[b]; };
  std::stable_sort(axes.begin(), axes.end(), shorter);
  return axes;
}

int buildPackingProblem(const Puzzle& puzzle, PackingProblem* problem) {
  *problem = PackingProblem{};
  numberTargetCells(puzzle, *problem);
  addTypes(puzzle, *problem);
  numberSearchOrder(*problem, shortestAxisFirst(puzzle.box));
  return placeTypes(*problem);
}

PackingProblem inAxisOrder(const PackingProblem& problem, const AxisOrder& axes) {
  PackingProblem renumbered = problem;
  numberSearchOrder(renumbered, axes);
  placeTypes(renumbered);
  return renumbered;
}

}  // namespace korvandel::packing
