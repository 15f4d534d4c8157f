// Where the last complete section of a solution file lies, found from the file's end: a file of
// many sections, of any size, is read back only to that section's banner, and the lines before
// it are counted through a chunk at a time, never held.
//
// A section starts at a line that starts with "Korvandel Cube Solver - " and runs to the next such
// line or to the end of the file. It is complete when it holds its closing line whole, matching
// the line's full pattern: in the built-in run's section (its banner exactly the run's) "Total
// permutations = N, tiles attempted = N, tiles succeeded = N", in a puzzle run's ("Korvandel Cube
// Solver - puzzle '...") "Search complete: N distinct assemblies, N assemblies in all" or the same
// with "Search interrupted: ". So a section cut off inside its closing line is incomplete, but for
// a built-in one cut inside its last number: that reads as a whole line that lost its line end
// (and draws the same page, as the counters are not drawn). Lines end with "\n" or "\r\n"; the
// last one may lack its line end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/byte_source.h"
#include "io/file_error.h"

namespace korvandel::format {

enum class RunKind { kBuiltIn, kPuzzle };

// The chunk the file is read back in, and counted through for the lines before the section.
inline constexpr size_t kTailChunkBytes = size_t{1} << 20;

// The kinds of section looked for.
enum class WantedRuns { kEither, kPuzzleOnly };

struct SectionBounds {
  RunKind kind = RunKind::kPuzzle;
  uint64_t begin = 0;  // byte offsets in the file: the banner's first byte, and past the last byte
  uint64_t end = 0;
  int first_line = 0;  // the banner's line, 1-based
};

// Finds the last complete section of a wanted kind: reads the source backwards from its end, a
// chunk at a time, to that section's banner, then counts the lines before it. Returns false with
// the fault in *error: no wanted section at all (line 0, "holds no complete section of a run" or
// "... of a puzzle run"), wanted sections but none complete (at the last line: "section cut
// short: the section starting at line B has no closing line", B the last wanted banner's line),
// a fault reading the source, or line numbers beyond an int (line 0).
// The chunk's size is the tests' to lower, so that their small texts span many chunks.
bool findLastSection(io::ByteSource& source, WantedRuns wanted, SectionBounds* bounds,
                     io::FileError* error, size_t chunk_bytes = kTailChunkBytes);

}  // namespace korvandel::format
