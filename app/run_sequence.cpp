// The run sequence. Apart from the piece list, which reaches the file first, every text goes to
// the console before its copy goes to the file.
#include "app/run_sequence.h"

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/append_file.h"
#include "pieces/catalogue.h"
#include "pieces/orientation_table.h"
#include "pieces/run_state.h"
#include "search/piece_order.h"
#include "search/search_driver.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kBanner =
    "Korvandel Cube Solver - every assembly of the 3x3x3 cube from its six pieces\n\n";

void writeClosingLines() {
  const SearchCounters& c = searchCounters;
  std::printf("\nAll permutations exhausted with %d solutions found\n", c.solutions);
  std::fprintf(solutionFile,
               "\nAll permutations exhausted, %d unique solutions found, %d duplicate rotations "
               "discarded\n",
               c.solutions, c.duplicates);
  std::fprintf(solutionFile,
               "Total permutations = %" PRId64 ", tiles attempted = %" PRId64
               ", tiles succeeded = %" PRId64 "\n",
               c.permutations, c.tiles_attempted, c.tiles_succeeded);
}

// Returns true when `failed` is false; otherwise says on standard error what could not be written
// and why. Each sink still holds unflushed text at this point, so errno comes from the final
// write attempt itself.
bool reportUnwritten(const char* what, bool failed) {
  if (!failed) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", what,
               errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

bool closeSolutionFile() {
  errno = 0;
  const bool earlier_error = std::ferror(solutionFile) != 0;
  const bool close_failed = std::fclose(solutionFile) != 0;
  solutionFile = nullptr;
  return reportUnwritten(kSolutionFileName, earlier_error || close_failed);
}

bool flushStandardOutput() {
  errno = 0;
  const bool flush_failed = std::fflush(stdout) != 0;
  return reportUnwritten("standard output", flush_failed || std::ferror(stdout) != 0);
}

// A closed standard output or error would leave its descriptor free, and the solution file would
// take it: the console text would then be appended to the file. Each closed one is taken by
// /dev/null opened for reading only, so writes to it still fail and are reported as such.
void keepStandardDescriptorsTaken() {
#ifndef _WIN32
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
#endif
}

}  // namespace

int runSolver() {
#ifdef SIGPIPE
  // A console that goes away must not cost the solution file its section.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  // A write beyond the file-size limit then fails and is reported like any failed write.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  keepStandardDescriptorsTaken();
  const AppendOpening opening = openForAppending(kSolutionFileName);
  solutionFile = opening.stream;
  if (solutionFile == nullptr) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  std::fputs(kBanner, stdout);
  std::fputs(kBanner, solutionFile);
  printPieceList(solutionFile);
  printPieceList(nullptr);
  resetTables();
  runOrientationPhase();
  validateOrientationTable();
  const int search_completed = runSearch();
  writeClosingLines();
  const bool file_written = closeSolutionFile();
  const bool console_written = flushStandardOutput();
  return search_completed == 1 && file_written && console_written ? 0 : 1;
}
