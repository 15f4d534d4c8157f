// Finding the last complete section of a solution file: the one read among sections of both
// kinds, cut-off and stopped ones, and what is said when there is none.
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

}  // namespace

}  // namespace korvandel::format
