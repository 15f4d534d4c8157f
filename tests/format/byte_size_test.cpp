// Sizes in bytes as --max-memory takes them and a stopped section writes them.
#include "format/byte_size.h"

#include <gtest/gtest.h>

namespace korvandel::format {

namespace {

// Checks parseByteSize on accepted and refused texts, and byteSizeText on sizes that must also
// parse back to the same number.
TEST(ByteSize, ReadsWholeNumbersOfBytesOrOfBinaryUnits) {
  struct Case {
    const char* text;
    uint64_t bytes;
  };
  // 16777215 is 2^24 - 1, so with T (2^40) it is the largest count that stays below 2^64.
  for (const Case& c :
       {Case{"1", 1}, Case{"100000", 100000}, Case{"512M", uint64_t{512} << 20},
        Case{"4g", uint64_t{4} << 30}, Case{"3K", 3072}, Case{"2T", uint64_t{2} << 40},
        Case{"16777215T", uint64_t{16777215} << 40}, Case{"18446744073709551615", UINT64_MAX}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseByteSize(c.text), c.bytes);
  }
  // 16777216T is exactly 2^64 and must be refused, not wrap to 0.
  for (const char* bad : {"", "0", "0G", "G", "-1", "+1", " 1", "1 ", "1.5G", "1GB", "1KiB", "1P",
                          "16777216T", "18446744073709551616", "1e6"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parseByteSize(bad), std::nullopt);
  }
}

TEST(ByteSize, WritesTheLargestWholeUnit) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  // 1536 << 10 is one and a half M; with no fractions allowed, K is the largest unit that divides
  // it.
  for (const Case& c : {Case{1, "1"}, Case{1000, "1000"}, Case{1024, "1K"},
                        Case{1536 << 10, "1536K"}, Case{uint64_t{1} << 30, "1G"},
                        Case{uint64_t{3} << 40, "3T"}, Case{UINT64_MAX, "18446744073709551615"}}) {
    EXPECT_EQ(byteSizeText(c.bytes), c.text);
    EXPECT_EQ(parseByteSize(c.text), c.bytes);
  }
}

}  // namespace

}  // namespace korvandel::format
