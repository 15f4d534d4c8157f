// The two programs end to end: real solver runs (the built-in one and every shipped puzzle) in an
// empty directory, each followed by the pictures program; then the command line and the rule that
// bad input leaves no page and keeps an old one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/pictures/golden_section.h"
#include "tests/test_support.h"

namespace korvandel::pictures {

using namespace test_support;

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
  EXPECT_NE(page.find("id=\"assembly-2-step-6\""), std::string::npos);
  EXPECT_EQ(page.find("id=\"assembly-3-top\""), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

// Every shipped puzzle, solved under both conventions: the pictures program reads the section the
// solver wrote, with as many assemblies as the solver counted.
TEST_F(ProgramTest, drawsThePuzzleRunsOfEveryShippedPuzzle) {
  const fs::path puzzles = fs::path(KORVANDEL_GOLDEN_DIR) / ".." / ".." / "puzzles";
  for (const char* name :
       {"corner", "frame", "turn-over", "blocks-and-units", "no-solution", "korvandel", "soma"}) {
    for (const char* mirror : {"", " --mirror"}) {
      SCOPED_TRACE(std::string(name) + mirror);
      const std::string puzzle = (puzzles / (std::string(name) + ".txt")).string();
      const Outcome solved = run(std::string(KORVANDEL_CUBE_EXE) + mirror +
                                 " --json --output run.txt '" + puzzle + "'");
      ASSERT_EQ(solved.status, 0) << solved.err;
      const size_t at = solved.out.find("\"distinct\": ");
      ASSERT_NE(at, std::string::npos) << solved.out;
      const int distinct = std::atoi(solved.out.c_str() + at + 12);
      const Outcome drawn = run(std::string(KORVANDEL_PICTURES_EXE) + " run.txt");
      EXPECT_EQ(drawn.status, 0) << drawn.err;
      EXPECT_EQ(drawn.out, "run.html\n");
      const std::string page = readFile(dir_.path() / "run.html");
      const std::string heading =
          page.substr(page.find("<h1>"), page.find("</h1>") - page.find("<h1>"));
      EXPECT_NE(heading.find(": " + std::to_string(distinct) + " distinct assembl"),
                std::string::npos)
          << heading;
      EXPECT_EQ(page.find("id=\"assembly-1-top\"") != std::string::npos, distinct > 0);
      fs::remove(dir_.path() / "run.txt");
      fs::remove(dir_.path() / "run.html");
    }
  }
}

// The disassembled sections the tests read are what the solver writes for their puzzle files
// with --disassemble, and the page of one plays the disassembly.
TEST_F(ProgramTest, theDisassembledFixturesAreTheSolversSections) {
  const fs::path here = fs::path(KORVANDEL_GOLDEN_DIR) / ".." / "pictures";
  const struct {
    const char* puzzle;
    std::string section;
  } fixtures[] = {{"lock-puzzle.txt", lockPuzzleSection()},
                  {"cage-puzzle.txt", cagePuzzleSection()}};
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.puzzle);
    const Outcome solved = run(std::string(KORVANDEL_CUBE_EXE) +
                               " --quiet --disassemble --output run.txt '" +
                               (here / fixture.puzzle).string() + "'");
    ASSERT_EQ(solved.status, 0) << solved.err;
    EXPECT_EQ(readFile(dir_.path() / "run.txt"), fixture.section);
    EXPECT_EQ(run(std::string(KORVANDEL_PICTURES_EXE) + " run.txt").status, 0);
    EXPECT_NE(readFile(dir_.path() / "run.html").find("id=\"apart-step\""), std::string::npos);
    fs::remove(dir_.path() / "run.txt");
    fs::remove(dir_.path() / "run.html");
  }
}

// A section counted with --count-only draws no assembly but says how many it counts.
TEST_F(ProgramTest, saysHowManyDistinctAssembliesASectionCountsWithoutDrawing) {
  const fs::path soma = fs::path(KORVANDEL_GOLDEN_DIR) / ".." / ".." / "puzzles" / "soma.txt";
  ASSERT_EQ(run(std::string(KORVANDEL_CUBE_EXE) + " --quiet --count-only --output run.txt '" +
                soma.string() + "'")
                .status,
            0);
  EXPECT_EQ(run(std::string(KORVANDEL_PICTURES_EXE) + " run.txt").status, 0);
  const std::string page = readFile(dir_.path() / "run.html");
  EXPECT_NE(page.find("The section counts 480 distinct assemblies that it does not draw."),
            std::string::npos);
  EXPECT_EQ(page.find("id=\"assembly-1-top\""), std::string::npos);
  EXPECT_EQ(page.find("This run found no"), std::string::npos);
}

TEST_F(ProgramTest, writesThePageBesideTheFileNamed) {
  fs::create_directories(dir_.path() / "runs");
  writeFile(dir_.path() / "runs" / "solutions.txt", goldenSection());
  Outcome outcome = run(std::string(KORVANDEL_PICTURES_EXE) + " runs/solutions.txt");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "runs/solutions.html\n");
  EXPECT_TRUE(fs::exists(dir_.path() / "runs" / "solutions.html"));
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
      {" -h", 0, "usage: korvandel-pictures [SOLUTION_FILE]\n", ""},
      {" --version", 0, "korvandel-pictures 1.", ""},
      {"", 1, "",
       "korvandel-pictures: KorvandelCubeSolutions.txt: no such file here: run korvandel-cube "
       "first, or name a solution file\n"},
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
  writeFile(dir_.path() / "cut.txt",
            firstLines(goldenSection(), 27) + "Total permutations = 83334, tiles attem");
  // A section of 64 MiB and a byte, most of it one line of NUL bytes: the file is sparse.
  const std::string closing = "\nSearch complete: 0 distinct assemblies, 0 assemblies in all\n";
  writeFile(dir_.path() / "huge.txt", "Korvandel Cube Solver - puzzle 'Huge'\n");
  fs::resize_file(dir_.path() / "huge.txt", (size_t{64} << 20) + 1 - closing.size());
  std::ofstream(dir_.path() / "huge.txt", std::ios::app) << closing;
  writeFile(dir_.path() / "KorvandelCubeSolutions.html", "earlier page");
  const struct {
    const char* file;
    const char* message;
  } kCases[] = {
      {"missing.txt", "korvandel-pictures: missing.txt: cannot open: No such file or directory\n"},
      {"a-directory", "korvandel-pictures: a-directory: is a directory, not a solution file\n"},
      {"bad.txt",
       "korvandel-pictures: bad.txt:19: solution 1: no piece number 0 to 5 in column 2\n"},
      {"short.txt",
       "korvandel-pictures: short.txt:20: section cut short: the section starting at line 1 has no "
       "closing line\n"},
      {"cut.txt",
       "korvandel-pictures: cut.txt:28: section cut short: the section starting at line 1 has no "
       "closing line\n"},
      {"huge.txt",
       "korvandel-pictures: huge.txt:1: the section starting here is larger than 64 MiB (the "
       "limit)\n"},
  };
  for (const auto& c : kCases) {
    Outcome outcome = run(std::string(KORVANDEL_PICTURES_EXE) + " " + c.file);
    EXPECT_EQ(outcome.status, 1) << c.file;
    EXPECT_EQ(outcome.out, "") << c.file;
    EXPECT_EQ(outcome.err, c.message) << c.file;
  }
  EXPECT_EQ(readFile(dir_.path() / "KorvandelCubeSolutions.html"), "earlier page");
  EXPECT_EQ(filesInDir(), 6) << "a temporary file was left behind";
}

// A file of many sections, larger than any one section may be: only the last one is read.
TEST_F(ProgramTest, drawsTheLastSectionOfAFileOfManyRuns) {
  const std::string golden = goldenSection();
  const fs::path file = dir_.path() / "many.txt";
  int lines = 0;
  {
    std::ofstream out(file, std::ios::binary);
    for (size_t written = 0; written <= (size_t{64} << 20); written += golden.size()) {
      out << golden;
      lines += 28;
    }
    out << cornerPuzzleSection();
  }
  const Outcome outcome = run(std::string(KORVANDEL_PICTURES_EXE) + " many.txt");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "many.html\n");
  const std::string page = readFile(dir_.path() / "many.html");
  EXPECT_NE(page.find("<h1>Puzzle &#39;Corner&#39;: 2 distinct assemblies, 24 in all</h1>"),
            std::string::npos);
  EXPECT_NE(page.find("the run whose section starts at line " + std::to_string(lines + 1) + ";"),
            std::string::npos);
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

// Whoever can write to the directory may plant a link at the temporary page's first name (the
// name carries the process id, which exec keeps): the link and its target stay untouched.
TEST_F(ProgramTest, aLinkPlantedAtTheTemporaryNameIsLeftAlone) {
  writeFile(dir_.path() / "KorvandelCubeSolutions.txt", goldenSection());
  writeFile(dir_.path() / "victim.txt", "precious");
  Outcome outcome = run(std::string("sh -c 'ln -s victim.txt KorvandelCubeSolutions.html.tmp-$$ && "
                                    "exec ") +
                        KORVANDEL_PICTURES_EXE + "'");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(readFile(dir_.path() / "victim.txt"), "precious");
  int links = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path())) links += entry.is_symlink();
  EXPECT_EQ(links, 1);
  EXPECT_EQ(readFile(dir_.path() / "KorvandelCubeSolutions.html").substr(0, 15), "<!DOCTYPE html>");
}

// A FIFO (or any file that is not a regular one) is refused at once, whether or not anybody
// writes to it.
TEST_F(ProgramTest, aFifoAsTheSolutionFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo((dir_.path() / "KorvandelCubeSolutions.txt").c_str(), 0600), 0);
  Outcome outcome = run(std::string("timeout 5 ") + KORVANDEL_PICTURES_EXE);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "korvandel-pictures: KorvandelCubeSolutions.txt: is not a regular file\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "KorvandelCubeSolutions.html"));
}

// Runs the pictures program in dir with standard output on the descriptor given (closed in the
// parent afterwards) and standard error into err.txt; returns the raw wait status.
int runWithStdout(const fs::path& dir, int out_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  const std::string err = (dir / "err.txt").string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);
  const std::string input = (dir / "KorvandelCubeSolutions.txt").string();
  char* argv[] = {const_cast<char*>(KORVANDEL_PICTURES_EXE), const_cast<char*>(input.c_str()),
                  nullptr};
  pid_t child = 0;
  int raw = -1;
  if (posix_spawn(&child, KORVANDEL_PICTURES_EXE, &actions, nullptr, argv, environ) == 0)
    waitpid(child, &raw, 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out_fd);
  return raw;
}

// The one line of output cannot be written: the page is there, and the failure is reported.
TEST_F(ProgramTest, aFailedWriteOfThePagesPathIsReported) {
  writeFile(dir_.path() / "KorvandelCubeSolutions.txt", goldenSection());
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  close(pipe_fds[0]);  // nobody reads
  const struct {
    const char* name;
    int fd;
    const char* reason;
  } kSinks[] = {{"closed pipe", pipe_fds[1], "Broken pipe"},
                {"full device", open("/dev/full", O_WRONLY), "No space left on device"}};
  for (const auto& sink : kSinks) {
    int raw = runWithStdout(dir_.path(), sink.fd);
    ASSERT_TRUE(WIFEXITED(raw)) << sink.name << ": ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 1) << sink.name;
    EXPECT_EQ(
        readFile(dir_.path() / "err.txt"),
        std::string("korvandel-pictures: cannot write standard output: ") + sink.reason + "\n")
        << sink.name;
    fs::remove(dir_.path() / "err.txt");
    EXPECT_TRUE(fs::exists(dir_.path() / "KorvandelCubeSolutions.html")) << sink.name;
  }
}

// Under a memory limit too small for the section (39 MB of text, read whole; the program starts in
// well under 20 MB), the program fails with one line: no abort, no page.
TEST_F(ProgramTest, runningOutOfMemoryIsOneLineAndStatusOne) {
  const std::string golden = goldenSection();
  const size_t first = golden.find("Solution 1\n") + 11, second = golden.find("Solution 2\n");
  const std::string grid = golden.substr(first, second - first);
  const int solutions = 400000;
  std::string text = golden.substr(0, first - 11);
  for (int n = 1; n <= solutions; ++n) text += "Solution " + std::to_string(n) + "\n" + grid;
  text += "\nAll permutations exhausted, " + std::to_string(solutions) +
          " unique solutions found, 46 duplicate rotations discarded\n" +
          golden.substr(golden.find("Total permutations"));
  writeFile(dir_.path() / "KorvandelCubeSolutions.txt", text);
  Outcome outcome = run(std::string("ulimit -v 40000 && exec ") + KORVANDEL_PICTURES_UNSANITIZED);
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(outcome.err,
            "korvandel-pictures: KorvandelCubeSolutions.txt: not enough memory to draw the "
            "solutions\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "KorvandelCubeSolutions.html"));
}

}  // namespace

}  // namespace korvandel::pictures
