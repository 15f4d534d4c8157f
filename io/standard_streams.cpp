#include "io/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "io/shown_text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#endif

namespace korvandel::io {

void prepareStandardStreams() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifndef _WIN32
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
#endif
}

namespace {

// Writes the path, and nothing else, into the file that KORVANDEL_SECTION_PATH_FILE names, when
// it names one. A failure here is not reported: the run's outputs and status stay as they are.
void tellSectionPath(const std::string& path) {
  const char* note_path = std::getenv("KORVANDEL_SECTION_PATH_FILE");
  if (note_path == nullptr || *note_path == '\0') return;
  FILE* note = std::fopen(note_path, "wb");
  if (note == nullptr) return;
  std::fputs(path.c_str(), note);
  std::fclose(note);
}

}  // namespace

bool closeOutput(FILE* file, const std::string& path) {
  errno = 0;
  const bool earlier_error = std::ferror(file) != 0;
  const bool close_failed = std::fclose(file) != 0;
  if (!earlier_error && !close_failed) {
    tellSectionPath(path);
    return true;
  }
  std::fprintf(stderr, "cannot write %s: %s\n", shownText(path).c_str(),
               errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

bool flushConsole() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  std::fprintf(stderr, "cannot write standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

}  // namespace korvandel::io
