// A designers' problem to a Puzzle.
#include "xmpuzzle/imported_puzzle.h"

#include <algorithm>

#include "geometry/cell.h"
#include "io/shown_text.h"
#include "puzzle/puzzle_check.h"

namespace korvandel::xmpuzzle {

namespace {

bool isCube(const XmCell& cell) { return cell.kind != XmCellKind::kEmpty; }

// The shape's cubes, moved so that the smallest x, y and z are 0, in scan order; each cube's
// colour in *colours, left empty when every cube is of colour 0, and its kind in *kinds when
// given (one shift moves every cube, so the order stays).
std::vector<puzzle::Cell> cubesOf(const XmShape& shape, std::vector<int>* colours,
                                  std::vector<int>* kinds = nullptr) {
  std::vector<puzzle::Cell> cubes;
  for (int z = 0; z < shape.z; ++z) {
    for (int y = 0; y < shape.y; ++y) {
      for (int x = 0; x < shape.x; ++x) {
        const XmCell& cell = shape.cell(x, y, z);
        if (!isCube(cell)) continue;
        cubes.push_back({x, y, z});
        colours->push_back(cell.colour);
        if (kinds != nullptr)
          kinds->push_back(cell.kind == XmCellKind::kVariable ? puzzle::kMayStayEmpty
                                                              : puzzle::kMustFill);
      }
    }
  }
  if (std::all_of(colours->begin(), colours->end(), [](int c) { return c == 0; })) colours->clear();
  return cubes.empty() ? cubes : geometry::inCorner(std::move(cubes));
}

// The problem's title: its name, its result shape's, or the stem, as a puzzle file's title must be.
std::string titleOf(const XmProblem& problem, const XmShape& result, const std::string& stem) {
  const std::string& name = !problem.name.empty()  ? problem.name
                            : !result.name.empty() ? result.name
                                                   : stem;
  return puzzle::titleFault(name).empty() ? name : io::shownText(name);
}

bool refuse(int line, std::string message, io::FileError* error) {
  *error = {line, std::move(message)};
  return false;
}

// The fault of what the puzzle model cannot say.
std::string unsupportedFault(const XmProblem& problem, const XmShape& result) {
  if (problem.max_holes) {
    const auto variable =
        std::count_if(result.cells.begin(), result.cells.end(),
                      [](const XmCell& c) { return c.kind == XmCellKind::kVariable; });
    if (*problem.max_holes < variable)
      return std::string("a bound on the cells left empty (maxHoles ") +
             std::to_string(*problem.max_holes) + ") is not supported";
  }
  return "";
}

}  // namespace

std::string pieceName(const XmShape& shape, size_t k,
                      const std::vector<puzzle::PuzzlePiece>& earlier) {
  std::string name = shape.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  if (!name.empty() && puzzle::pieceNameFault(name, earlier).empty()) return name;
  name = std::string("S") + std::to_string(k + 1);
  // A shape named like another's number: the number with a further suffix.
  while (!puzzle::pieceNameFault(name, earlier).empty()) name += "_";
  return name;
}

bool importProblem(const XmPuzzle& file, size_t index, const std::string& stem,
                   puzzle::Puzzle* puzzle, io::FileError* error) {
  const XmProblem& problem = file.problems.at(index);
  if (!problem.result) return refuse(problem.line, "the problem has no result shape", error);
  const XmShape& result = file.shapes[static_cast<size_t>(*problem.result)];
  if (const std::string fault = unsupportedFault(problem, result); !fault.empty())
    return refuse(problem.line, fault, error);
  puzzle::Puzzle imported;
  imported.title = titleOf(problem, result, stem);
  imported.target = cubesOf(result, &imported.target_colour, &imported.target_kind);
  if (imported.target.empty()) return refuse(result.line, "the result shape has no cube", error);
  imported.box = geometry::boundingBox(imported.target);
  imported.target_line = result.line;
  for (const XmPieceRange& range : problem.pieces) {
    if (range.max == 0) continue;  // never used: no piece at all
    const XmShape& shape = file.shapes[static_cast<size_t>(range.shape)];
    std::vector<int> colours;
    std::vector<puzzle::Cell> cubes = cubesOf(shape, &colours);
    imported.pieces.push_back({pieceName(shape, static_cast<size_t>(range.shape), imported.pieces),
                               std::move(cubes), range.max, range.min, range.line,
                               std::move(colours), shape.weight, range.group.value_or(0)});
  }
  for (const XmColourPair& pair : problem.colour_pairs)
    imported.colour_pairs.push_back({pair.piece_colour, pair.result_colour});
  if (!puzzle::checkPuzzle(imported, error)) return false;
  *puzzle = std::move(imported);
  return true;
}

}  // namespace korvandel::xmpuzzle
