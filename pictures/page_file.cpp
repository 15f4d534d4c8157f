// The page is written to a temporary file beside it and renamed over it: a rename within one
// directory replaces the old page in one step (std::filesystem::rename replaces an existing target
// on Windows too), so a reader never sees half a page.
#include "pictures/page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// Larger files are not solution files; refusing them keeps memory use bounded.
constexpr size_t kMaxFileBytes = 64UL * 1024 * 1024;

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

}  // namespace

int readWholeFile(const std::string& path, std::string* text, std::string* problem) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return failWithErrno(problem, "cannot open the file");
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
  std::string temporary = path + ".tmp-" + std::to_string(getpid());
  FILE* file = std::fopen(temporary.c_str(), "wb");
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
  std::filesystem::path page = std::filesystem::path(solution_path).parent_path();
  return (page / "KorvandelCubeSolutions.html").string();
}
