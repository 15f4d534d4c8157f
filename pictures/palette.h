// The colours of the copies: first six of the Okabe–Ito colours, which stay distinct for readers
// with any common colour-vision deficiency (the built-in run's six pieces get exactly these), then
// eleven more chosen so that no two of the seventeen come close in any of their shades, then hues
// a golden angle apart; and their fixed shading per face direction.
#pragma once

#include <string>

namespace korvandel::pictures {

struct Rgb {
  int r, g, b;  // 0..255
};

// Colour of the copy with the given index (0-based), any index.
Rgb copyColour(int copy);

// Colour of a face whose normal lies along axis (0 x, 1 y, 2 z): full on top and bottom, darker on
// the two kinds of side face, so the drawn cube reads as solid.
Rgb shadedColour(Rgb base, int axis);

// "#rrggbb".
std::string hexColour(Rgb colour);

}  // namespace korvandel::pictures
