// A designers' problem to a Puzzle.
#include "xmpuzzle/imported_puzzle.h"

#include <algorithm>

#include "geometry/cell.h"
#include "io/shown_text.h"
#include "puzzle/puzzle_check.h"

namespace korvandel::xmpuzzle {

namespace {

bool isCube(const XmCell& cell) { return cell.kind != XmCellKind::kEmpty; }

// The shape's cubes, moved so that the smallest x, y and z are 0, in scan order; with each
// cube's kind when `kinds` is given (one shift moves every cube, so the order stays).
std::vector<puzzle::Cell> cubesOf(const XmShape& shape, std::vector<int>* kinds = nullptr) {
  std::vector<puzzle::Cell> cubes;
  for (int z = 0; z < shape.z; ++z) {
    for (int y = 0; y < shape.y; ++y) {
      for (int x = 0; x < shape.x; ++x) {
        const XmCell& cell = shape.cell(x, y, z);
        if (!isCube(cell)) continue;
        cubes.push_back({x, y, z});
        if (kinds != nullptr)
          kinds->push_back(cell.kind == XmCellKind::kVariable ? puzzle::kMayStayEmpty
                                                              : puzzle::kMustFill);
      }
    }
  }
  return cubes.empty() ? cubes : geometry::inCorner(std::move(cubes));
}

bool hasColouredCube(const XmShape& shape) {
  return std::any_of(shape.cells.begin(), shape.cells.end(),
                     [](const XmCell& cell) { return isCube(cell) && cell.colour != 0; });
}

// The problem's title: its name, its result shape's, or the stem, as a puzzle file's title must be.
std::string titleOf(const XmProblem& problem, const XmShape& result, const std::string& stem) {
  const std::string& name = !problem.name.empty() ? problem.name : !result.name.empty() ? result.name : stem;
  return puzzle::titleFault(name).empty() ? name : io::shownText(name);
}

bool refuse(int line, std::string message, io::FileError* error) {
  *error = {line, std::move(message)};
  return false;
}

// The faults of what the puzzle model cannot say.
std::string unsupportedFault(const XmPuzzle& file, const XmProblem& problem, const XmShape& result) {
  bool coloured = hasColouredCube(result);
  for (const XmPieceRange& range : problem.pieces)
    coloured = coloured || (range.max > 0 && hasColouredCube(file.shapes[static_cast<size_t>(range.shape)]));
  if (coloured) return "colour constraints are not supported: the result or a piece has coloured cubes";
  if (problem.max_holes) {
    const auto variable = std::count_if(result.cells.begin(), result.cells.end(),
                                        [](const XmCell& c) { return c.kind == XmCellKind::kVariable; });
    if (*problem.max_holes < variable)
      return std::string("a bound on the cells left empty (maxHoles ") + std::to_string(*problem.max_holes) +
             ") is not supported";
  }
  return "";
}

}  // namespace

std::string pieceName(const XmShape& shape, size_t k, const std::vector<puzzle::PuzzlePiece>& earlier) {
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
  if (const std::string fault = unsupportedFault(file, problem, result); !fault.empty())
    return refuse(problem.line, fault, error);
  puzzle::Puzzle imported;
  imported.title = titleOf(problem, result, stem);
  imported.target = cubesOf(result, &imported.target_kind);
  if (imported.target.empty()) return refuse(result.line, "the result shape has no cube", error);
  imported.box = geometry::boundingBox(imported.target);
  imported.target_line = result.line;
  for (const XmPieceRange& range : problem.pieces) {
    if (range.max == 0) continue;  // never used: no piece at all
    const XmShape& shape = file.shapes[static_cast<size_t>(range.shape)];
    imported.pieces.push_back({pieceName(shape, static_cast<size_t>(range.shape), imported.pieces),
                               cubesOf(shape), range.max, range.min, range.line, shape.weight,
                               range.group.value_or(0)});
  }
  if (!puzzle::checkPuzzle(imported, error)) return false;
  *puzzle = std::move(imported);
  return true;
}

}  // namespace korvandel::xmpuzzle
