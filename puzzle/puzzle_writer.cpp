// Drawings are written over their bounding box, a row a line, the layers bottom to top, each
// ended by a line holding only `/` but the last:
//
//     XX+        layer 0, row 0
//     X..        layer 0, row 1
//     /
//     X..        layer 1, row 0
#include "puzzle/puzzle_writer.h"

#include <algorithm>

#include "geometry/cell.h"

namespace korvandel::puzzle {

namespace {

// One character per cell of the cells' bounding box: `.` where there is none, else mark(i) for
// cells[i].
template <class Mark>
std::string drawing(const std::vector<Cell>& cells, const Mark& mark) {
  const Box box = geometry::boundingBox(cells);
  std::vector<char> grid(static_cast<size_t>(box.x * box.y * box.z), '.');
  for (size_t i = 0; i < cells.size(); ++i)
    grid[static_cast<size_t>((cells[i].z * box.y + cells[i].y) * box.x + cells[i].x)] = mark(i);
  std::string text;
  for (int z = 0; z < box.z; ++z) {
    if (z > 0) text += "/\n";
    for (int y = 0; y < box.y; ++y) {
      const auto row = grid.begin() + (z * box.y + y) * box.x;
      text.append(row, row + box.x);
      text += '\n';
    }
  }
  return text;
}

bool isWholeBox(const Puzzle& puzzle) {
  const Box& box = puzzle.box;
  return puzzle.target.size() == static_cast<size_t>(box.x * box.y * box.z) &&
         std::all_of(puzzle.target_kind.begin(), puzzle.target_kind.end(),
                     [](int kind) { return kind == kMustFill; });
}

std::string titleLine(const std::string& title) {
  std::string line = "title ";
  for (const char c : title) {
    if (c == '#') {
      line += "\xEF\xBC\x83";
    } else {
      line += c;
    }
  }
  return line + "\n";
}

std::string copiesText(const PuzzlePiece& piece) {
  if (piece.min_copies == piece.copies) return std::to_string(piece.copies);
  return std::to_string(piece.min_copies) + std::string("-") + std::to_string(piece.copies);
}

}  // namespace

std::string puzzleText(const Puzzle& puzzle) {
  std::string text = puzzle.title.empty() ? "" : titleLine(puzzle.title);
  if (isWholeBox(puzzle)) {
    text += std::string("box ") + std::to_string(puzzle.box.x) + std::string(" ") +
            std::to_string(puzzle.box.y) + " " + std::to_string(puzzle.box.z) + "\n";
  } else {
    text += "target\n" + drawing(puzzle.target, [&puzzle](size_t i) {
              return puzzle.target_kind[i] == kMayStayEmpty ? '+' : 'X';
            });
  }
  for (const PuzzlePiece& piece : puzzle.pieces) {
    text += "\npiece " + piece.name + " " + copiesText(piece) + "\n";
    text += drawing(piece.cubes, [](size_t) { return 'X'; });
  }
  return text;
}

}  // namespace korvandel::puzzle
