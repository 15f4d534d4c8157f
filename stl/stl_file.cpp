// STL bytes, names and files.
#include "stl/stl_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "io/replace_file.h"

namespace korvandel::stl {

namespace {

void putUint32(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

void putFloat(std::string* out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  putUint32(out, bits);
}

bool safeCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
         c == '+';
}

// The names Windows gives to devices, whatever their extension.
bool reservedOnWindows(const std::string& name) {
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string stem = upper.substr(0, upper.find('.'));
  static const std::set<std::string> kReserved = {"CON", "PRN", "AUX", "NUL"};
  if (kReserved.count(stem) != 0) return true;
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string stlBytes(const std::vector<Triangle>& mesh, const std::string& header) {
  std::string out = header.substr(0, 80);
  out.resize(80, ' ');
  putUint32(&out, static_cast<uint32_t>(mesh.size()));
  for (const Triangle& t : mesh) {
    for (const float v : t.normal) putFloat(&out, v);
    for (const Point& p : t.corners)
      for (const float v : p) putFloat(&out, v);
    out.append(2, '\0');
  }
  return out;
}

std::vector<std::string> pieceFileNames(const puzzle::Puzzle& puzzle) {
  std::vector<std::string> names;
  std::set<std::string> taken;  // lowered: file systems that ignore case
  for (size_t p = 0; p < puzzle.pieces.size(); ++p) {
    const std::string& name = puzzle.pieces[p].name;
    std::string safe;
    for (const char c : name) safe += safeCharacter(c) ? c : '_';
    std::string file = safe + ".stl";
    if (safe != name || safe.front() == '.' || reservedOnWindows(safe) ||
        taken.count(lowered(file)) != 0)
      file = safe + "-" + std::to_string(p + 1) + ".stl";
    taken.insert(lowered(file));
    names.push_back(file);
  }
  return names;
}

bool writePieceFiles(const puzzle::Puzzle& puzzle, const std::string& dir, double edge, double gap,
                     std::string* problem) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    *problem = "cannot make the directory: " + error.message();
    return false;
  }
  const std::vector<std::string> names = pieceFileNames(puzzle);
  for (size_t p = 0; p < puzzle.pieces.size(); ++p) {
    const std::vector<Triangle> mesh = pieceMesh(puzzle.pieces[p].cubes, edge, gap);
    const std::string bytes = stlBytes(mesh, "korvandel-cube piece " + puzzle.pieces[p].name);
    const std::string path = (std::filesystem::path(dir) / names[p]).string();
    std::string why;
    if (io::replaceFile(path, bytes, &why) != 1) {
      *problem = names[p] + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace korvandel::stl
