// libFuzzer target: any bytes as an .xmpuzzle file, and as an XML text. The readers must accept
// or refuse them without a crash, a hang or an out-of-bounds read; a refusal names a fault, and
// every shape accepted has the cells its box has. Every problem of a file read is imported as a
// puzzle, refused with a fault or a puzzle that passes the puzzle checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "puzzle/puzzle_check.h"
#include "xmpuzzle/imported_puzzle.h"
#include "xmpuzzle/xml_document.h"
#include "xmpuzzle/xmpuzzle_reader.h"

using namespace korvandel::xmpuzzle;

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
  }
  return 0;
}
