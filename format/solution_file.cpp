#include "format/solution_file.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <string>

#include "format/puzzle_section_reader.h"
#include "format/section_bounds.h"
#include "io/regular_file.h"

namespace korvandel::format {

namespace {

// The section's bytes, within the limit, and its lines all numbered within an int.
bool readSectionText(io::ByteSource& source, const SectionBounds& bounds, size_t max_bytes,
                     std::string* text, io::FileError* error) {
  if (bounds.end - bounds.begin > max_bytes) {
    *error = {bounds.first_line, "the section starting here is larger than " +
                                     io::sizeText(max_bytes) + " (the limit)"};
    return false;
  }
  if (!source.read(bounds.begin, static_cast<size_t>(bounds.end - bounds.begin), text, error)) {
    return false;
  }
  const auto feeds = static_cast<uint64_t>(std::count(text->begin(), text->end(), '\n'));
  if (feeds + 1 > static_cast<uint64_t>(INT_MAX - bounds.first_line)) {
    *error = {0, "has more than " + std::to_string(INT_MAX) + " lines (the limit)"};
    return false;
  }
  return true;
}

bool findAndRead(io::ByteSource& source, WantedRuns wanted, size_t max_bytes, SectionBounds* bounds,
                 std::string* text, io::FileError* error) {
  return findLastSection(source, wanted, bounds, error) &&
         readSectionText(source, *bounds, max_bytes, text, error);
}

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

}  // namespace

bool readLastSection(io::ByteSource& source, size_t max_section_bytes, RunSection* section,
                     io::FileError* error) {
  SectionBounds bounds;
  std::string text;
  if (!findAndRead(source, WantedRuns::kEither, max_section_bytes, &bounds, &text, error)) {
    return false;
  }
  if (bounds.kind == RunKind::kPuzzle) {
    PuzzleSection puzzle;
    if (!readPuzzleSection(text, bounds.first_line, &puzzle, error)) return false;
    *section = std::move(puzzle);
  } else {
    BuiltInSection builtin;
    if (!readBuiltInSection(text, bounds.first_line, &builtin, error)) return false;
    *section = std::move(builtin);
  }
  return true;
}

bool readLastPuzzleSection(io::ByteSource& source, size_t max_section_bytes, PuzzleSection* section,
                           io::FileError* error) {
  SectionBounds bounds;
  std::string text;
  return findAndRead(source, WantedRuns::kPuzzleOnly, max_section_bytes, &bounds, &text, error) &&
         readPuzzleSection(text, bounds.first_line, section, error);
}

bool readLastSection(std::string_view text, RunSection* section, io::FileError* error) {
  io::TextSource source(text);
  return readLastSection(source, kNoLimit, section, error);
}

bool readLastPuzzleSection(std::string_view text, PuzzleSection* section, io::FileError* error) {
  io::TextSource source(text);
  return readLastPuzzleSection(source, kNoLimit, section, error);
}

}  // namespace korvandel::format
