/*
 * Finds the last complete section in a text held in memory and passes it to the strict reader for
 * its kind. One forward pass cuts the text at banner lines and keeps the latest wanted section
 * that has a closing line; both public functions use it and differ in the kinds they accept. The
 * section's first line number goes along, so the strict reader can count lines as the whole file
 * does. Earlier sections are not parsed.
 */
#include "format/solution_file.h"

#include <optional>

#include "format/line_reading.h"
#include "format/puzzle_section_reader.h"
#include "format/section_texts.h"

namespace korvandel::format {

namespace {

enum class Kind { kBuiltIn, kPuzzle, kOther };

// The built-in banner must match whole, a puzzle banner just by its start, as a title follows.
Kind kindOfBanner(std::string_view banner) {
  if (banner == kBuiltInBanner) return Kind::kBuiltIn;
  if (banner.starts_with(kPuzzleBanner)) return Kind::kPuzzle;
  return Kind::kOther;
}

// Looks at the start of the line alone; the rest is left to the strict reader.
bool isClosingLine(Kind kind, std::string_view line) {
  switch (kind) {
    case Kind::kBuiltIn: return line.starts_with(kBuiltInTotals);
    case Kind::kPuzzle:
      return line.starts_with(kComplete) || line.starts_with(kInterrupted) ||
             line.starts_with(kStopped);
    case Kind::kOther: return false;
  }
  return false;
}

struct Span {
  Kind kind = Kind::kOther;
  size_t begin = 0;  // offsets in the text
  size_t end = 0;
  int first_line = 0;
  bool complete = false;
};

// The last complete section whose kind `wanted` accepts; without one, the fault.
template <class Wanted>
std::optional<Span> lastComplete(std::string_view text, Wanted wanted, const char* of_what,
                                 io::FileError* error) {
  std::optional<Span> last;
  // Text before the first banner counts as kOther, which neither caller wants, so it is never
  // kept.
  Span current;
  int last_banner = 0;  // of a section of a wanted kind
  LineCursor lines(text, 1);
  auto close = [&](size_t end) {
    current.end = end;
    if (current.complete && wanted(current.kind)) last = current;
  };
  while (!lines.atEnd()) {
    // Offset and number are read before take() moves the cursor past the line.
    const size_t offset = lines.offset();
    const int number = lines.number();
    const std::string_view line = lines.take();
    if (line.starts_with(kBannerStart)) {
      // A banner of any kind ends the section before it, even one of an unwanted kind.
      close(offset);
      current = {kindOfBanner(line), offset, 0, number, false};
      if (wanted(current.kind)) last_banner = number;
    } else if (isClosingLine(current.kind, line)) {
      current.complete = true;
    }
  }
  // No banner follows the last section, so the end of the text closes it.
  close(text.size());
  if (last) return last;
  if (last_banner == 0) {
    *error = {0, std::string("holds no complete section of ") + of_what};
  } else {
    *error = {lines.number() - 1, "section cut short: the section starting at line " +
                                      std::to_string(last_banner) + " has no closing line"};
  }
  return std::nullopt;
}

std::string_view textOf(std::string_view text, const Span& span) {
  return text.substr(span.begin, span.end - span.begin);
}

}  // namespace

bool readLastSection(std::string_view text, RunSection* section, io::FileError* error) {
  const auto any = [](Kind kind) { return kind != Kind::kOther; };
  const std::optional<Span> span = lastComplete(text, any, "a run", error);
  if (!span) return false;
  if (span->kind == Kind::kPuzzle) {
    // Read into a local first, so a fault leaves *section as it was.
    PuzzleSection puzzle;
    if (!readPuzzleSection(textOf(text, *span), span->first_line, &puzzle, error)) return false;
    *section = std::move(puzzle);
  } else {
    BuiltInSection builtin;
    if (!readBuiltInSection(textOf(text, *span), span->first_line, &builtin, error)) return false;
    *section = std::move(builtin);
  }
  return true;
}

// Without a complete puzzle section, the reader is not called and *section stays untouched.
bool readLastPuzzleSection(std::string_view text, PuzzleSection* section, io::FileError* error) {
  const auto puzzle = [](Kind kind) { return kind == Kind::kPuzzle; };
  const std::optional<Span> span = lastComplete(text, puzzle, "a puzzle run", error);
  return span && readPuzzleSection(textOf(text, *span), span->first_line, section, error);
}

}  // namespace korvandel::format
