// Nothing is written before the whole section has been read and checked, and the page replaces an
// older one only once it is complete.
#include "pictures/pictures_program.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "pictures/page_file.h"
#include "pictures/solution_file.h"
#include "pictures/solution_page.h"

namespace {

constexpr const char* kDefaultSolutionFile = "KorvandelCubeSolutions.txt";

void printUsage(FILE* stream) {
  std::fprintf(stream,
               "usage: korvandel-pictures [SOLUTION_FILE]\n"
               "Draws the solutions of the last complete run in SOLUTION_FILE (default: %s in "
               "the current directory)\n"
               "and writes them as one HTML page, KorvandelCubeSolutions.html, beside that "
               "file.\n",
               kDefaultSolutionFile);
}

int reportError(const std::string& file, int line, const std::string& message) {
  if (line > 0)
    std::fprintf(stderr, "korvandel-pictures: %s:%d: %s\n", file.c_str(), line, message.c_str());
  else
    std::fprintf(stderr, "korvandel-pictures: %s: %s\n", file.c_str(), message.c_str());
  return 1;
}

}  // namespace

int runPictures(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    printUsage(stdout);
    return 0;
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    printUsage(stderr);
    return 2;
  }
  std::string path = argc == 2 ? argv[1] : kDefaultSolutionFile;
  std::string text, problem;
  if (!readWholeFile(path, &text, &problem)) return reportError(path, 0, problem);
  SolutionSection section;
  ParseError error;
  if (!parseSolutionText(text, &section, &error))
    return reportError(path, error.line, error.message);
  std::string page_path = pagePathBeside(path);
  if (!replaceFile(page_path, buildSolutionPage(section, path), &problem)) {
    return reportError(page_path, 0, problem);
  }
  std::printf("%s\n", page_path.c_str());
  return 0;
}
