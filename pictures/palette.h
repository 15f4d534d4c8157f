// The colours of the pieces: six of the Okabe–Ito colours, which stay distinct for readers with
// any common colour-vision deficiency, and their fixed shading per face direction.
#pragma once

#include <string>

#include "pictures/cube_grid.h"

struct Rgb {
  int r, g, b;  // 0..255
};

// Indexed by piece number.
extern const Rgb kPieceColours[kGridPieceCount];

// Colour of a face whose normal lies along axis (0 x, 1 y, 2 z): full on top and bottom, darker on
// the two kinds of side face, so the drawn cube reads as solid.
Rgb shadedColour(int piece, int axis);

// The shaded colour washed out towards white, for pieces that are only context in a drawing.
Rgb fadedColour(int piece, int axis);

// "#rrggbb".
std::string hexColour(Rgb colour);
