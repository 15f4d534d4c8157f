#include "xmpuzzle/gzip_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/xmpuzzle/gzip_fixture.h"

namespace korvandel::xmpuzzle {

namespace {

const std::string kText = "<puzzle version=\"2\">\n  <shapes/>\n</puzzle>\n";

TEST(GzipBytes, PlainBytesPassAndGzipMembersInflateToOneText) {
  std::string text;
  io::FileError error;
  ASSERT_TRUE(inflatedText(kText, &text, &error)) << error.message;
  EXPECT_EQ(text, kText);
  ASSERT_TRUE(inflatedText(gzipped(kText), &text, &error)) << error.message;
  EXPECT_EQ(text, kText);
  ASSERT_TRUE(inflatedText(gzipped("<a>") + gzipped("</a>"), &text, &error)) << error.message;
  EXPECT_EQ(text, "<a></a>");
  // A lone 1f byte or an empty file is no gzip.
  ASSERT_TRUE(inflatedText("\x1f", &text, &error));
  EXPECT_EQ(text, "\x1f");
  ASSERT_TRUE(inflatedText("", &text, &error));
  EXPECT_EQ(text, "");
}

TEST(GzipBytes, TruncatedCorruptOrTrailedDataAreRefused) {
  // A text that does not compress to nothing, so that cuts fall inside the deflate data.
  std::string long_text;
  for (int i = 0; i < 2000; ++i) long_text += std::to_string(i * 7919 % 1000) + " ";
  const std::string whole = gzipped(long_text);
  std::string text;
  io::FileError error;
  for (const size_t cut : {size_t{2}, size_t{9}, size_t{10}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    error = {};
    EXPECT_FALSE(inflatedText(whole.substr(0, cut), &text, &error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.message, "is truncated: its gzip data end early");
  }

  std::string corrupt = whole;
  corrupt[whole.size() - 6] ^= 0x55;  // the stored CRC-32 no longer matches
  EXPECT_FALSE(inflatedText(corrupt, &text, &error));
  EXPECT_EQ(error.message, "is not valid gzip data: incorrect data check");
  corrupt = whole;
  corrupt[2] = 7;  // not the deflate method
  EXPECT_FALSE(inflatedText(corrupt, &text, &error));
  EXPECT_EQ(error.message, "is not valid gzip data: unknown compression method");

  EXPECT_FALSE(inflatedText(whole + "junk", &text, &error));
  EXPECT_EQ(error.message, "has bytes after the end of its gzip data");
}

TEST(GzipBytes, TheInflatedSizeIsBoundedWhateverTheRatio) {
  std::string text;
  io::FileError error;
  const std::string zeros(1000, '\0');
  ASSERT_TRUE(inflatedText(gzipped(zeros), &text, &error, 1000));
  EXPECT_EQ(text.size(), 1000u);
  EXPECT_FALSE(inflatedText(gzipped(zeros + "x"), &text, &error, 1000));
  EXPECT_EQ(error.message, "inflates to more than 1000 bytes (the limit)");
  EXPECT_FALSE(inflatedText(zeros + "x", &text, &error, 1000));
  EXPECT_EQ(error.message, "is larger than 1000 bytes (the limit)");

  // The default limit on a file of some 64 KiB that would inflate to 65 MiB.
  const std::string bomb = gzipped(std::string(kMaxXmPuzzleTextBytes + (1 << 20), ' '));
  EXPECT_LT(bomb.size(), size_t{1} << 17);
  EXPECT_FALSE(inflatedText(bomb, &text, &error));
  EXPECT_EQ(error.message, "inflates to more than 64 MiB (the limit)");
}

}  // namespace

}  // namespace korvandel::xmpuzzle
