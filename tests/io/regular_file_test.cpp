// A regular file read a range at a time: any range of a file larger than 4 GiB (made sparse, so
// nothing of that size is written), read back from the end in chunks, and a file that shrinks
// after it was opened.
#include "io/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/test_support.h"

namespace korvandel::io {

namespace {

namespace fs = std::filesystem;

// Append mode puts the text after the current end of the file, so after a resize it lands past the
// hole. The temporary stream closes at the end of the statement, so the bytes are written before a
// source opens the file.
void append(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

TEST(RegularFileSource, ReadsAnyRangeOfAFileLargerThan4GiB) {
  const test_support::ScratchDir dir;
  const fs::path path = dir.path() / "large.txt";
  test_support::writeFile(path, "head\n");
  // 5368709123, past 4 GiB: an offset cut to 32 bits would become 1073741827, inside the hole, and
  // read zeros instead of the tail. The 64-bit operand keeps the shift from overflowing int.
  const uint64_t hole_end = (uint64_t{5} << 30) + 3;
  std::error_code ec;
  fs::resize_file(path, hole_end, ec);
  if (ec) GTEST_SKIP() << "no sparse file of 5 GiB here: " << ec.message();
  append(path, "tail\n");
  RegularFileSource file;
  FileError error;
  ASSERT_TRUE(file.open(path.string(), "solution file", &error)) << error.message;
  ASSERT_EQ(file.size(), hole_end + 5);
  std::string bytes;
  ASSERT_TRUE(file.read(0, 5, &bytes, &error)) << error.message;
  EXPECT_EQ(bytes, "head\n");
  // The range straddles the end of the hole: its last zero byte, then the first two bytes of
  // "tail".
  ASSERT_TRUE(file.read(hole_end - 1, 3, &bytes, &error)) << error.message;
  EXPECT_EQ(bytes, std::string(1, '\0') + "ta");
  // With 5 bytes after the hole and chunks of 4, the first chunk starts at hole_end + 1 and the
  // second at hole_end - 3, taking three zeros and the "t".
  TailReader tail(file, 4);
  ASSERT_TRUE(tail.previous(&bytes, &error)) << error.message;
  EXPECT_EQ(bytes, "ail\n");
  EXPECT_EQ(tail.begin(), hole_end + 1);
  ASSERT_TRUE(tail.previous(&bytes, &error)) << error.message;
  EXPECT_EQ(bytes, std::string(3, '\0') + "t");
}

TEST(TailReader, GivesTheChunksLastFirstUpToTheStart) {
  TextSource text("abcdefg");
  TailReader tail(text, 3);
  std::string chunks, chunk;
  FileError error;
  // Seven bytes in threes start at 4, 1 and 0, so the chunk at the start of the text is the short
  // one.
  while (!tail.atStart()) {
    ASSERT_TRUE(tail.previous(&chunk, &error));
    chunks += "[" + chunk + "]";
  }
  EXPECT_EQ(chunks, "[efg][bcd][a]");
}

TEST(RegularFileSource, AFileThatShrankFailsTheReadsPastItsNewEnd) {
  const test_support::ScratchDir dir;
  const fs::path path = dir.path() / "shrinking.txt";
  test_support::writeFile(path, "0123456789");
  RegularFileSource file;
  FileError error;
  ASSERT_TRUE(file.open(path.string(), "solution file", &error)) << error.message;
  fs::resize_file(path, 4);
  std::string bytes;
  ASSERT_TRUE(file.read(0, 4, &bytes, &error)) << error.message;
  // Bytes 2 to 9 were all there at opening, but only 2 and 3 remain. The read must fail, not hand
  // over a short result.
  EXPECT_FALSE(file.read(2, 8, &bytes, &error));
  EXPECT_EQ(error.message, "cannot read: the file became shorter while it was read");
}

}  // namespace

}  // namespace korvandel::io
