// A recorded solution of a problem as cells: where each placed piece copy lies in the result's
// grid, and the separations the designers' program recorded for taking it apart. A copy of shape
// S placed at (x, y, z) with transformation t puts the shape's cell p on (x, y, z) + M_t (p - h),
// h the shape's hotspot; t = 4a + b, M_t = A_a Q^b (Q, a quarter turn about x, b times first),
// the 24 rotations. Larger t, the mirror images, are refused.
#pragma once

#include <optional>
#include <vector>

#include "disassembly/level.h"
#include "geometry/cell.h"
#include "io/file_error.h"
#include "xmpuzzle/xmpuzzle.h"

namespace korvandel::xmpuzzle {

// The rotations a recorded placement may name: transformations 0 to this - 1.
inline constexpr int kRecordedRotations = 24;

// The cell p turned by transformation t, 0 <= t < kRecordedRotations.
geometry::Cell transformedCell(int t, const geometry::Cell& p);

struct RecordedCopy {
  int copy = 0;   // its entry in the assembly: copies numbered over the problem's shapes in order
  int shape = 0;  // the shape it is a copy of
  std::vector<geometry::Cell> cells;  // in the result's grid, in the shape's cell order
  int weight = 1;                     // the shape's
  int group = 0;                      // the problem's `group` of the shape, 0 for none
};

// Returns true and the placed copies of the solution, in the assembly's order, in *copies; false
// with the fault (at the solution's line) when the assembly does not name one entry per copy the
// problem allows (each shape's most copies, in the problem's order) or names a mirror image.
bool recordedCopies(const XmPuzzle& file, const XmProblem& problem, const XmSolution& solution,
                    std::vector<RecordedCopy>* copies, io::FileError* error);

// The separations recorded for the solution: from its <separation> tree (each separation's
// <state>s less one are its moves; its `left` and `removed` children the parts' separations, one
// of no state a part not taken apart), or
// else from its <separationInfo> (the states of each separation in pre-order, the part left
// before the part removed, 0 for a part not taken apart). Nothing when it has neither; false with
// the fault when what it has is not such a tree.
bool recordedSeparations(const XmSolution& solution,
                         std::optional<disassembly::SeparationTree>* tree, io::FileError* error);

}  // namespace korvandel::xmpuzzle
