// The bytes of an .xmpuzzle file as text: gzip-compressed data (told by its first two bytes,
// 1f 8b) are inflated, anything else is taken as it is. What comes out is bounded, so that a
// small file that inflates to gigabytes is refused instead of filling memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/file_error.h"

namespace korvandel::xmpuzzle {

// The most text a file may hold, inflated or plain.
inline constexpr size_t kMaxXmPuzzleTextBytes = size_t{64} << 20;

// True when the bytes start as gzip data do.
bool isGzip(std::string_view bytes);

// Puts the text the bytes hold into *text: the inflated data of one or more gzip members, or the
// bytes themselves. Returns false with the fault (line 0) in *error for gzip data that are
// corrupt, truncated or followed by other bytes, or for a text over max_bytes.
bool inflatedText(std::string_view bytes, std::string* text, io::FileError* error,
                  size_t max_bytes = kMaxXmPuzzleTextBytes);

}  // namespace korvandel::xmpuzzle
