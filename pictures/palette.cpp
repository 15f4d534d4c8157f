// Shades are computed, not tabled, so a new palette needs one line only. Past the table, hues
// step by the golden angle, which keeps neighbouring copies far apart on the colour wheel.
#include "pictures/palette.h"

#include <cmath>
#include <cstdio>

namespace korvandel::pictures {

namespace {

constexpr Rgb kCopyColours[] = {
    {0xE6, 0x9F, 0x00},  // orange
    {0x56, 0xB4, 0xE9},  // sky blue
    {0x00, 0x9E, 0x73},  // bluish green
    {0xF0, 0xE4, 0x42},  // yellow
    {0x00, 0x72, 0xB2},  // blue
    {0xCC, 0x79, 0xA7},  // reddish purple
    {0xD5, 0x5E, 0x00},  // vermilion
    {0x88, 0x22, 0x55},  // wine
    {0x44, 0xAA, 0x99},  // teal
    {0x33, 0x22, 0x88},  // indigo
    {0xBB, 0xBB, 0xBB},  // grey
    {0xC0, 0x20, 0x20},  // red
    {0x90, 0xD0, 0x40},  // lime
    {0x80, 0x50, 0x20},  // brown
    {0xAA, 0xEE, 0xCC},  // mint
    {0x33, 0x77, 0x22},  // green
    {0x33, 0x33, 0x33},  // charcoal
};
constexpr int kTabled = sizeof kCopyColours / sizeof kCopyColours[0];
constexpr double kAxisShade[3] = {0.82, 1.0, 0.66};

int scaled(int channel, double factor) { return static_cast<int>(channel * factor + 0.5); }

Rgb fromHue(double hue, double lightness) {
  // HSL with full saturation, hue in turns.
  auto channel = [&](double n) {
    double k = std::fmod(n + hue * 12, 12.0);
    double a = std::fmin(lightness, 1 - lightness);
    double v = lightness - a * std::fmax(-1.0, std::fmin(std::fmin(k - 3, 9 - k), 1.0));
    return static_cast<int>(v * 255 + 0.5);
  };
  return {channel(0), channel(8), channel(4)};
}

}  // namespace

Rgb copyColour(int copy) {
  if (copy < kTabled) return kCopyColours[copy];
  const int n = copy - kTabled;
  return fromHue(std::fmod(n * 0.6180339887, 1.0), n % 2 ? 0.38 : 0.62);
}

Rgb shadedColour(Rgb base, int axis) {
  double f = kAxisShade[axis];
  return {scaled(base.r, f), scaled(base.g, f), scaled(base.b, f)};
}

std::string hexColour(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r & 0xff, colour.g & 0xff,
                colour.b & 0xff);
  return text;
}

}  // namespace korvandel::pictures
