// Recorded placements turned into cells, and recorded separations into their tree.
#include "xmpuzzle/recorded_assembly.h"

#include <charconv>
#include <string>
#include <string_view>

namespace korvandel::xmpuzzle {

namespace {

using geometry::Cell;

// Q: a quarter turn about x, y to z and z to -y.
Cell quarterTurnAboutX(const Cell& c) { return {c.x, -c.z, c.y}; }

// A_0 .. A_5: the turns that take x to each of the six directions.
Cell axisTurn(int a, const Cell& c) {
  // Each turn sends (1, 0, 0) to a different axis direction, so combined with the four quarter
  // turns about x they give 24 distinct rotations with none repeated. The default also takes every
  // a above 5, so the caller has to keep t below 24.
  switch (a) {
    case 0: return c;
    case 1: return {-c.z, c.y, c.x};   // x to z, z to -x
    case 2: return {-c.x, c.y, -c.z};  // x to -x, z to -z
    case 3: return {c.z, c.y, -c.x};   // x to -z, z to x
    case 4: return {-c.y, c.x, c.z};   // x to y, y to -x
    default: return {c.y, -c.x, c.z};  // x to -y, y to x
  }
}

}  // namespace

// The quarter turns about x come first, then the turn that moves the x axis; swapping them gives
// another rotation. For t = 6, a is 1 and b is 2: (1, 2, 3) becomes (1, -3, 2), then (1, -2, -3),
// and the axis turn makes it (3, -2, 1).
Cell transformedCell(int t, const Cell& p) {
  Cell c = p;
  for (int b = 0; b < t % 4; ++b) c = quarterTurnAboutX(c);
  return axisTurn(t / 4, c);
}

// Walks the problem's ranges and the flat assembly list in step. On false, *copies may still hold
// the copies gathered before the fault, so use it only on true.
bool recordedCopies(const XmPuzzle& file, const XmProblem& problem, const XmSolution& solution,
                    std::vector<RecordedCopy>* copies, io::FileError* error) {
  copies->clear();
  size_t entry = 0;
  for (const XmPieceRange& range : problem.pieces) {
    const XmShape& shape = file.shapes[static_cast<size_t>(range.shape)];
    // A range takes max entries whatever its min is: ranges with max 2 and 1 use entries 0 and 1,
    // then entry 2. Because entry advances in the loop header, an unplaced copy skipped by
    // continue still uses up its number and later copies keep theirs.
    for (int k = 0; k < range.max; ++k, ++entry) {
      if (entry >= solution.assembly.size()) {
        *error = {solution.line, std::string("the assembly names ") +
                                     std::to_string(solution.assembly.size()) +
                                     " piece copies, fewer than the problem's"};
        return false;
      }
      const XmPlacement& placement = solution.assembly[entry];
      if (!placement.placed) continue;
      // Has to come before transformedCell, which does not test its range.
      if (placement.transformation >= kRecordedRotations) {
        *error = {solution.line, "the assembly places a mirror image (transformation " +
                                     std::to_string(placement.transformation) +
                                     "), which is not supported"};
        return false;
      }
      RecordedCopy copy{
          static_cast<int>(entry), range.shape, {}, shape.weight, range.group.value_or(0)};
      const Cell h{shape.hotspot[0], shape.hotspot[1], shape.hotspot[2]};
      for (int z = 0; z < shape.z; ++z) {
        for (int y = 0; y < shape.y; ++y) {
          for (int x = 0; x < shape.x; ++x) {
            // Fixed and variable cubes both occupy space in an assembly, so only empty cells are
            // left out.
            if (shape.cell(x, y, z).kind == XmCellKind::kEmpty) continue;
            // The hotspot is subtracted before turning, so it lands exactly on the placement's
            // position. With hotspot (1, 0, 0), transformation 4 and position (5, 5, 5), cell (2,
            // 0, 0) becomes (1, 0, 0), turns to (0, 0, 1) and ends at (5, 5, 6).
            const Cell turned =
                transformedCell(placement.transformation, {x - h.x, y - h.y, z - h.z});
            copy.cells.push_back(
                {placement.x + turned.x, placement.y + turned.y, placement.z + turned.z});
          }
        }
      }
      copies->push_back(std::move(copy));
    }
  }
  // The loop above catches an assembly that is too short; entries left over after the last range
  // show up only here.
  if (entry != solution.assembly.size()) {
    *error = {solution.line,
              std::string("the assembly names ") + std::to_string(solution.assembly.size()) +
                  std::string(" piece copies, not the problem's ") + std::to_string(entry)};
    return false;
  }
  return true;
}

namespace {

int statesOf(const XmlElement& separation) {
  int states = 0;
  for (const XmlElement& child : separation.children) states += child.name == "state";
  return states;
}

// The separation's tree into *parts, nothing for one of no state (a part not taken apart).
bool treeOfElement(const XmlElement& separation, std::vector<disassembly::SeparationTree>* parts,
                   io::FileError* error) {
  const int states = statesOf(separation);
  if (states == 0) return true;
  if (states == 1) {
    *error = {separation.line, "a <separation> holds one <state>, fewer than the two of a move"};
    return false;
  }
  disassembly::SeparationTree tree;
  tree.moves = states - 1;
  bool left = false, removed = false;
  for (const XmlElement& child : separation.children) {
    if (child.name != "separation") continue;
    const std::string_view type = child.attribute("type").value_or("");
    // Points at the flag for this child's type, or at nothing for any other type, so an unknown
    // type and a second child of the same type fail in one test.
    bool* seen = type == "left" ? &left : type == "removed" ? &removed : nullptr;
    if (seen == nullptr || *seen) {
      *error = {child.line,
                "a <separation> inside another is neither its one 'left' nor its one 'removed'"};
      return false;
    }
    *seen = true;
    if (!treeOfElement(child, type == "left" ? &tree.left : &tree.removed, error)) return false;
  }
  // Added only once both parts have been read, so a failed subtree leaves *parts as it was.
  parts->push_back(std::move(tree));
  return true;
}

// Reads the subtree at *next of the pre-order numbers; false when they end early or a number
// is 1 (a separation has two states or more).
bool treeOfNumbers(const std::vector<int>& numbers, size_t* next,
                   std::vector<disassembly::SeparationTree>* parts) {
  // For "3 0 2 0 0" the root has 2 moves, its left part is the 0, and its removed part is the 2:
  // one move with neither part taken apart. *next ends at 5.
  if (*next >= numbers.size()) return false;
  const int states = numbers[(*next)++];
  if (states == 0) return true;
  if (states < 2) return false;
  disassembly::SeparationTree tree;
  tree.moves = states - 1;
  // The left part has to be read first, since each call moves *next on to where the other part
  // begins.
  if (!treeOfNumbers(numbers, next, &tree.left) || !treeOfNumbers(numbers, next, &tree.removed)) {
    return false;
  }
  parts->push_back(std::move(tree));
  return true;
}

}  // namespace

bool recordedSeparations(const XmSolution& solution,
                         std::optional<disassembly::SeparationTree>* tree, io::FileError* error) {
  tree->reset();
  // The element tree wins when both forms are present; the numbers are then not looked at. A tree
  // whose root has no state succeeds with *tree left empty.
  if (solution.separation) {
    std::vector<disassembly::SeparationTree> parts;
    if (!treeOfElement(*solution.separation, &parts, error)) return false;
    if (!parts.empty()) *tree = std::move(parts.front());
    return true;
  }
  if (!solution.separation_info) return true;
  std::vector<int> numbers;
  const std::string& text = *solution.separation_info;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r') {
      ++at;
      continue;
    }
    int number = 0;
    // from_chars skips no spaces, hence the loop above, and it also reports a number too large for
    // int.
    const auto [end, fault] = std::from_chars(text.data() + at, text.data() + text.size(), number);
    if (fault != std::errc() || number < 0) {
      *error = {solution.line, "the <separationInfo> holds something other than whole numbers"};
      return false;
    }
    numbers.push_back(number);
    at = static_cast<size_t>(end - text.data());
  }
  std::vector<disassembly::SeparationTree> parts;
  size_t next = 0;
  // Refuses numbers that end early, numbers left over after the root's tree, and a lone 0, which
  // reads well but yields no tree.
  if (!treeOfNumbers(numbers, &next, &parts) || next != numbers.size() || parts.empty()) {
    *error = {solution.line, "the <separationInfo> is not a tree of separations"};
    return false;
  }
  *tree = std::move(parts.front());
  return true;
}

}  // namespace korvandel::xmpuzzle
