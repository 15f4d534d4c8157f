// A PNG file read back as RGBA pixels, for the tests that check drawings rendered by rsvg-convert
// or screenshots taken by the browser.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace korvandel::pictures {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // four bytes per pixel, row by row
};

// The file's pixels; an empty image when it cannot be read.
inline Image readPng(const std::string& path) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGBA;
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) return Image{};
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return image;
}

}  // namespace korvandel::pictures
