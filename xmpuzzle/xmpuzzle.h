// The designers' puzzle (an .xmpuzzle file of the cube grid) as plain data, kept as the file
// says it: the colours, the shapes as boxes of cells, and the problems with their piece ranges,
// results, colour constraints and recorded solutions. Shapes and colours are referred to by
// number as in the file: shape K is shapes[K], colour C > 0 is colours[C - 1], colour 0 is the
// neutral one. Disassemblies are kept as they were read, not interpreted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xmpuzzle/xml_document.h"

namespace korvandel::xmpuzzle {

// Limits beyond which a file is refused as damaged.
inline constexpr int kMaxXmShapeSide = 256;
inline constexpr int kMaxXmColours = 1000;
inline constexpr int kMaxXmCopies = 256;  // of one shape in a problem, or in one group
inline constexpr int kMaxXmWeight = 1000000;
inline constexpr int kMaxXmPosition = 32767;  // of a piece copy in a recorded assembly
inline constexpr int kMaxXmTransformation = 255;

struct XmColour {
  int red = 0, green = 0, blue = 0;  // 0 to 255 each
};

enum class XmCellKind : uint8_t {
  kEmpty,     // '_': no cube
  kFixed,     // '#': a cube that must be there
  kVariable,  // '+': a cube that may be there (in a result: a cell that may stay empty)
};

struct XmCell {
  XmCellKind kind = XmCellKind::kEmpty;
  uint16_t colour = 0;  // 0 (neutral) to the number of custom colours
};

struct XmShape {
  int x = 0, y = 0, z = 0;  // the box's sides, 1 to kMaxXmShapeSide
  std::string name;         // empty when the file names none
  int weight = 1;
  std::array<int, 3> hotspot{};  // hx, hy, hz: the cell a recorded placement's position names
  std::vector<XmCell> cells;     // x * y * z cells, x varying fastest, then y, then z
  int line = 0;                  // of its <voxel>

  const XmCell& cell(int cx, int cy, int cz) const { return cells[(cz * y + cy) * x + cx]; }
};

// How many copies of one group a shape puts in it (a <group> child of a problem's <shape>).
struct XmGroupCount {
  int group = 0;
  int count = 0;
};

// One shape of a problem's pieces: between min and max copies of shapes[shape].
struct XmPieceRange {
  int shape = 0;
  int min = 1, max = 1;                    // 0 <= min <= max <= kMaxXmCopies
  std::optional<int> group;                // the `group` attribute
  std::vector<XmGroupCount> group_counts;  // the <group> children, in order
  int line = 0;
};

// A colour constraint: a piece cell of colour piece_colour may go into a result cell of colour
// result_colour (both custom colours, from 1).
struct XmColourPair {
  int piece_colour = 0;
  int result_colour = 0;
};

// A piece copy's place in an assembly: "x" for a copy not placed, or four numbers. Small, as a
// file of many recorded solutions holds a great many of them.
struct XmPlacement {
  int16_t x = 0, y = 0, z = 0;  // -kMaxXmPosition to kMaxXmPosition
  uint8_t transformation = 0;
  bool placed = false;
};

struct XmSolution {
  std::optional<uint64_t> assembly_number;     // asmNum
  std::optional<uint64_t> solution_number;     // solNum
  std::vector<XmPlacement> assembly;           // one per piece copy, in the file's order
  std::optional<XmlElement> separation;        // the <separation> tree as read
  std::optional<std::string> separation_info;  // the <separationInfo> text as read
  int line = 0;
};

struct XmProblem {
  std::string name;  // empty when the file names none
  std::optional<int> state;
  std::optional<uint64_t> assemblies;  // the counts the designers' program recorded
  std::optional<uint64_t> solutions;
  std::optional<uint64_t> time;
  std::optional<int> max_holes;
  std::vector<XmPieceRange> pieces;  // in the file's order
  std::optional<int> result;         // the shape to fill; nothing when the file has none
  std::vector<XmColourPair> colour_pairs;
  std::vector<XmSolution> recorded_solutions;
  int line = 0;
};

struct XmPuzzle {
  int version = 2;
  std::vector<XmColour> colours;  // colour C is colours[C - 1]
  std::vector<XmShape> shapes;
  std::vector<XmProblem> problems;
  std::string comment;  // the <comment> text, empty when there is none
};

}  // namespace korvandel::xmpuzzle
