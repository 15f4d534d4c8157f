/*
 * Implements the helpers for captured output, text and temporary files. Files are read and written
 * in binary, so line ends stay visible, and the two path classes delete what they name when they
 * go out of scope.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace korvandel::test_support {

std::string capturedStdout(const std::function<void()>& fn) {
  testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// A final line end adds no empty line: "a\r\nb\n" gives "a" and "b", and an empty text gives no
// lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string textModeBytes(const std::string& text) {
#ifdef _WIN32
  std::string bytes;
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
#else
  return text;
#endif
}

ScratchDir::ScratchDir() {
  static std::atomic<int> serial{0};
  // The random number separates test processes, and the serial separates directories within one
  // process.
  const std::string name =
      "korvandel-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++);
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overload reports failure without throwing, since an exception leaving a
  // destructor would end the run.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

DeathTestFile::DeathTestFile(const char* suffix) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  path_ = std::filesystem::absolute(std::string(test->test_suite_name()) + "." + test->name() +
                                    "." + suffix);
  // Clears a file left by an earlier run, so the test cannot read old output; a missing file is no
  // error.
  std::filesystem::remove(path_);
}

DeathTestFile::~DeathTestFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace korvandel::test_support
