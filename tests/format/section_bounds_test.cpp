// The bounds of the last complete section, found by reading back from the end a chunk at a time:
// the same for every chunk size, wherever the chunks' bounds fall (inside a banner or a closing
// line, between "\r" and "\n", inside lines longer than the bytes kept of each line).
#include "format/section_bounds.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/format/section_fixtures.h"
#include "tests/test_support.h"

namespace korvandel::format {

namespace {

int lineCount(const std::string& text) {
  return static_cast<int>(test_support::linesOf(text).size());
}

// The text with each line ended by line_end.
std::string withLineEnds(const std::string& text, const std::string& line_end) {
  std::string ended;
  for (const std::string& line : test_support::linesOf(text)) ended += line + line_end;
  return ended;
}

void expectBounds(const std::string& text, WantedRuns wanted, size_t chunk,
                  const SectionBounds& expected) {
  io::TextSource source(text);
  SectionBounds bounds;
  io::FileError error;
  ASSERT_TRUE(findLastSection(source, wanted, &bounds, &error, chunk)) << error.message;
  EXPECT_EQ(bounds.kind, expected.kind);
  EXPECT_EQ(bounds.begin, expected.begin);
  EXPECT_EQ(bounds.end, expected.end);
  EXPECT_EQ(bounds.first_line, expected.first_line);
}

TEST(SectionBounds, TheSameForEveryChunkSize) {
  const std::string built_in =
      test_support::readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / "section.txt");
  const std::string frame = writtenText(searchedSection("frame.txt", false));
  for (const char* line_end : {"\n", "\r\n"}) {
    SCOPED_TRACE(line_end[0] == '\r' ? "CRLF" : "LF");
    const std::string long_title(700, 't');
    const std::string puzzle = withLineEnds(frame, line_end);
    const std::string builtin = withLineEnds(built_in, line_end);
    // A run cut off: a banner and a line, both longer than the bytes kept of a line, and the
    // start of its closing line.
    const std::string cut = "Korvandel Cube Solver - puzzle '" + long_title + "'" + line_end +
                            std::string(700, 'x') + line_end + "Search complete: 1 distinct";
    const std::string text = puzzle + builtin + cut;
    const uint64_t builtin_end = puzzle.size() + builtin.size();
    const std::string no_puzzle_run = builtin + cut;
    for (size_t chunk = 1; chunk <= text.size(); chunk += chunk < 100 ? 1 : chunk / 4) {
      SCOPED_TRACE(testing::Message() << "chunks of " << chunk);
      expectBounds(text, WantedRuns::kEither, chunk,
                   {RunKind::kBuiltIn, puzzle.size(), builtin_end, lineCount(puzzle) + 1});
      expectBounds(text, WantedRuns::kPuzzleOnly, chunk, {RunKind::kPuzzle, 0, puzzle.size(), 1});
      io::TextSource source(no_puzzle_run);
      SectionBounds bounds;
      io::FileError error;
      ASSERT_FALSE(findLastSection(source, WantedRuns::kPuzzleOnly, &bounds, &error, chunk));
      EXPECT_EQ(error.line, lineCount(builtin) + 3);
      EXPECT_EQ(error.message, "section cut short: the section starting at line " +
                                   std::to_string(lineCount(builtin) + 1) + " has no closing line");
    }
  }
}

// The closing line of a run that takes its assemblies apart counts only when whole, its count of
// those that come apart included.
TEST(SectionBounds, AClosingLineWithTheAssembliesThatComeApartCountsWhenWhole) {
  const std::string whole =
      "Korvandel Cube Solver - puzzle 'a'\nSearch complete: 1 distinct "
      "assemblies, 2 assemblies in all, 1 come apart\n";
  expectBounds(whole, WantedRuns::kPuzzleOnly, 64, {RunKind::kPuzzle, 0, whole.size(), 1});
  for (const size_t cut : {size_t{12}, size_t{5}}) {
    const std::string cut_short = whole.substr(0, whole.size() - cut);
    io::TextSource source(cut_short);
    SectionBounds bounds;
    io::FileError error;
    EXPECT_FALSE(findLastSection(source, WantedRuns::kPuzzleOnly, &bounds, &error, 64)) << cut;
  }
}

}  // namespace

}  // namespace korvandel::format
