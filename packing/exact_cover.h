// The puzzle as an exact-cover problem in the DLX text format, for any exact-cover tool:
//
//     | comment lines start with a bar
//     x0y0z0 x1y0z0 ... p1 p2 ...          the items: every target cell, then every piece copy
//     p1 x0y0z0 x1y0z0 x0y1z0              one option per placement of each copy: the copy, its cells
//
// Identical copies are separate items, so a tool counts each assembly once for every way of
// permuting them: its count divided by the product of the factorials of the copy counts is the
// number of assemblies.
#pragma once

#include <cstdio>

#include "packing/packing_problem.h"

namespace korvandel::packing {

// Writes the problem; the caller checks the stream for errors.
void writeExactCover(FILE* out, const Puzzle& puzzle, const PackingProblem& problem);

}  // namespace korvandel::packing
