/*
 * Reads the two section texts from disk; each edit splits its text into lines, changes them and
 * joins them again.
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
  // A final line end yields no extra empty line here.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets a line end too, even if the text had none.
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

std::string withLine(const std::string& text, int line, const std::string& replacement) {
  std::vector<std::string> lines = splitLines(text);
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
  // A count above the number of lines adds empty ones.
  lines.resize(count);
  return joinLines(lines);
}

std::string withoutLines(const std::string& text, int first, int last) {
  std::vector<std::string> lines = splitLines(text);
  lines.erase(lines.begin() + (first - 1), lines.begin() + last);
  return joinLines(lines);
}

}  // namespace korvandel::pictures
