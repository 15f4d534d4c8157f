// The opening of an output file for appending, on files of other names than the solver's.
#include "app/append_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(AppendFileTest, ARefusalNamesTheFileAndWhy) {
  const ScratchDir scratch;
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

#ifndef _WIN32
// Another opening of the file cannot take the lock while the stream is open, and can once it is
// closed.
TEST(AppendFileTest, HoldsAnExclusiveLockUntilTheStreamIsClosed) {
  const ScratchDir scratch;
  const fs::path path = scratch.path() / "out.txt";
  const AppendOpening opening = openForAppending(path.c_str());
  ASSERT_NE(opening.stream, nullptr) << opening.error;
  const int other = open(path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  std::fclose(opening.stream);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
}
#endif

}  // namespace
