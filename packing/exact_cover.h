// The puzzle as an exact-cover problem in the DLX text format, for any exact-cover tool:
//
//     | comment lines start with a bar
//     x0y0z0 x1y0z0 ... p1 p2 ...          the items: every target cell, then every piece copy
//     p1 x0y0z0 x1y0z0 x0y1z0              one option per placement of each copy: the copy, its
//     cells
//
// Cells that may stay empty are secondary items, covered at most once: the items line lists them
// after a bar, ` | x2y0z0 ...` (the line starts with an item, never with the bar of a comment).
// Identical copies are separate items, so a tool counts each assembly once for every way of
// permuting them: its count divided by the product of the factorials of the copy counts is the
// number of assemblies. A puzzle with ranges of copies has no such relation (an assembly's covers
// depend on the copies it uses) and is not written.
#pragma once

#include <cstdio>

#include "packing/packing_problem.h"

namespace korvandel::packing {

// Writes the problem of a puzzle without ranges of copies; the caller checks the stream for
// errors.
void writeExactCover(FILE* out, const Puzzle& puzzle, const PackingProblem& problem);

}  // namespace korvandel::packing
