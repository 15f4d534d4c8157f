// Input made safe to show (io/shown_text.h) and the test of two paths naming one file
// (io/same_file.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/same_file.h"
#include "io/shown_text.h"
#include "tests/test_support.h"

namespace korvandel::io {

namespace {

namespace fs = std::filesystem;

TEST(ShownText, EscapesEveryByteThatIsNotPrintableText) {
  // The flags are independent of the escaping: a malformed byte such as \xe9 is escaped though
  // control is false, and a C1 control is escaped though its UTF-8 is well formed.
  struct Case {
    std::string bytes;
    const char* shown;
    bool utf8;
    bool control;
  };
  // The string holding a zero byte is given its length, 4, because a plain literal would end at
  // that byte. Malformed sequences are expected escaped byte by byte, none dropped or merged.
  const Case cases[] = {
      {"plain ~ text", "plain ~ text", true, false},
      {"C:\\runs\\x41.txt", "C:\\runs\\x41.txt", true, false},  // a backslash stands as it is
      {"a\tb\nc\rd", "a\\tb\\nc\\rd", true, true},
      {"t\x1b]0;owned\x07", "t\\x1b]0;owned\\x07", true, true},
      {std::string("a\0b\x7f", 4), "a\\x00b\\x7f", true, true},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\x8a \xc2\xa0",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\x8a \xc2\xa0", true, false},
      {"\xc2\x9b[2J", "\\xc2\\x9b[2J", true, true},  // the C1 control CSI
      {"caf\xe9", "caf\\xe9", false, false},
      {"\xc0\xaf", "\\xc0\\xaf", false, false},                    // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80", false, false},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false, false},  // beyond U+10FFFF
      {"\xe2\x82", "\\xe2\\x82", false, false},                    // cut short
      {"\xff\xfe", "\\xff\\xfe", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownText(c.bytes), c.shown);
    // This holds because a backslash is left alone: escaping it would make \x07 grow on a second
    // pass. The price is that shown text cannot be turned back, as a typed \x07 and the byte 07
    // look alike.
    EXPECT_EQ(shownText(c.shown), c.shown) << "shown twice, the same";
    EXPECT_EQ(isWellFormedUtf8(c.bytes), c.utf8);
    EXPECT_EQ(holdsControlCharacter(c.bytes), c.control);
  }
}

TEST(SameFile, OneFileThroughAnyNameOrLink) {
  const test_support::ScratchDir scratch;
  const fs::path file = scratch.path() / "p.txt";
  test_support::writeFile(file, "box 1 1 1\n");
  // Equal contents on purpose, so a comparison of what the files hold would wrongly call them one.
  test_support::writeFile(scratch.path() / "q.txt", "box 1 1 1\n");
  // The directory has to exist, since a POSIX lookup of sub/../p.txt fails when sub is missing.
  fs::create_directories(scratch.path() / "sub");
  // A hard link is a second name of equal standing, so resolving paths cannot reveal it; only the
  // identity of the file can.
  fs::create_hard_link(file, scratch.path() / "hard.txt");
  const std::string p = file.string();
  EXPECT_TRUE(isSameFile(p, p));
  EXPECT_TRUE(isSameFile((scratch.path() / "sub" / ".." / "p.txt").string(), p));
  EXPECT_TRUE(isSameFile((scratch.path() / "hard.txt").string(), p));
  EXPECT_FALSE(isSameFile((scratch.path() / "q.txt").string(), p)) << "the same text, two files";
  EXPECT_FALSE(isSameFile((scratch.path() / "new.txt").string(), p));
  // With no file on either side there is no identity to compare, so the answer rests on the paths
  // once ".." is folded away.
  EXPECT_TRUE(isSameFile((scratch.path() / "sub" / ".." / "new.txt").string(),
                         (scratch.path() / "new.txt").string()))
      << "neither there yet: the same path";
#ifndef _WIN32
  // Left out on Windows, where creating a symbolic link can need a privilege that ordinary
  // accounts lack.
  fs::create_symlink(file, scratch.path() / "link.txt");
  EXPECT_TRUE(isSameFile((scratch.path() / "link.txt").string(), p));
#endif
}

}  // namespace

}  // namespace korvandel::io
