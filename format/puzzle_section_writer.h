// The one writer of a puzzle run's section. The layout it writes is described once, in
// docs/section.md. The console report of a run shows the same head, grids and totals line, so
// they are texts of their own here; the reader checks each line it reads against the line
// functions below.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "format/puzzle_section.h"

namespace korvandel::format {

// The whole section: head, "Assembly N" and the grid of each grid in turn, an empty line, and
// the totals line. The grids and totals are the section's; its lines are not used.
void writePuzzleSection(FILE* out, const PuzzleSection& section);

// From the banner through the empty line after the pieces.
std::string headText(const PuzzleSection& section);

// The rows of one grid, without its "Assembly N" line.
std::string gridText(const puzzle::Puzzle& puzzle, const Grid& grid);

// The totals line and its line end.
std::string totalsText(int64_t distinct, int64_t assemblies, bool complete);

// Single lines, without their line ends.
std::string conventionLine(bool mirror);
std::string partLine(RunPart part);
std::string cutLine(const RunCut& cut);
std::string targetLine(const puzzle::Puzzle& puzzle);
std::string pieceLine(int number, const puzzle::PuzzlePiece& piece, int first_copy,
                      size_t orientations);
std::string assemblyLine(size_t number);
std::string totalsLine(int64_t distinct, int64_t assemblies, bool complete);

// A cut's digest as its line gives it: 16 lowercase hexadecimal digits.
std::string digestText(uint64_t digest);

// The number of distinct orientations of a piece, as its line gives it.
size_t orientationCount(const puzzle::PuzzlePiece& piece);

}  // namespace korvandel::format
