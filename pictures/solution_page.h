// The HTML page of one solver section: for every solution the cube from two opposite corners, its
// three slices as in the text grid, and the assembly sequence; the piece legend on top. Every
// drawing is an inline, self-contained <svg> element with an id, so it can be cut out and
// rasterised on its own.
#pragma once

#include <string>

#include "pictures/assembly_order.h"
#include "pictures/isometric.h"
#include "pictures/solution_file.h"

inline constexpr double kCubeViewScale = 40;  // pixels per cube edge in the two large views
inline constexpr double kStepViewScale = 22;  // in the assembly steps

// Id of the drawing of solution n (1-based): part is "top", "bottom", "slices" or "step-k".
std::string drawingId(int solution, const std::string& part);

// The frame that the large view of the given corner is drawn in.
IsoFrame cubeViewFrame(CornerView view);

inline constexpr PlacedMask kAllPieces = (1U << kGridPieceCount) - 1;

// An <svg> element drawing the cells of the given pieces in the frame: every face the viewer sees
// in its piece's shaded colour with its number, those of the highlighted piece (or all, when it is
// -1) in full colour and a heavy outline, the others faded.
std::string cubeDrawing(const std::string& id, const CubeGrid& grid, PlacedMask pieces,
                        const IsoFrame& frame, int highlighted);

// The whole page; source_name is the solution file, shown in the page's introduction.
std::string buildSolutionPage(const SolutionSection& section, const std::string& source_name);
