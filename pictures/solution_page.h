// The HTML page of one section, one self-contained file: the pieces, each alone from two sides;
// the target; the first assemblies drawn in full (from two corners as inline SVG, layer by layer
// as tables, and step by step as SVG), the next ones up to a limit layer by layer, all of which
// stay without scripting and print one a page; and every assembly as a compact record that the
// page's script draws when it is opened, in a view to turn, step through and pull apart. Every
// static drawing in SVG is an <svg> element with an id, so it can be cut out and rasterised on
// its own.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/assembly_order.h"
#include "pictures/isometric.h"
#include "pictures/section.h"

namespace korvandel::pictures {

inline constexpr double kCubeViewScale = 40;   // pixels per cube edge in the two large views
inline constexpr double kStepViewScale = 36;   // in the assembly steps: digits of 13 pixels
inline constexpr double kPieceViewScale = 26;  // in the drawings of single pieces
// Without the script: the first assemblies drawn in full, and so many drawn layer by layer
// (those first ones included), which keeps the page small.
inline constexpr int kFullAssemblies = 2;
inline constexpr int kLayerAssemblies = 100;

// A set of copies: bit c stands for copy index c; as many as a section may have (256).
using CopySet = std::bitset<256>;
inline const CopySet kAllCopies = CopySet{}.set();

// The four upper corners an assembly step may be seen from, the main view first.
inline constexpr CornerView kUpperCorners[4] = {{1, 1, 1}, {-1, 1, 1}, {1, 1, -1}, {-1, 1, -1}};

// Id of a drawing of assembly n (1-based): part is "top", "bottom", "layer-k" or "step-k".
std::string drawingId(int assembly, const std::string& part);

// The frame that the large view of the given corner is drawn in.
IsoFrame cubeViewFrame(CornerView view, const Box& box);

// The frame that the step drawings of the given corner are drawn in: the box, with room for the
// floor's marker beyond the edge nearer the viewer.
IsoFrame stepViewFrame(CornerView view, const Box& box);

// An <svg> element drawing the cells of the given copies in the frame: every face the viewer sees
// in its copy's shaded colour with the copy's number; the highlighted copy (none when -1) with a
// heavy outline.
std::string cubeDrawing(const std::string& id, const Section& section, const CopyGrid& grid,
                        CopySet shown, const IsoFrame& frame, int highlighted);

// The upper corner (index into kUpperCorners) that every step of an assembly is seen from: the
// one that shows the newly placed copy in most of the first `used` steps of the order, then most
// of its faces over those steps; the main view on a tie.
int assemblyView(const CopyGrid& standing, const std::vector<int>& order, int used);

// The whole page; source_name is the solution file, shown in the page's introduction.
std::string buildSolutionPage(const Section& section, const std::string& source_name);

}  // namespace korvandel::pictures
