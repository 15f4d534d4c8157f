// Text compressed as a gzip file holds it, for the tests of the .xmpuzzle readers.
#pragma once

#include <string>
#include <string_view>

namespace korvandel::xmpuzzle {

// The text as one gzip member, compressed at zlib's default level.
std::string gzipped(std::string_view text);

}  // namespace korvandel::xmpuzzle
