// The texts of a puzzle run: the section it appends to the solution file, and the console report,
// which shows the same head and grids. Layout (every line ends with "\n"):
//
//     Korvandel Cube Solver - puzzle 'TITLE'
//     <empty>
//     Distinct under: rotations                 (or: rotations and reflections)
//     Part: K of N                              (only in the section of a part of a search)
//     <empty>
//     Target: N cells in a X x Y x Z box
//     <drawing>
//     <empty>
//     Piece P 'NAME': C cubes, K copies numbered A-B, O orientations
//     <drawing>                                 (one such pair per piece)
//     <empty>
//     Assembly 1
//     <grid>                                    (one such pair per distinct assembly)
//     <empty>
//     Search complete: D distinct assemblies, A assemblies in all
//                                    (or, after a stop: Search interrupted: D distinct ...)
//
// A drawing or grid has one line per row y; the layers z side by side, separated by two blanks;
// each cell three characters wide: "  X" a cube or target cell, "  ." none, "%3d" a copy number,
// "   " a cell outside a drawn target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "packing/distinct_assemblies.h"
#include "packing/packing_problem.h"
#include "puzzle/puzzle.h"

namespace korvandel::cli {

// Which share of the search a run covers: part K of N, or the whole search (parts == 0).
struct RunPart {
  int part = 0;
  int parts = 0;
};

// The title the banner names: the file's title, or the puzzle file's stem without one.
std::string puzzleTitle(const puzzle::Puzzle& puzzle, const std::string& puzzle_file);

// The banner, convention, part, target and piece list, ending with the empty line after the
// pieces.
std::string puzzleHeadText(const std::string& title, const puzzle::Puzzle& puzzle, const packing::PackingProblem& problem,
                           bool mirror, RunPart part);

// The grid of one assembly from its form, without a header line.
std::string assemblyGridText(const packing::PackingProblem& problem, const packing::AssemblyForm& form);

// "Search complete: D distinct assemblies, A assemblies in all" (or "Search interrupted: ...")
// and its line end.
std::string searchTotalsText(int64_t distinct, int64_t assemblies, bool complete);

// The whole section: head, every distinct assembly in ascending order of its form, totals.
void writePuzzleSection(FILE* out, const std::string& title, const puzzle::Puzzle& puzzle,
                        const packing::PackingProblem& problem, bool mirror, RunPart part,
                        const packing::DistinctAssemblies& distinct, int64_t assemblies, bool complete);

}  // namespace korvandel::cli
