// Runs the installed-form solver as a separate process in a fresh directory and compares its whole
// console text and file section, byte for byte, with the golden copies. The golden copies hold
// the Linux line ends; on Windows every line feed of both outputs is preceded by a carriage return.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const char kSolutionFile[] = "KorvandelCubeSolutions.txt";

std::string golden(const char* name) {
  return textModeBytes(readFile(fs::path(KORVANDEL_GOLDEN_DIR) / name));
}

// Where the solver's standard output goes. Only a file exists on every platform.
enum class ConsoleSink {
  kFile,
#ifndef _WIN32
  kDevFull,     // every write fails for lack of space
  kClosedPipe,  // every write fails because nobody reads
  kClosed,      // no standard output at all
#endif
};

struct RunResult {
  int status;
  std::string console;  // empty unless the console went to a file
  std::string errors;
};

#ifdef _WIN32

// A file for the child's standard output or error, opened so that the child inherits it.
HANDLE createInheritableFile(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the solver in dir with its standard output and error in the given files (the console
// sink here is always a file) and returns its exit status.
int runChild(const fs::path& dir, ConsoleSink, const fs::path& console, const fs::path& errors) {
  const fs::path exe = fs::absolute(KORVANDEL_CUBE_EXE);
  std::wstring command_line = L"\"" + exe.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = createInheritableFile(console);
  startup.hStdError = createInheritableFile(errors);
  PROCESS_INFORMATION child{};
  DWORD status = 127;
  if (CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     dir.c_str(), &startup, &child)) {
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  return static_cast<int>(status);
}

#else

// Opens in the child what its standard output should be: a file, /dev/full, or the write end of
// a pipe whose read end is already closed.
int openConsole(ConsoleSink sink, const fs::path& console) {
  switch (sink) {
    case ConsoleSink::kFile: return open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    case ConsoleSink::kDevFull: return open("/dev/full", O_WRONLY);
    case ConsoleSink::kClosedPipe: {
      int ends[2];
      if (pipe(ends) != 0) return -1;
      close(ends[0]);
      return ends[1];
    }
    case ConsoleSink::kClosed: return dup(STDOUT_FILENO);  // stands in until it is closed
  }
  return -1;
}

// Runs the solver in dir with its standard output in the given sink and its standard error in
// the errors file, and returns its exit status (128 + the signal when a signal ended it).
int runChild(const fs::path& dir, ConsoleSink sink, const fs::path& console,
             const fs::path& errors) {
  const pid_t child = fork();
  if (child == 0) {
    const int out = openConsole(sink, console);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    if (sink == ConsoleSink::kClosed) close(STDOUT_FILENO);
    execl(KORVANDEL_CUBE_EXE, KORVANDEL_CUBE_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

#endif

RunResult runSolver(const fs::path& dir, ConsoleSink sink = ConsoleSink::kFile) {
  const fs::path console = dir.parent_path() / (dir.filename().string() + ".console");
  const fs::path errors = dir.parent_path() / (dir.filename().string() + ".errors");
  const int status = runChild(dir, sink, console, errors);
  RunResult result{status, fs::exists(console) ? readFile(console) : "", readFile(errors)};
  fs::remove(console);
  fs::remove(errors);
  return result;
}

long lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class EndToEndTest : public testing::Test {
 protected:
  ScratchDir scratch_;
  fs::path dir_ = scratch_.path() / "run";
  void SetUp() override { fs::create_directory(dir_); }
  std::string solutionFileText() const { return readFile(dir_ / kSolutionFile); }
};

TEST_F(EndToEndTest, RunInAFreshDirectoryWritesTheGoldenTexts) {
  const RunResult run = runSolver(dir_);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, golden("console.txt"));
  EXPECT_EQ(solutionFileText(), golden("section.txt"));
}

// The figures of a complete run, checked on their own so that a regenerated golden copy cannot
// hide a change in them.
TEST_F(EndToEndTest, CompleteRunReportsItsTotals) {
  const RunResult run = runSolver(dir_);
  const std::string section = solutionFileText();
  EXPECT_EQ(lineCount(run.console), 83);
  EXPECT_EQ(lineCount(section), 28);
  EXPECT_TRUE(run.console.ends_with(
      textModeBytes("\n\nAll permutations exhausted with 2 solutions found\n")));
  EXPECT_TRUE(section.ends_with(textModeBytes(
      "\n\nAll permutations exhausted, 2 unique solutions found, 46 duplicate rotations discarded\n"
      "Total permutations = 83334, tiles attempted = 1335360, tiles succeeded = 49028\n")));
  EXPECT_TRUE(section.starts_with("Korvandel Cube Solver"));
  EXPECT_NE(run.console.find(
                textModeBytes("Permutation: 00 02 01 04 05 03 \nOrientation: 02 08 21 15 06 07 \n"
                              "permutations = 233, tiles attempted = 4109, tiles succeeded = 150")),
            std::string::npos);
  EXPECT_NE(run.console.find(
                textModeBytes("Permutation: 00 02 03 01 05 04 \nOrientation: 02 08 08 10 03 18 \n"
                              "permutations = 246, tiles attempted = 4303, tiles succeeded = 161")),
            std::string::npos);
}

TEST_F(EndToEndTest, EachRunAppendsOneSectionAndKeepsWhatWasThere) {
  const std::string earlier = "text of an earlier run\n";
  writeFile(dir_ / kSolutionFile, earlier);
  EXPECT_EQ(runSolver(dir_).status, 0);
  EXPECT_EQ(runSolver(dir_).status, 0);
  EXPECT_EQ(solutionFileText(), earlier + golden("section.txt") + golden("section.txt"));
}

struct FailureCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  ConsoleSink sink;
  bool console_is_golden;  // otherwise empty
  bool file_is_golden;     // otherwise not looked at
  const char* errors;
};

// Windows reports opening a directory as denied access.
#ifdef _WIN32
const char kCannotOpenDirectory[] = "cannot open KorvandelCubeSolutions.txt: Permission denied\n";
#else
const char kCannotOpenDirectory[] = "cannot open KorvandelCubeSolutions.txt: Is a directory\n";
#endif

const FailureCase kFailureCases[] = {
    {"solution file cannot be opened",
     [](const fs::path& dir) { fs::create_directory(dir / kSolutionFile); }, ConsoleSink::kFile,
     false, false, kCannotOpenDirectory},
#ifndef _WIN32  // no /dev/full, no symbolic links without privileges, no SIGPIPE
    {"solution file cannot be written",
     [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / kSolutionFile); },
     ConsoleSink::kFile, true, false,
     "cannot write KorvandelCubeSolutions.txt: No space left on device\n"},
    {"standard output cannot be written", [](const fs::path&) {}, ConsoleSink::kDevFull, false,
     true, "cannot write standard output: No space left on device\n"},
    {"standard output is a pipe nobody reads", [](const fs::path&) {}, ConsoleSink::kClosedPipe,
     false, true, "cannot write standard output: Broken pipe\n"},
    {"standard output is closed", [](const fs::path&) {}, ConsoleSink::kClosed, false, true,
     "cannot write standard output: Bad file descriptor\n"},
#endif
};

TEST_F(EndToEndTest, OutputThatCannotBeWrittenFailsTheRunWithAClearMessage) {
  for (const FailureCase& c : kFailureCases) {
    const ScratchDir scratch;
    const fs::path dir = scratch.path() / "run";
    fs::create_directory(dir);
    c.prepare(dir);
    const RunResult run = runSolver(dir, c.sink);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.errors, textModeBytes(c.errors)) << c.name;
    EXPECT_EQ(run.console, c.console_is_golden ? golden("console.txt") : "") << c.name;
    if (c.file_is_golden) {
      EXPECT_EQ(readFile(dir / kSolutionFile), golden("section.txt")) << c.name;
    }
  }
}

}  // namespace
