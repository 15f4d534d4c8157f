// Shades are computed, not tabled, so a new palette needs one line only.
#include "pictures/palette.h"

#include <cstdio>

const Rgb kPieceColours[kGridPieceCount] = {
    {0xE6, 0x9F, 0x00},  // orange
    {0x56, 0xB4, 0xE9},  // sky blue
    {0x00, 0x9E, 0x73},  // bluish green
    {0xF0, 0xE4, 0x42},  // yellow
    {0x00, 0x72, 0xB2},  // blue
    {0xCC, 0x79, 0xA7},  // reddish purple
};

namespace {

constexpr double kAxisShade[3] = {0.82, 1.0, 0.66};
constexpr double kFadeToWhite = 0.6;

int scaled(int channel, double factor) { return static_cast<int>(channel * factor + 0.5); }

}  // namespace

Rgb shadedColour(int piece, int axis) {
  const Rgb& base = kPieceColours[piece];
  double f = kAxisShade[axis];
  return {scaled(base.r, f), scaled(base.g, f), scaled(base.b, f)};
}

Rgb fadedColour(int piece, int axis) {
  Rgb c = shadedColour(piece, axis);
  auto fade = [](int channel) { return channel + scaled(255 - channel, kFadeToWhite); };
  return {fade(c.r), fade(c.g), fade(c.b)};
}

std::string hexColour(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r & 0xff, colour.g & 0xff,
                colour.b & 0xff);
  return text;
}
