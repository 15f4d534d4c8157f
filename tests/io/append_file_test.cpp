// The opening of an output file for appending, on files of other names than the solver's.
#include "io/append_file.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "tests/test_support.h"

namespace korvandel::io {

using namespace test_support;

namespace {

namespace fs = std::filesystem;

TEST(AppendFileTest, ARefusalNamesTheFileAndWhy) {
  const ScratchDir scratch;
  // The parent directory is never created, so the opening fails even when it is allowed to create
  // the file itself.
  const fs::path missing_dir = scratch.path() / "missing" / "out.txt";
  const AppendOpening opening = openForAppending(missing_dir.string().c_str());
  EXPECT_EQ(opening.stream, nullptr);
  EXPECT_EQ(opening.error, "cannot open " + missing_dir.string() + ": No such file or directory");
#ifndef _WIN32
  const fs::path fifo = scratch.path() / "out.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(openForAppending(fifo.c_str()).error,
            "cannot open " + fifo.string() + ": not a regular file");
#endif
}

#ifdef _WIN32
// The lock is on the byte at 2^63 - 1; another handle asks for it without waiting.
bool anotherOpeningGetsTheLock(const fs::path& path) {
  // The sharing mode has to admit the writer that already holds the file open; without write
  // sharing this opening would itself be refused and the lock never tried.
  const HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  OVERLAPPED where{};
  where.Offset = 0xFFFFFFFFu;
  where.OffsetHigh = 0x7FFFFFFFu;
  const bool locked =
      LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where);
  CloseHandle(other);
  return locked;
}
#else
bool anotherOpeningGetsTheLock(const fs::path& path) {
  // A flock lock belongs to the open file description, so a second open conflicts with the first
  // even within one process. Closing it drops the lock if it was obtained, leaving nothing behind.
  const int other = open(path.c_str(), O_RDONLY);
  const bool locked = flock(other, LOCK_EX | LOCK_NB) == 0;
  close(other);
  return locked;
}
#endif

TEST(AppendFileTest, HoldsAnExclusiveLockUntilTheStreamIsClosed) {
  const ScratchDir scratch;
  const fs::path path = scratch.path() / "out.txt";
  const AppendOpening opening = openForAppending(path.string().c_str());
  ASSERT_NE(opening.stream, nullptr) << opening.error;
  EXPECT_FALSE(anotherOpeningGetsTheLock(path));
  std::fclose(opening.stream);
  // The same probe has to succeed once the stream is closed, which shows that its earlier failure
  // came from the held lock and not from a probe that can't succeed.
  EXPECT_TRUE(anotherOpeningGetsTheLock(path));
}

}  // namespace

}  // namespace korvandel::io
