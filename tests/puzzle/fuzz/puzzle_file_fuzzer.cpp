// libFuzzer target: any bytes as a puzzle file. The reader must accept or refuse them without a
// crash, a hang or an out-of-bounds read; whatever it accepts must build into a problem whose
// symmetries and first search level can be worked out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "packing/packing_problem.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"
#include "puzzle/puzzle_file.h"

using namespace korvandel::packing;
using namespace korvandel::puzzle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Puzzle puzzle;
  korvandel::io::FileError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!parsePuzzleText(text, &puzzle, &error)) return 0;
  PackingProblem problem;
  if (buildPackingProblem(puzzle, &problem) != kNoPieceFits) return 0;
  targetSymmetries(problem, true);
  prepareSearch(problem)->splitSearch(1);
  return 0;
}
