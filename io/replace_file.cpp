// The text is written to a temporary file beside the target and renamed over it: a rename within one
// directory replaces the old file in one step (std::filesystem::rename replaces an existing target
// on Windows too), so a reader never sees half a file. The temporary file is created with
// O_CREAT | O_EXCL, which fails on any name already taken, a planted symbolic link included; the
// next name tried then carries a random part.
#include "io/replace_file.h"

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

namespace korvandel::io {

namespace {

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

}  // namespace korvandel::io
