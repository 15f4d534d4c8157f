// Nothing is written before the whole section has been read and checked, and the page replaces an
// older one only once it is complete.
#include "pictures/pictures_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>

#include "io/regular_file.h"
#include "io/replace_file.h"
#include "pictures/display_text.h"
#include "pictures/solution_file.h"
#include "pictures/solution_page.h"

namespace korvandel::pictures {

#ifndef KORVANDEL_VERSION
#define KORVANDEL_VERSION "unknown"
#endif

namespace {

constexpr const char* kDefaultSolutionFile = "KorvandelCubeSolutions.txt";

// The file may be of any size, as only its last complete section is read; a larger section is
// refused, which keeps memory use bounded.
constexpr size_t kMaxSectionBytes = size_t{64} << 20;

// Path of the page beside the solution file it is drawn from: the file's name with ".html" in
// place of ".txt" (or added, for another extension).
std::string pagePathBeside(const std::string& solution_path) {
  std::filesystem::path page(solution_path);
  if (page.extension() == ".html") return solution_path + ".html";  // never the input itself
  page.replace_extension(".html");
  return page.string();
}

void printUsage(FILE* stream) {
  std::fprintf(stream,
               "usage: korvandel-pictures [SOLUTION_FILE]\n"
               "Draws the solutions of the last complete run in SOLUTION_FILE (default: %s in\n"
               "the current directory) as one HTML page beside it, named as the file with .html\n"
               "in place of .txt, and prints the page's path.\n"
               "  -h, --help     print this help and exit\n"
               "      --version  print the version and exit\n",
               kDefaultSolutionFile);
}

int reportError(const std::string& file, int line, const std::string& message) {
  const std::string shown = displayText(file);
  if (line > 0)
    std::fprintf(stderr, "korvandel-pictures: %s:%d: %s\n", shown.c_str(), line, message.c_str());
  else
    std::fprintf(stderr, "korvandel-pictures: %s: %s\n", shown.c_str(), message.c_str());
  return 1;
}

// Returns 0 after the line reached standard output, 1 after reporting why it did not.
int printResultLine(const std::string& line) {
  errno = 0;
  int failed = std::fputs((line + "\n").c_str(), stdout) < 0;
  failed = std::fflush(stdout) != 0 || failed;
  if (!failed) return 0;
  std::fprintf(stderr, "korvandel-pictures: cannot write standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return 1;
}

int drawPage(const std::string& path) {
  std::string problem;
  io::FileError error;
  Section section;
  {
    io::RegularFileSource file;
    if (!file.open(path, "solution file", &error)) {
      if (path == kDefaultSolutionFile && !std::filesystem::exists(path)) {
        return reportError(path, 0,
                           "no such file here: run korvandel-cube first, or name a solution file");
      }
      return reportError(path, 0, error.message);
    }
    if (!readSolutionSource(file, kMaxSectionBytes, &section, &error))
      return reportError(path, error.line, error.message);
  }  // the file is closed: the section holds all that is needed from here on
  std::string page_path = pagePathBeside(path);
  if (!io::replaceFile(page_path, buildSolutionPage(section, path), &problem)) {
    return reportError(page_path, 0, problem);
  }
  return printResultLine(page_path);
}

}  // namespace

int runPictures(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader that went away is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::string path = kDefaultSolutionFile;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    printUsage(stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    return printResultLine("korvandel-pictures " KORVANDEL_VERSION);
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    printUsage(stderr);
    return 2;
  }
  if (argc == 2) path = argv[1];
  try {
    return drawPage(path);
  } catch (const std::bad_alloc&) {
    return reportError(path, 0, "not enough memory to draw the solutions");
  } catch (const std::exception& e) {
    return reportError(path, 0, std::string("cannot draw the solutions: ") + e.what());
  }
}

}  // namespace korvandel::pictures
