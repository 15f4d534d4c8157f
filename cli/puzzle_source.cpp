// Reading a run's puzzle from either kind of file.
#include "cli/puzzle_source.h"

#include <filesystem>

#include "io/regular_file.h"
#include "io/shown_text.h"
#include "puzzle/puzzle_file.h"
#include "xmpuzzle/imported_puzzle.h"
#include "xmpuzzle/xmpuzzle_reader.h"

namespace korvandel::cli {

namespace {

// The first bytes of the file: enough to tell its kind; "" when it cannot be read, which the
// reader of either kind then says.
std::string headOf(const std::string& path) {
  io::RegularFileSource file;
  io::FileError ignored;
  std::string head;
  if (!file.open(path, "puzzle file", &ignored)) return "";
  // The request is capped at the file's size, so a file of 5 bytes is asked for 5, not 16.
  if (!file.read(0, static_cast<size_t>(std::min<uint64_t>(file.size(), 16)), &head, &ignored))
    return "";
  return head;
}

bool readImported(const std::string& path, int problem, PuzzleSource* source,
                  io::FileError* error) {
  xmpuzzle::XmPuzzle file;
  if (!xmpuzzle::readXmPuzzleFile(path, &file, error)) return false;
  source->imported = true;
  // Set before the checks below, which both need it; loadPuzzle also reads it, to name the chosen
  // problem when there are several.
  source->problems = static_cast<int>(file.problems.size());
  if (file.problems.empty()) {
    *error = {0, "the file holds no problem"};
    return false;
  }
  // 0 and 1 both mean the first problem; with 3 problems in the file, 3 passes the check below and
  // 4 is refused.
  const int chosen = problem == 0 ? 1 : problem;
  if (chosen > source->problems) {
    *error = {0, std::string("there is no problem ") + std::to_string(chosen) +
                     " (the file holds " + std::to_string(source->problems) + ")"};
    return false;
  }
  const std::string stem = io::shownText(std::filesystem::path(path).stem().string());
  // Problems are numbered from 1 for the user but indexed from 0 here: problem 3 is index 2.
  return xmpuzzle::importProblem(file, static_cast<size_t>(chosen - 1), stem, &source->puzzle,
                                 error);
}

}  // namespace

bool readPuzzleSource(const std::string& path, int problem, PuzzleSource* source,
                      io::FileError* error) {
  if (xmpuzzle::isXmPuzzleContent(headOf(path))) return readImported(path, problem, source, error);
  // Even an explicit 1 is refused here; only 0, no choice made, goes on.
  if (problem != 0) {
    *error = {0, "--problem chooses a problem of an .xmpuzzle file; this is a puzzle file"};
    return false;
  }
  // The source's imported and problems stay as the caller set them, by default false and 0, so
  // loadPuzzle prints no line about a chosen problem.
  return puzzle::readPuzzleFile(path, &source->puzzle, error);
}

}  // namespace korvandel::cli
