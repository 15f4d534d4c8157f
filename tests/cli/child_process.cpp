/*
 * Runs a program to its end as a child process and returns its exit status and output. runProgram
 * chooses two files beside the working directory, has the platform's runChild send the child's
 * output there and wait, then reads and removes them. A program that cannot be started gives
 * status 127 on both platforms.
 */
#include "tests/cli/child_process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/test_support.h"

namespace korvandel::cli {

using namespace test_support;

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

HANDLE createInheritableFile(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

int runChild(const fs::path& exe, const std::vector<std::string>& args, const fs::path& dir,
             const fs::path& out, const fs::path& err) {
  std::wstring command_line = L"\"" + exe.wstring() + L"\"";
  for (const std::string& arg : args) command_line += L" \"" + fs::path(arg).wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the child would ignore the two handles set below.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = createInheritableFile(out);
  startup.hStdError = createInheritableFile(err);
  PROCESS_INFORMATION child{};
  DWORD status = 127;
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     dir.c_str(), &startup, &child)) {
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  // The files were opened without delete sharing, so runProgram could not remove them while these
  // handles stayed open.
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  return static_cast<int>(status);
}

#else

int runChild(const fs::path& exe, const std::vector<std::string>& args, const fs::path& dir,
             const fs::path& out, const fs::path& err) {
  std::vector<std::string> words;
  std::vector<char*> argv = execArguments(exe, args, &words);
  const pid_t child = fork();
  if (child == 0) {
    // Both files are opened before chdir, so relative paths still resolve against the parent's
    // directory.
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves without flushing stdio buffers copied from the parent, which would otherwise be
    // written twice.
    if (out_fd < 0 || err_fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    close(out_fd);
    close(err_fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  return exitStatusOf(wait_status);
}

#endif

}  // namespace

ChildResult runProgram(const fs::path& exe, const std::vector<std::string>& args, const fs::path& dir) {
  const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  // The path is made absolute because the POSIX child changes directory before execv.
  const int status = runChild(fs::absolute(exe), args, dir, out, err);
  ChildResult result{status, readFile(out), readFile(err)};
  fs::remove(out);
  fs::remove(err);
  return result;
}

#ifndef _WIN32
std::vector<char*> execArguments(const fs::path& exe, const std::vector<std::string>& args,
                                 std::vector<std::string>* words) {
  *words = {exe.string()};
  words->insert(words->end(), args.begin(), args.end());
  // Pointers are taken only once words is complete, since growing the vector could move its
  // strings.
  std::vector<char*> argv;
  for (std::string& word : *words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
int exitStatusOf(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}
#endif

}  // namespace korvandel::cli
