/*
 * Converts between a byte count and its text through one shared table of units, so parseByteSize
 * reads back whatever byteSizeText writes for a nonzero count.
 */
#include "format/byte_size.h"

#include <array>
#include <charconv>

namespace korvandel::format {

namespace {

struct Unit {
  char letter;
  int shift;
};

// Largest unit first, because byteSizeText takes the first that divides evenly: 1073741824 becomes
// 1G, not 1024M.
constexpr std::array<Unit, 4> kUnits = {{{'T', 40}, {'G', 30}, {'M', 20}, {'K', 10}}};

}  // namespace

std::optional<uint64_t> parseByteSize(std::string_view text) {
  uint64_t number = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || rest == text.data() || number == 0) return std::nullopt;
  if (rest == end) return number;
  if (rest + 1 != end) return std::nullopt;
  for (const Unit& unit : kUnits) {
    if (*rest != unit.letter && *rest != unit.letter - 'A' + 'a') continue;
    // Tested before the shift, which would silently drop high bits: 16777215T fits, 16777216T is
    // refused.
    if (number > (UINT64_MAX >> unit.shift)) return std::nullopt;
    return number << unit.shift;
  }
  return std::nullopt;
}

std::string byteSizeText(uint64_t bytes) {
  for (const Unit& unit : kUnits) {
    const uint64_t size = uint64_t{1} << unit.shift;
    if (bytes != 0 && bytes % size == 0) return std::to_string(bytes / size) + unit.letter;
  }
  return std::to_string(bytes);
}

}  // namespace korvandel::format
