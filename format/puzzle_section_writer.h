// The one writer of a puzzle run's section. The layout it writes is described once, in
// docs/section.md. The console report of a run shows the same head, grids and totals line, so
// they are texts of their own here; the reader checks each line it reads against the line
// functions below.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "format/puzzle_section.h"

namespace korvandel::format {

// The whole section: head, "Assembly N" and the grid of each grid in turn, an empty line, and
// the closing lines. The grids and totals are the section's; its lines are not used.
void writePuzzleSection(FILE* out, const PuzzleSection& section);

// From the banner through the empty line after the pieces.
std::string headText(const PuzzleSection& section);

// The rows of one grid, without its "Assembly N" line.
std::string gridText(const puzzle::Puzzle& puzzle, const Grid& grid);

// Writes grids one after another, each as "Assembly N" (N counted from 1) and its rows, the
// bytes writePuzzleSection writes; for a section written while its grids are visited, and fast
// for millions of them: the rows of every grid are a copy of blank rows laid out once, into which
// each cell's copy number goes, and the text reaches the file in blocks of about 64 KiB.
class GridWriter {
 public:
  // The puzzle must outlive the writer.
  GridWriter(FILE* out, const puzzle::Puzzle& puzzle);
  ~GridWriter();  // flushes
  GridWriter(const GridWriter&) = delete;
  GridWriter& operator=(const GridWriter&) = delete;

  // With a disassembly, its lines follow the grid's rows.
  void write(std::string_view grid, const Disassembly* disassembly = nullptr);
  // Hands what is buffered to the file.
  void flush();
  // The grids written so far.
  size_t written() const { return written_; }

 private:
  FILE* out_;
  size_t width_;                 // gridCellWidth
  int bytes_;                    // of a cell in a grid
  std::string cell_texts_;       // each copy number's width_ characters, from 0
  std::string blank_;            // a grid's rows, every cell blank
  std::vector<size_t> cell_at_;  // where each target cell's characters are in them
  std::string buffer_;
  size_t written_ = 0;
};

// The closing lines, each with its line end, of a section that shows `shown` grids and counts
// section.unshown distinct assemblies more: the totals line, then the section's notes (why a
// stopped search stopped; which distinct assemblies are not shown). The section's grids are not
// used.
std::string closingText(const PuzzleSection& section, size_t shown);

// Single lines, without their line ends.
std::string conventionLine(bool mirror);
std::string partLine(RunPart part);
std::string cutLine(const RunCut& cut);
std::string targetLine(const puzzle::Puzzle& puzzle);
std::string pieceLine(int number, const puzzle::PuzzlePiece& piece, int first_copy,
                      size_t orientations);
std::string assemblyLine(size_t number);
// With come_apart >= 0 (a run that takes its assemblies apart): ", S come apart" after it.
std::string totalsLine(int64_t distinct, int64_t assemblies, bool complete, SearchStop stop,
                       int64_t come_apart = -1);
std::string moveLine(const AssemblyMove& move);
// The lines after a grid, each with its line end: "Level: L" and its "Move: ..." lines, or
// "Does not come apart", or "Not decided: WHY" (the limit of states it met, say).
std::string disassemblyText(const Disassembly& disassembly);
// After "Search stopped: ...": limit is the --max-memory bound in bytes, or the --max count.
std::string stopLine(SearchStop stop, uint64_t limit);
std::string unshownLine(const PuzzleSection& section, size_t shown);

// A cut's digest as its line gives it: 16 lowercase hexadecimal digits.
std::string digestText(uint64_t digest);

// The number of distinct orientations of a piece, as its line gives it.
size_t orientationCount(const puzzle::PuzzlePiece& piece);

}  // namespace korvandel::format
