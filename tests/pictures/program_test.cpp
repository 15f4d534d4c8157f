// The two programs end to end: a real solver run in an empty directory followed by the pictures
// program, then the command line and the rule that bad input leaves no page and keeps an old one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/pictures/golden_section.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

class ProgramTest : public testing::Test {
 protected:
  // Runs a command line in the test's scratch directory.
  Outcome run(const std::string& command) {
    std::string line = "cd '" + dir_.path().string() + "' && " + command + " >out.txt 2>err.txt";
    int raw = std::system(line.c_str());
    Outcome outcome = {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir_.path() / "out.txt"),
                       readFile(dir_.path() / "err.txt")};
    fs::remove(dir_.path() / "out.txt");
    fs::remove(dir_.path() / "err.txt");
    return outcome;
  }

  int filesInDir() {
    return static_cast<int>(
        std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()));
  }

  ScratchDir dir_;
};

TEST_F(ProgramTest, drawsTheSolutionsOfARealRun) {
  ASSERT_EQ(run(KORVANDEL_CUBE_EXE).status, 0);
  Outcome outcome = run(KORVANDEL_PICTURES_EXE);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "KorvandelCubeSolutions.html\n");
  EXPECT_EQ(outcome.err, "");
  std::string page = readFile(dir_.path() / "KorvandelCubeSolutions.html");
  EXPECT_NE(page.find("id=\"solution-2-step-6\""), std::string::npos);
  EXPECT_EQ(page.find("id=\"solution-3-top\""), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST_F(ProgramTest, writesThePageBesideTheFileNamed) {
  fs::create_directories(dir_.path() / "runs");
  writeFile(dir_.path() / "runs" / "solutions.txt", goldenSection());
  Outcome outcome = run(std::string(KORVANDEL_PICTURES_EXE) + " runs/solutions.txt");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "runs/KorvandelCubeSolutions.html\n");
  EXPECT_TRUE(fs::exists(dir_.path() / "runs" / "KorvandelCubeSolutions.html"));
  EXPECT_FALSE(fs::exists(dir_.path() / "KorvandelCubeSolutions.html"));
}

TEST_F(ProgramTest, commandLine) {
  const struct {
    const char* arguments;
    int status;
    const char* out_start;
    const char* err_start;
  } kCases[] = {
      {" --help", 0, "usage: korvandel-pictures [SOLUTION_FILE]\n", ""},
      {" a.txt b.txt", 2, "", "usage: korvandel-pictures [SOLUTION_FILE]\n"},
      {" --verbose", 2, "", "usage: korvandel-pictures [SOLUTION_FILE]\n"},
  };
  for (const auto& c : kCases) {
    Outcome outcome = run(std::string(KORVANDEL_PICTURES_EXE) + c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    EXPECT_EQ(outcome.out.substr(0, std::string(c.out_start).size()), c.out_start) << c.arguments;
    EXPECT_EQ(outcome.err.substr(0, std::string(c.err_start).size()), c.err_start) << c.arguments;
  }
}

// Each failure is one line on standard error, status 1, and the page from an earlier good run is
// left exactly as it was.
TEST_F(ProgramTest, badInputKeepsTheOldPage) {
  fs::create_directories(dir_.path() / "a-directory");
  writeFile(dir_.path() / "bad.txt", withChar(goldenSection(), 19, 2, '7'));
  writeFile(dir_.path() / "short.txt", firstLines(goldenSection(), 20));
  writeFile(dir_.path() / "KorvandelCubeSolutions.html", "earlier page");
  const struct {
    const char* file;
    const char* message;
  } kCases[] = {
      {"missing.txt",
       "korvandel-pictures: missing.txt: cannot open the file: No such file or directory\n"},
      {"a-directory", "korvandel-pictures: a-directory: cannot read the file: Is a directory\n"},
      {"bad.txt",
       "korvandel-pictures: bad.txt:19: grid line 1 of solution 1: column 2 holds '7', expected a "
       "piece number 0 to 5\n"},
      {"short.txt",
       "korvandel-pictures: short.txt:20: section cut short: the section starting at line 1 has no "
       "\"Total permutations\" line\n"},
  };
  for (const auto& c : kCases) {
    Outcome outcome = run(std::string(KORVANDEL_PICTURES_EXE) + " " + c.file);
    EXPECT_EQ(outcome.status, 1) << c.file;
    EXPECT_EQ(outcome.out, "") << c.file;
    EXPECT_EQ(outcome.err, c.message) << c.file;
  }
  EXPECT_EQ(readFile(dir_.path() / "KorvandelCubeSolutions.html"), "earlier page");
  EXPECT_EQ(filesInDir(), 4) << "a temporary file was left behind";
}

TEST_F(ProgramTest, aPageThatCannotBeWrittenIsReported) {
  fs::create_directories(dir_.path() /
                         "KorvandelCubeSolutions.html");  // a directory in the page's place
  writeFile(dir_.path() / "KorvandelCubeSolutions.txt", goldenSection());
  Outcome outcome = run(KORVANDEL_PICTURES_EXE);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err.rfind("korvandel-pictures: KorvandelCubeSolutions.html: cannot rename ", 0),
            0u)
      << outcome.err;
  EXPECT_EQ(filesInDir(), 2) << "a temporary file was left behind";
}

}  // namespace
