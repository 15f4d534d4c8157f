// libFuzzer target: any bytes as a solution file (what --merge reads). The puzzle-section reader
// must accept or refuse them without a crash, a hang or an out-of-bounds read; a section it
// accepts must be what the writer writes for the value read: its lines, without "\r" and the
// blanks closing a line, are the lines the writer writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "format/line_reading.h"
#include "format/puzzle_section_writer.h"
#include "format/solution_file.h"

using namespace korvandel;

namespace {

// Lines first..last (1-based) of the text, each without its closing blanks.
std::vector<std::string_view> trimmedLines(std::string_view text, int first, int last) {
  std::vector<std::string_view> lines;
  format::LineCursor cursor(text, 1);
  while (!cursor.atEnd() && cursor.number() <= last) {
    const bool wanted = cursor.number() >= first;
    std::string_view line = cursor.take();
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (wanted) lines.push_back(line);
  }
  return lines;
}

std::string writtenText(const format::PuzzleSection& section) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  format::writePuzzleSection(out, section);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  format::PuzzleSection section;
  io::FileError error;
  if (!format::readLastPuzzleSection(text, &section, &error)) return 0;
  const std::string written = writtenText(section);
  if (static_cast<int64_t>(section.grids.size()) > section.assemblies ||
      trimmedLines(text, section.lines.banner, section.lines.last) !=
          trimmedLines(written, 1, section.lines.last - section.lines.banner + 1)) {
    std::abort();
  }
  return 0;
}
