// Forms are strings of one byte per target cell in scan order: copy numbers as the section numbers
// them, 0 for a cell left empty. No pruning and no symmetry is used in the search.
#include "tests/packing/open_reference.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "tests/oracle/lattice.h"

namespace korvandel::packing {

namespace {

using oracle::Point;
using oracle::Shape;

// Cubes with their colours, cornered: the cubes in scan order, their colours in the same order.
struct ColouredShape {
  Shape cubes;
  std::vector<int> colours;
  auto operator<=>(const ColouredShape&) const = default;
};

ColouredShape cornered(const Shape& cubes, const std::vector<int>& colours) {
  const Shape moved = oracle::cornered(cubes);
  // Each cube's colour follows it through the shift that cornering made.
  Point shift = cubes.front();
  for (const Point& p : cubes)
    for (int a = 0; a < 3; ++a) shift[a] = std::min(shift[a], p[a]);
  std::map<Point, int> colour_at;
  for (size_t i = 0; i < cubes.size(); ++i)
    colour_at[{cubes[i][0] - shift[0], cubes[i][1] - shift[1], cubes[i][2] - shift[2]}] =
        colours[i];
  ColouredShape shape{moved, {}};
  for (const Point& p : moved) shape.colours.push_back(colour_at[p]);
  return shape;
}

// The distinct cornered images under the rotations: a coloured piece's orientations are told
// apart by their colours too.
std::set<ColouredShape> colouredOrientations(const ColouredShape& shape) {
  std::set<ColouredShape> found;
  for (const oracle::Matrix& m : oracle::kRotations)
    found.insert(cornered(oracle::imageOf(shape.cubes, m), shape.colours));
  return found;
}

struct Piece {
  ColouredShape shape;
  int fewest;
  int most;
  int first_number;
};

struct Placement {
  int piece;
  std::vector<int> cells;    // ascending indices of the target's cells
  std::vector<int> colours;  // the colour of the cube on each
};

struct Target {
  Shape cells;  // scan order
  std::vector<int> kinds;
  std::vector<int> colours;
  std::map<Point, int> index;
  int indexOf(const Point& p) const {
    const auto at = index.find(p);
    return at == index.end() ? -1 : at->second;
  }
};

// A cube may cover a cell when either is of colour 0 or the puzzle lists the pair.
bool mayCover(const puzzle::Puzzle& puzzle, int cube, int cell) {
  if (cube == 0 || cell == 0) return true;
  return std::any_of(
      puzzle.colour_pairs.begin(), puzzle.colour_pairs.end(),
      [&](const puzzle::ColourPair& pair) { return pair.cube == cube && pair.cell == cell; });
}

std::vector<Placement> placementsOf(int piece, const ColouredShape& shape, const Target& target,
                                    const puzzle::Puzzle& puzzle) {
  std::vector<Placement> placements;
  const Point box = oracle::extentOf(target.cells);
  for (const ColouredShape& orientation : colouredOrientations(shape)) {
    for (int dz = 0; dz < box[2]; ++dz)
      for (int dy = 0; dy < box[1]; ++dy)
        for (int dx = 0; dx < box[0]; ++dx) {
          std::map<int, int> colour_on;  // by cell, ascending
          for (size_t i = 0; i < orientation.cubes.size(); ++i) {
            const Point& c = orientation.cubes[i];
            const int cell = target.indexOf({c[0] + dx, c[1] + dy, c[2] + dz});
            const int colour = orientation.colours[i];
            if (cell >= 0 && mayCover(puzzle, colour, target.colours[static_cast<size_t>(cell)]))
              colour_on[cell] = colour;
          }
          if (colour_on.size() != orientation.cubes.size()) continue;
          Placement p{piece, {}, {}};
          for (const auto& [cell, colour] : colour_on) {
            p.cells.push_back(cell);
            p.colours.push_back(colour);
          }
          placements.push_back(std::move(p));
        }
  }
  return placements;
}

// The piece that a copy of piece k becomes when its cells are moved to `cells`: itself under a
// rotation; under a reflection itself when it matches the cells by rotation, else the first piece
// that does, or -1 for none (pieces of one shape entered apart are different pieces, and a
// rotation never turns one into another).
int pieceOfImage(const std::vector<Piece>& pieces, int k, const ColouredShape& cells,
                 bool reflected) {
  const auto matches = [&cells](const Piece& piece) {
    return colouredOrientations(piece.shape).count(cornered(cells.cubes, cells.colours)) > 0;
  };
  if (!reflected || matches(pieces[static_cast<size_t>(k)])) return k;
  for (size_t other = 0; other < pieces.size(); ++other) {
    if (matches(pieces[other])) return static_cast<int>(other);
  }
  return -1;
}

int pieceOfCopy(const std::vector<Piece>& pieces, char copy) {
  int k = 0;
  while (k + 1 < static_cast<int>(pieces.size()) &&
         pieces[static_cast<size_t>(k + 1)].first_number <= copy)
    ++k;
  return k;
}

// The image of an assembly (its copy numbers and its cubes' colours per cell) under the cell map
// `image`, renumbered: each copy's image becomes a copy of the piece of its shape, the pieces'
// copies numbered in the scan order of their first cells; with the colours moved after the copy
// numbers when `with_colours`. Empty when the image is not an assembly of the puzzle (a shape no
// piece has, a count out of its piece's range).
std::string renumberedImage(const std::string& form, const std::vector<int>& colours,
                            const std::vector<int>& image, bool reflected, const Target& target,
                            const std::vector<Piece>& pieces, bool with_colours) {
  std::string moved(form.size(), '\0');
  std::vector<int> moved_colours(form.size(), 0);
  for (size_t c = 0; c < form.size(); ++c) {
    moved[static_cast<size_t>(image[c])] = form[c];
    moved_colours[static_cast<size_t>(image[c])] = colours[c];
  }
  std::map<char, ColouredShape> cells_of;
  for (size_t c = 0; c < moved.size(); ++c) {
    if (moved[c] == 0) continue;
    cells_of[moved[c]].cubes.push_back(target.cells[c]);
    cells_of[moved[c]].colours.push_back(moved_colours[c]);
  }
  std::map<char, int> piece_of;
  for (const auto& [copy, cells] : cells_of) {
    const int piece = pieceOfImage(pieces, pieceOfCopy(pieces, copy), cells, reflected);
    if (piece < 0) return "";
    piece_of[copy] = piece;
  }
  std::vector<int> used(pieces.size(), 0);
  std::map<char, char> number;
  for (char& copy : moved) {
    if (copy == 0) continue;
    if (number.count(copy) == 0) {
      const auto piece = static_cast<size_t>(piece_of[copy]);
      number[copy] = static_cast<char>(pieces[piece].first_number + used[piece]++);
    }
    copy = number[copy];
  }
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (used[k] < pieces[k].fewest || used[k] > pieces[k].most) return "";
  }
  if (with_colours) {
    for (const int colour : moved_colours) {
      moved.push_back(static_cast<char>(colour >> 8));
      moved.push_back(static_cast<char>(colour & 0xff));
    }
  }
  return moved;
}

struct CellMap {
  std::vector<int> image;  // of each target cell
  bool reflected;
};

// The cell maps of the target's rotations (and reflections) that keep every cell's kind and colour.
std::vector<CellMap> symmetriesOf(const Target& target, bool mirror) {
  std::vector<CellMap> maps;
  for (const bool reflected : {false, true}) {
    if (reflected && !mirror) break;
    for (const oracle::Matrix& r : oracle::kRotations) {
      const oracle::Matrix m = reflected ? oracle::product(r, oracle::kReflection) : r;
      const Shape moved = oracle::imageOf(target.cells, m);
      Point low = moved.front();
      for (const Point& p : moved)
        for (int a = 0; a < 3; ++a) low[a] = std::min(low[a], p[a]);
      std::vector<int> map;
      for (size_t i = 0; i < moved.size(); ++i) {
        const int cell =
            target.indexOf({moved[i][0] - low[0], moved[i][1] - low[1], moved[i][2] - low[2]});
        const auto at = static_cast<size_t>(cell);
        if (cell < 0 || target.kinds[at] != target.kinds[i] ||
            target.colours[at] != target.colours[i])
          break;
        map.push_back(cell);
      }
      if (map.size() == moved.size()) maps.push_back({std::move(map), reflected});
    }
  }
  return maps;
}

}  // namespace

OpenReference openReference(const puzzle::Puzzle& puzzle, bool mirror) {
  Target target;
  Shape drawn;
  for (const puzzle::Cell& c : puzzle.target) drawn.push_back({c.x, c.y, c.z});
  target.cells = oracle::cornered(drawn);  // the puzzle's target is cornered in scan order too
  target.kinds = puzzle.target_kind;
  target.colours = puzzle.target_colour;
  target.colours.resize(target.cells.size(), 0);
  for (size_t i = 0; i < target.cells.size(); ++i)
    target.index[target.cells[i]] = static_cast<int>(i);
  std::vector<Piece> pieces;
  int number = 1;
  bool with_colours = false;  // some piece has two orientations of the same cells
  for (const puzzle::PuzzlePiece& piece : puzzle.pieces) {
    Shape cubes;
    for (const puzzle::Cell& c : piece.cubes) cubes.push_back({c.x, c.y, c.z});
    std::vector<int> colours = piece.colours;
    colours.resize(cubes.size(), 0);
    pieces.push_back({cornered(cubes, colours), piece.min_copies, piece.copies, number});
    number += piece.copies;
    with_colours = with_colours || colouredOrientations(pieces.back().shape).size() >
                                       oracle::orientations(cubes).size();
  }
  std::vector<std::vector<Placement>> starting_at(target.cells.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    for (Placement& p : placementsOf(static_cast<int>(k), pieces[k].shape, target, puzzle)) {
      starting_at[static_cast<size_t>(p.cells.front())].push_back(std::move(p));
    }
  }
  const std::vector<CellMap> symmetries = symmetriesOf(target, mirror);

  OpenReference reference;
  constexpr char kUndecided = -1;
  std::string form(target.cells.size(), kUndecided);
  std::vector<int> colours(target.cells.size(), 0);
  std::vector<int> used(pieces.size(), 0);
  std::function<void()> decide = [&] {
    const size_t cell = form.find(kUndecided);
    if (cell == std::string::npos) {
      for (size_t k = 0; k < pieces.size(); ++k) {
        if (used[k] < pieces[k].fewest) return;
      }
      ++reference.assemblies;
      std::string best;
      for (const CellMap& map : symmetries) {
        const std::string image =
            renumberedImage(form, colours, map.image, map.reflected, target, pieces, with_colours);
        if (!image.empty() && (best.empty() || image < best)) best = image;
      }
      reference.forms.insert(best);
      return;
    }
    if (target.kinds[cell] == puzzle::kMayStayEmpty) {
      form[cell] = 0;
      colours[cell] = 0;
      decide();
      form[cell] = kUndecided;
    }
    for (const Placement& p : starting_at[cell]) {
      const auto k = static_cast<size_t>(p.piece);
      if (used[k] == pieces[k].most) continue;
      if (!std::all_of(p.cells.begin(), p.cells.end(),
                       [&](int c) { return form[static_cast<size_t>(c)] == kUndecided; }))
        continue;
      const auto copy = static_cast<char>(pieces[k].first_number + used[k]++);
      for (size_t i = 0; i < p.cells.size(); ++i) {
        form[static_cast<size_t>(p.cells[i])] = copy;
        colours[static_cast<size_t>(p.cells[i])] = p.colours[i];
      }
      decide();
      for (const int c : p.cells) form[static_cast<size_t>(c)] = kUndecided;
      --used[k];
    }
  };
  decide();
  return reference;
}

}  // namespace korvandel::packing
