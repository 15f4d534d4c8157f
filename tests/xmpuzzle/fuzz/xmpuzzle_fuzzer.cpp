// libFuzzer target: any bytes as an .xmpuzzle file, and as an XML text. The readers must accept
// or refuse them without a crash, a hang or an out-of-bounds read; a refusal names a fault, and
// every shape accepted has the cells its box has. Every problem of a file read is imported as a
// puzzle, refused with a fault or a puzzle that passes the puzzle checks. Each recorded solution
// of a small problem is turned into cells and a tree of separations the same way, and its cells
// taken apart within a small bound of states.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "disassembly/disassembly.h"
#include "puzzle/puzzle_check.h"
#include "xmpuzzle/imported_puzzle.h"
#include "xmpuzzle/recorded_assembly.h"
#include "xmpuzzle/xml_document.h"
#include "xmpuzzle/xmpuzzle_reader.h"

using namespace korvandel::xmpuzzle;
namespace disassembly = korvandel::disassembly;

namespace {

// Small enough that every copy of every shape may be placed: at most this many cells in all.
constexpr size_t kMaxFuzzedCells = 4096;

bool small(const XmPuzzle& puzzle, const XmProblem& problem) {
  size_t cells = 0;
  for (const XmPieceRange& range : problem.pieces)
    cells += puzzle.shapes[static_cast<size_t>(range.shape)].cells.size() *
             static_cast<size_t>(range.max);
  return cells <= kMaxFuzzedCells;
}

void takeApartRecorded(const XmPuzzle& puzzle, const XmProblem& problem) {
  for (const XmSolution& solution : problem.recorded_solutions) {
    korvandel::io::FileError error;
    std::optional<disassembly::SeparationTree> tree;
    if (!recordedSeparations(solution, &tree, &error) && error.message.empty()) std::abort();
    if (tree && disassembly::levelString(*tree).empty()) std::abort();
    std::vector<RecordedCopy> copies;
    if (!recordedCopies(puzzle, problem, solution, &copies, &error)) {
      if (error.message.empty()) std::abort();
      continue;
    }
    std::vector<disassembly::DisassemblyPiece> pieces;
    for (const RecordedCopy& copy : copies) pieces.push_back({copy.cells, copy.weight, copy.group});
    const disassembly::Disassembly found = disassembly::disassemble(pieces, {200});
    if (found.outcome == disassembly::Disassembly::Outcome::kNotDecided && found.note.empty())
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  XmlElement root;
  korvandel::io::FileError error;
  if (!parseXml(bytes, &root, &error) && error.message.empty()) std::abort();
  XmPuzzle puzzle;
  if (!parseXmPuzzle(bytes, &puzzle, &error)) {
    if (error.message.empty()) std::abort();
    return 0;
  }
  for (const XmShape& shape : puzzle.shapes)
    if (shape.cells.size() != static_cast<size_t>(shape.x) * shape.y * shape.z) std::abort();
  for (size_t p = 0; p < puzzle.problems.size(); ++p) {
    korvandel::puzzle::Puzzle imported;
    if (!importProblem(puzzle, p, "fuzz", &imported, &error)) {
      if (error.message.empty()) std::abort();
    } else if (!korvandel::puzzle::checkPuzzle(imported, &error)) {
      std::abort();
    }
    if (small(puzzle, puzzle.problems[p])) takeApartRecorded(puzzle, puzzle.problems[p]);
  }
  return 0;
}
