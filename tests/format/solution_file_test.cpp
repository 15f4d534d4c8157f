// Finding the last complete section of a solution file: the one read among sections of both
// kinds, cut-off and stopped ones, what is said when there is none, and the section's limit.
#include "format/solution_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/format/section_fixtures.h"
#include "tests/test_support.h"

namespace korvandel::format {

namespace {

using test_support::linesOf;

int lineCount(const std::string& text) { return static_cast<int>(linesOf(text).size()); }

// The text with "\r\n" line ends (those of a text written on Windows kept as they are).
std::string withCrlf(const std::string& text) {
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    if (c != '\r') crlf += c;
  }
  return crlf;
}

TEST(SolutionFile, ReadsTheLastCompleteSection) {
  PuzzleSection stopped_run = searchedSection("corner.txt", false, {}, false);
  stopped_run.title = "Stopped";
  const std::string stopped = writtenText(stopped_run);
  const std::string frame = writtenText(searchedSection("frame.txt", false));
  const std::string cut = frame.substr(0, 120);
  const std::string builtin =
      test_support::readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / "section.txt");
  const struct {
    const char* name;
    std::string text;
    int puzzle_banner;  // of the last complete puzzle run's section
    int any_banner;     // of the last complete section of either kind
  } cases[] = {
      {"one section", frame, 1, 1},
      {"an interrupted run is complete", frame + stopped, lineCount(frame) + 1,
       lineCount(frame) + 1},
      {"a cut-off section after it", stopped + frame + cut, lineCount(stopped) + 1,
       lineCount(stopped) + 1},
      {"the built-in run's after it", frame + builtin + cut, 1, lineCount(frame) + 1},
      {"with CRLF line ends", withCrlf(builtin + frame), 29, 29},
      {"no line end after the totals", builtin + frame.substr(0, frame.size() - 1), 29, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    io::FileError error;
    PuzzleSection puzzle;
    ASSERT_TRUE(readLastPuzzleSection(c.text, &puzzle, &error))
        << error.line << ": " << error.message;
    EXPECT_EQ(puzzle.lines.banner, c.puzzle_banner);
    RunSection any;
    ASSERT_TRUE(readLastSection(c.text, &any, &error)) << error.line << ": " << error.message;
    const int banner = std::holds_alternative<PuzzleSection>(any)
                           ? std::get<PuzzleSection>(any).lines.banner
                           : std::get<BuiltInSection>(any).banner_line;
    EXPECT_EQ(banner, c.any_banner);
  }
}

TEST(SolutionFile, SaysWhenNoSectionIsComplete) {
  const std::string frame = writtenText(searchedSection("frame.txt", false));
  const std::string builtin =
      test_support::readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / "section.txt");
  const std::string cut = frame.substr(0, 120);
  const struct {
    const char* name;
    std::string text;
    io::FileError puzzle;  // what readLastPuzzleSection says
    io::FileError any;     // what readLastSection says
  } cases[] = {
      {"an empty file",
       "",
       {0, "holds no complete section of a puzzle run"},
       {0, "holds no complete section of a run"}},
      {"no banner",
       "hello\nSearch complete: 0 distinct assemblies, 0 assemblies in all\n",
       {0, "holds no complete section of a puzzle run"},
       {0, "holds no complete section of a run"}},
      {"a run cut short",
       cut,
       {lineCount(cut), "section cut short: the section starting at line 1 has no closing line"},
       {lineCount(cut), "section cut short: the section starting at line 1 has no closing line"}},
      {"the built-in run's alone", builtin, {0, "holds no complete section of a puzzle run"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    io::FileError error;
    PuzzleSection puzzle;
    ASSERT_FALSE(readLastPuzzleSection(c.text, &puzzle, &error));
    EXPECT_EQ(error.line, c.puzzle.line);
    EXPECT_EQ(error.message, c.puzzle.message);
    RunSection any;
    if (c.any.message.empty()) {
      EXPECT_TRUE(readLastSection(c.text, &any, &error)) << error.message;
      continue;
    }
    ASSERT_FALSE(readLastSection(c.text, &any, &error));
    EXPECT_EQ(error.line, c.any.line);
    EXPECT_EQ(error.message, c.any.message);
  }
}

std::string goldenBuiltIn() {
  return test_support::readFile(std::filesystem::path(KORVANDEL_GOLDEN_DIR) / "section.txt");
}

// The text without its last line's line end, then the line given (a cut one has none).
std::string withLastLine(const std::string& text, const std::string& line) {
  const size_t end = text.rfind('\n', text.size() - 2);
  return text.substr(0, end + 1) + line;
}

// A section cut inside its closing line is cut short like one cut anywhere else: refused alone,
// passed over for the complete one before it. Only the full closing line makes it complete.
TEST(SolutionFile, AClosingLineCutShortLeavesItsSectionIncomplete) {
  const std::string builtin = goldenBuiltIn();
  const std::string frame = writtenText(searchedSection("frame.txt", false));
  const std::string builtin_totals = linesOf(builtin).back();
  const std::string frame_totals = linesOf(frame).back();
  ASSERT_EQ(builtin_totals,
            "Total permutations = 83334, tiles attempted = 1335360, tiles succeeded = 49028");
  const struct {
    const std::string& section;
    std::string cut_line;
  } cases[] = {
      {builtin, "Total permutations = "},
      {builtin, "Total permutations = 83334"},
      {builtin, "Total permutations = 83334,"},
      {builtin, "Total permutations = 83334, tiles attem"},
      {builtin, "Total permutations = 83334, tiles attempted = 1335360"},
      {builtin, "Total permutations = 83334, tiles attempted = 1335360, tiles succeeded = "},
      {frame, "Search complete: "},
      {frame, frame_totals.substr(0, frame_totals.find(" distinct"))},
      {frame, frame_totals.substr(0, frame_totals.size() - 4)},
      {frame, frame_totals.substr(0, frame_totals.size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut_line);
    const std::string cut = withLastLine(c.section, c.cut_line);
    const int lines = lineCount(cut);
    RunSection any;
    io::FileError error;
    ASSERT_FALSE(readLastSection(cut, &any, &error));
    EXPECT_EQ(error.line, lines);
    EXPECT_EQ(error.message,
              "section cut short: the section starting at line 1 has no closing line");
    // After the earlier run's complete section of the same kind, that one is taken.
    const std::string earlier = c.section + cut;
    ASSERT_TRUE(readLastSection(earlier, &any, &error)) << error.line << ": " << error.message;
    const int banner = std::holds_alternative<PuzzleSection>(any)
                           ? std::get<PuzzleSection>(any).lines.banner
                           : std::get<BuiltInSection>(any).banner_line;
    EXPECT_EQ(banner, 1);
  }
}

// Many sections over the limit, only the last one read: a small one is taken, a large one refused
// at its banner with the limit named; the limit is the section's, not the file's.
TEST(SolutionFile, TheLimitIsTheLastSectionsOwn) {
  const std::string builtin = goldenBuiltIn();
  const std::string corner = writtenText(searchedSection("corner.txt", false));
  ASSERT_LT(corner.size(), 512u);
  ASSERT_GT(builtin.size(), 512u);
  std::string many;
  while (many.size() < 64 * 1024) many += builtin + corner;
  io::TextSource small_last(many);
  RunSection any;
  io::FileError error;
  ASSERT_TRUE(readLastSection(small_last, 512, &any, &error))
      << error.line << ": " << error.message;
  ASSERT_TRUE(std::holds_alternative<PuzzleSection>(any));
  EXPECT_EQ(std::get<PuzzleSection>(any).lines.banner, lineCount(many) - lineCount(corner) + 1);

  const std::string large = many + builtin;
  io::TextSource large_last(large);
  ASSERT_FALSE(readLastSection(large_last, 512, &any, &error));
  EXPECT_EQ(error.line, lineCount(many) + 1);
  EXPECT_EQ(error.message, "the section starting here is larger than 512 bytes (the limit)");
  PuzzleSection puzzle;  // the puzzle run's before it is small
  ASSERT_TRUE(readLastPuzzleSection(large_last, 512, &puzzle, &error)) << error.message;
  ASSERT_TRUE(readLastSection(large_last, builtin.size(), &any, &error)) << error.message;
  EXPECT_EQ(std::get<BuiltInSection>(any).banner_line, lineCount(many) + 1);
}

}  // namespace

}  // namespace korvandel::format
