/*
 * Supplies solution texts to the pictures tests, either read from disk or generated, and derives
 * edited variants of them. The file readers resolve paths from KORVANDEL_GOLDEN_DIR, stepping up
 * to its sibling pictures directory for the puzzle sections. The edit helpers split a text into
 * lines, change the list and join it again. They take and return whole strings, so edits can be
 * chained, but line numbers then refer to the result of the previous edit.
 */
#include "tests/pictures/golden_section.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/test_support.h"

namespace korvandel::pictures {

using namespace test_support;

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Ends every line with "\n", so an edited text gains a final line end even if the source had none.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::string goldenSection() {
  return readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / "section.txt");
}

std::string cornerPuzzleSection() {
  return readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / ".." / "pictures" /
                  "corner-puzzle.txt");
}

std::string lockPuzzleSection() {
  return readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / ".." / "pictures" /
                  "lock-section.txt");
}

std::string cagePuzzleSection() {
  return readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / ".." / "pictures" /
                  "cage-section.txt");
}

std::string voidPuzzleSection() {
  return readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / ".." / "pictures" /
                  "void-section.txt");
}

std::string manyCopiesSection(int layers) {
  constexpr int kX = 8, kY = 8;
  const int cells = kX * kY * layers;
  const std::string count = std::to_string(cells);
  // A leading space keeps neighbouring numbers apart: 64 cells need 3 characters, 128 need 4. This
  // holds up to 15 layers (960 cells).
  const size_t width = cells > 99 ? 4 : 3;
  // Layers stand side by side, so one text row runs through the same y of each z.
  auto rows = [layers](const auto& cell) {
    std::string text;
    for (int y = 0; y < kY; ++y) {
      for (int z = 0; z < layers; ++z) {
        if (z > 0) text += "  ";
        for (int x = 0; x < kX; ++x) text += cell(x, y, z);
      }
      text += "\n";
    }
    return text;
  };
  std::string text =
      "Korvandel Cube Solver - puzzle 'Many units'\n\nDistinct under: rotations\n\n"
      "Target: " + count + " cells in a 8 x 8 x " + std::to_string(layers) + " box\n" +
      rows([](int, int, int) { return std::string("  X"); }) + "\nPiece 1 'unit': 1 cube, " +
      count + " copies numbered 1-" + count + ", 1 orientation\n  X\n\n";
  for (int assembly = 1; assembly <= 2; ++assembly) {
    text += "Assembly " + std::to_string(assembly) + "\n";
    text += rows([=](int x, int y, int z) {
      int copy = (z * kY + y) * kX + x + 1;  // scan order
      // Swaps the last two copies: with 64 cells, 63 becomes 127 - 63 = 64, and 64 becomes 63.
      if (assembly == 2 && copy >= cells - 1) copy = 2 * cells - 1 - copy;
      const std::string number = std::to_string(copy);
      return std::string(width - number.size(), ' ') + number;
    });
  }
  return text + "\nSearch complete: 2 distinct assemblies, 2 assemblies in all\n";
}

std::string withLine(const std::string& text, int line, const std::string& replacement) {
  std::vector<std::string> lines = splitLines(text);
  // at() throws if the line doesn't exist, so a stale line number fails the test loudly.
  lines.at(line - 1) = replacement;
  return joinLines(lines);
}

std::string withChar(const std::string& text, int line, int column, char replacement) {
  std::vector<std::string> lines = splitLines(text);
  lines.at(line - 1).at(column - 1) = replacement;
  return joinLines(lines);
}

std::string firstLines(const std::string& text, int count) {
  std::vector<std::string> lines = splitLines(text);
  // A count beyond the text's length pads it with empty lines.
  lines.resize(count);
  return joinLines(lines);
}

std::string withoutLines(const std::string& text, int first, int last) {
  std::vector<std::string> lines = splitLines(text);
  // The end iterator is exclusive: 2 to 3 erases indices 1 and 2. Bounds are unchecked, so last
  // must not exceed the line count.
  lines.erase(lines.begin() + (first - 1), lines.begin() + last);
  return joinLines(lines);
}

}  // namespace korvandel::pictures
