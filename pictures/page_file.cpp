// POSIX file calls are used where the standard library cannot say enough: the rename that replaces
// the page in one step, and errno for the messages.
#include "pictures/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Larger files are not solution files; refusing them keeps memory use bounded.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;

int failWith(std::string* problem, const std::string& what) {
  *problem = what + ": " + std::strerror(errno);
  return 0;
}

int writeAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    written += static_cast<size_t>(n);
  }
  return 1;
}

}  // namespace

int readWholeFile(const std::string& path, std::string* text, std::string* problem) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return failWith(problem, "cannot open the file");
  text->clear();
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (static_cast<long>(text->size() + n) > kMaxFileBytes) {
      std::fclose(file);
      *problem = "the file is larger than 64 MiB, too large for a solution file";
      return 0;
    }
    text->append(buffer, n);
  }
  int failed = std::ferror(file);
  std::fclose(file);
  if (failed) return failWith(problem, "cannot read the file");
  return 1;
}

int replaceFile(const std::string& path, const std::string& text, std::string* problem) {
  std::string temporary = path + ".tmp-" + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return failWith(problem, "cannot create " + temporary);
  int written = writeAll(fd, text);
  int saved_errno = errno;
  int closed = close(fd) == 0;
  if (!written || !closed) {
    errno = written ? errno : saved_errno;
    failWith(problem, "cannot write " + temporary);
    unlink(temporary.c_str());
    return 0;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    failWith(problem, "cannot rename " + temporary + " to " + path);
    unlink(temporary.c_str());
    return 0;
  }
  return 1;
}

std::string pagePathBeside(const std::string& solution_path) {
  std::filesystem::path page = std::filesystem::path(solution_path).parent_path();
  return (page / "KorvandelCubeSolutions.html").string();
}
