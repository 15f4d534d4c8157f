// The page is written to a temporary file beside it and renamed over it: a rename within one
// directory replaces the old page in one step (std::filesystem::rename replaces an existing target
// on Windows too), so a reader never sees half a page. The temporary file is created with
// O_CREAT | O_EXCL, which fails on any name already taken, a planted symbolic link included; the
// next name tried then carries a random part.
#include "pictures/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace korvandel::pictures {

namespace {

// Larger files are not solution files; refusing them keeps memory use bounded.
constexpr size_t kMaxFileBytes = 64UL * 1024 * 1024;
constexpr int kTemporaryNameTries = 16;

int failWithErrno(std::string* problem, const std::string& what) {
  *problem = what + ": " + std::strerror(errno);
  return 0;
}

// Writes the whole text and closes the file. Returns 1 when all of it reached the file, 0
// otherwise.
int writeAndClose(FILE* file, const std::string& text) {
  int written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  written = std::fflush(file) == 0 && written;
  return std::fclose(file) == 0 && written;
}

// Opens the file for reading when it is a regular file. Returns the stream, or null with the
// reason in *problem. On POSIX the open itself does not wait (O_NONBLOCK), so a FIFO is refused
// rather than waited on; the check is made on the descriptor opened, not on the name.
FILE* openRegularFile(const std::string& path, std::string* problem) {
  const std::string not_regular = "cannot read the file: not a regular file";
#ifdef _WIN32
  struct _stat64 status;
  if (_stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG) {
    *problem = not_regular;
    return nullptr;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) failWithErrno(problem, "cannot open the file");
  return file;
#else
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failWithErrno(problem, "cannot open the file");
    return nullptr;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *problem = not_regular;
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    failWithErrno(problem, "cannot open the file");
    close(fd);
  }
  return file;
#endif
}

// Creates the file, which must not exist yet in any form, for writing. Returns null (errno set)
// when it cannot.
FILE* createNewFile(const std::string& path) {
#ifdef _WIN32
  int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  return fd < 0 ? nullptr : _fdopen(fd, "wb");
#else
  int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
  FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (fd >= 0 && file == nullptr) close(fd);
  return file;
#endif
}

// Creates a temporary file beside path: "PATH.tmp-PID" first, then names with a random part.
FILE* createTemporaryBeside(const std::string& path, std::string* temporary) {
#ifdef _WIN32
  const std::string stem = path + ".tmp-" + std::to_string(_getpid());
#else
  const std::string stem = path + ".tmp-" + std::to_string(getpid());
#endif
  std::random_device random;
  *temporary = stem;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    if (attempt > 0) *temporary = stem + "-" + std::to_string(random());
    FILE* file = createNewFile(*temporary);
    if (file != nullptr || errno != EEXIST) return file;
  }
  return nullptr;
}

}  // namespace

int readWholeFile(const std::string& path, std::string* text, std::string* problem) {
  FILE* file = openRegularFile(path, problem);
  if (file == nullptr) return 0;
  text->clear();
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text->size() + n > kMaxFileBytes) {
      std::fclose(file);
      *problem = "the file is larger than 64 MiB, too large for a solution file";
      return 0;
    }
    text->append(buffer, n);
  }
  int failed = std::ferror(file);
  std::fclose(file);
  if (failed) return failWithErrno(problem, "cannot read the file");
  return 1;
}

int replaceFile(const std::string& path, const std::string& text, std::string* problem) {
  std::string temporary;
  FILE* file = createTemporaryBeside(path, &temporary);
  if (file == nullptr) return failWithErrno(problem, "cannot create " + temporary);
  if (!writeAndClose(file, text)) {
    failWithErrno(problem, "cannot write " + temporary);
    std::remove(temporary.c_str());
    return 0;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    *problem = "cannot rename " + temporary + " to " + path + ": " + error.message();
    std::remove(temporary.c_str());
    return 0;
  }
  return 1;
}

std::string pagePathBeside(const std::string& solution_path) {
  std::filesystem::path page(solution_path);
  if (page.extension() == ".html") return solution_path + ".html";  // never the input itself
  page.replace_extension(".html");
  return page.string();
}

}  // namespace korvandel::pictures
