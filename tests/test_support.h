// Shared helpers for the tests: capturing standard output, scratch files, and the line ends of
// text-mode streams.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvandel::test_support {

// Runs fn and returns everything it wrote to standard output.
std::string capturedStdout(const std::function<void()>& fn);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

// The lines of a text, each without its line end ("\n" or "\r\n").
std::vector<std::string> linesOf(const std::string& text);

// The bytes that a text-mode stream writes for text: on Windows each "\n" becomes "\r\n".
std::string textModeBytes(const std::string& text);

// A fresh directory under the system's temporary directory, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that a death test's statement writes and the test then reads, removed at the end. Windows
// runs that statement in a new process which repeats the test from its start, so the name cannot
// be random like a ScratchDir's: it is the test's own name in the working directory.
class DeathTestFile {
 public:
  explicit DeathTestFile(const char* suffix);
  ~DeathTestFile();
  DeathTestFile(const DeathTestFile&) = delete;
  DeathTestFile& operator=(const DeathTestFile&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace korvandel::test_support
