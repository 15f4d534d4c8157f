// Runs of the solver on many threads, in parts merged with --merge (by hand and through GNU
// parallel), and stopped by a signal, as separate processes. A merge of the parts must give the
// whole run's section byte for byte; a merge of parts that do not make one search is refused with
// one line, status 2 and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "format/solution_file.h"
#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#endif

namespace korvandel::cli {

using namespace test_support;

namespace {

namespace fs = std::filesystem;

using Workspace = SolverWorkspace;

TEST(ThreadsAndParts, EveryThreadCountWritesTheSameSection) {
  const Workspace w;
  w.solve({"--quiet", "--mirror", "--threads", "1", "--output", "one.txt", shippedPuzzleFile("soma.txt")});
  w.solve({"--quiet", "--mirror", "--threads", "3", "--output", "three.txt", shippedPuzzleFile("soma.txt")});
  w.solve({"--quiet", "--mirror", "--output", "all.txt", shippedPuzzleFile("soma.txt")});
  EXPECT_EQ(w.file("three.txt"), w.file("one.txt"));
  EXPECT_EQ(w.file("all.txt"), w.file("one.txt"));
  // The report of a run on many threads: every notice whole, each distinct assembly once.
  const ChildResult report = w.run({"--threads", "4", "--output", "report.txt", shippedPuzzleFile("soma.txt")});
  EXPECT_EQ(report.status, 0);
  size_t notices = 0;
  for (size_t at = report.out.find("Found distinct assembly "); at != std::string::npos;
       at = report.out.find("Found distinct assembly ", at + 1)) {
    ++notices;
    EXPECT_EQ(report.out.compare(at + 24 + std::to_string(notices).size(), 2, " ("), 0);
    std::string line = report.out.substr(at, report.out.find('\n', at) - at);
    if (line.ends_with('\r')) line.pop_back();
    EXPECT_TRUE(line.ends_with(" assemblies in all so far)")) << line;
  }
  EXPECT_EQ(notices, 480u);
}

TEST(ThreadsAndParts, MergedPartsAreTheWholeRun) {
  const Workspace w;
  w.solve({"--quiet", "--output", "whole.txt", shippedPuzzleFile("soma.txt")});
  w.solve({"--quiet", "--part", "1/3", "--threads", "2", "--output", "p1.txt", shippedPuzzleFile("soma.txt")});
  w.solve({"--quiet", "--part", "2/3", "--threads", "1", "--output", "p2.txt", shippedPuzzleFile("soma.txt")});
  const ChildResult third = w.run({"--json", "--part", "3/3", "--output", "p3.txt", shippedPuzzleFile("soma.txt")});
  const nlohmann::json part = nlohmann::json::parse(third.out);
  EXPECT_EQ(part.at("part"), 3);
  EXPECT_EQ(part.at("parts"), 3);
  EXPECT_NE(w.file("p2.txt").find(textModeBytes("\nDistinct under: rotations\nPart: 2 of 3\n\n")), std::string::npos);

  const ChildResult merge = w.run({"--merge", "p3.txt", "p1.txt", "p2.txt"});
  EXPECT_EQ(merge.status, 0) << merge.err;
  EXPECT_EQ(merge.out, textModeBytes("Search complete: 480 distinct assemblies, 11520 assemblies in all\n"
                                     "Section appended to merged-solutions.txt\n"));
  EXPECT_EQ(w.file("merged-solutions.txt"), w.file("whole.txt"));

  const ChildResult json = w.run({"--merge", "--json", "--output", "m.txt", "p1.txt", "p2.txt", "p3.txt"});
  EXPECT_EQ(json.status, 0) << json.err;
  const nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object.at("distinct"), 480);
  EXPECT_EQ(object.at("assemblies"), 11520);
  EXPECT_EQ(object.at("mirror"), false);
  EXPECT_EQ(object.at("complete"), true);
  EXPECT_EQ(object.at("parts"), 3);
  EXPECT_EQ(w.file("m.txt"), w.file("whole.txt"));
}

TEST(ThreadsAndParts, PartsThatMakeNoWholeSearchAreRefused) {
  const Workspace w;
  for (const char* k : {"1", "2", "3"}) {
    w.solve({"--quiet", "--part", std::string(k) + "/3", "--output", std::string("p") + k + ".txt", shippedPuzzleFile("soma.txt")});
  }
  w.solve({"--quiet", "--part", "3/3", "--output", "corner3.txt", shippedPuzzleFile("corner.txt")});
  w.solve({"--quiet", "--mirror", "--part", "3/3", "--output", "mirror3.txt", shippedPuzzleFile("soma.txt")});
  w.solve({"--quiet", "--part", "2/4", "--output", "q2.txt", shippedPuzzleFile("soma.txt")});
  w.solve({"--quiet", "--output", "whole.txt", shippedPuzzleFile("corner.txt")});
  w.solve({"--quiet", "--count-only", "--part", "3/3", "--output", "counted3.txt",
           shippedPuzzleFile("soma.txt")});
  EXPECT_EQ(w.run({"--quiet", "--max-memory", "1K", "--part", "3/3", "--output", "bound3.txt",
                   shippedPuzzleFile("soma.txt")})
                .status,
            3);
  const auto lineCount = [&w](const char* file) {
    const std::string text = w.file(file);
    return std::to_string(std::count(text.begin(), text.end(), '\n'));
  };
  std::string stopped = w.file("p3.txt");
  stopped.replace(stopped.rfind("Search complete"), 15, "Search interrupted");
  writeFile(w.work / "stopped3.txt", stopped);
  const int last_line = static_cast<int>(std::count(stopped.begin(), stopped.end(), '\n'));
  std::string damaged = w.file("p3.txt");
  damaged.replace(damaged.find('\n', damaged.find("Assembly 1")) + 1, 3, "  9");
  writeFile(w.work / "damaged3.txt", damaged);
  writeFile(w.work / "empty.txt", "");

  struct Case {
    std::vector<std::string> parts;
    std::string error;
  };
  const Case cases[] = {
      {{"p1.txt", "p2.txt"}, "korvandel-cube: --merge: part 3 of 3 is missing"},
      {{"p1.txt", "p2.txt", "p1.txt", "p3.txt"},
       "p1.txt:4: part 1 is given twice (also in p1.txt)"},
      {{"p1.txt", "p2.txt", "corner3.txt"}, "corner3.txt:1: another puzzle than in p1.txt"},
      {{"p1.txt", "p2.txt", "mirror3.txt"}, "mirror3.txt:3: another convention than in p1.txt"},
      {{"p1.txt", "q2.txt"}, "q2.txt:4: a part of 4, but p1.txt holds a part of 3"},
      {{"p1.txt", "p2.txt", "stopped3.txt"},
       "stopped3.txt:" + std::to_string(last_line) + ": part 3 of 3 was interrupted: run it again"},
      {{"p1.txt", "p2.txt", "bound3.txt"},
       "bound3.txt:" + std::to_string(std::stoi(lineCount("bound3.txt")) - 1) +
           ": part 3 of 3 stopped: run it again"},
      {{"p1.txt", "p2.txt", "counted3.txt"},
       "counted3.txt:" + lineCount("counted3.txt") +
           ": part 3 of 3 was counted with --count-only: without its grids it cannot be merged"},
      {{"whole.txt"},
       "whole.txt:1: the section of a whole search, not of a part (no 'Part: K of N' line)"},
      {{"p1.txt", "p2.txt", "damaged3.txt"},
       "damaged3.txt:34: assembly 1: no copy number 1 to 7 where target cell (0, 0, 0) is"},
      {{"p1.txt", "p2.txt", "none.txt"}, "none.txt: cannot open: No such file or directory"},
      {{"empty.txt"}, "empty.txt: holds no complete section of a puzzle run"},
  };
  const std::vector<std::string> before = w.files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> args = {"--merge"};
    args.insert(args.end(), c.parts.begin(), c.parts.end());
    const ChildResult result = w.run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, textModeBytes(c.error + "\n"));
    EXPECT_EQ(w.files(), before) << "nothing written";
  }
}

TEST(ThreadsAndParts, BadPartsAndThreadsAreUsageErrors) {
  const std::string puzzle = shippedPuzzleFile("corner.txt");
  const std::vector<std::string> cases[] = {
      {"--part", "0/3", puzzle},  {"--part", "4/3", puzzle},     {"--part", "1/x", puzzle},
      {"--part", "1/3/4", puzzle}, {"--part", "-1/3", puzzle},   {"--threads", "0", puzzle},
      {"--threads", "x", puzzle}, {"--threads", "1025", puzzle}, {"--merge", "--mirror", "a.txt"},
      {"--merge", "--part", "1/2", "a.txt"}, {"--merge"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0] + " " + args.back());
    const Workspace w;
    const ChildResult result = w.run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("korvandel-cube: ", 0), 0u) << result.err;
    EXPECT_TRUE(w.files().empty());
  }
}

#ifndef _WIN32

// Four parts through GNU parallel on this machine, as the README shows, then merged.
TEST(ThreadsAndParts, FourPartsThroughGnuParallelMergeToTheWholeRun) {
  const std::string parallel = KORVANDEL_GNU_PARALLEL;
  if (parallel.empty()) GTEST_SKIP() << "GNU parallel is not installed";
  const Workspace w;
  w.solve({"--quiet", "--mirror", "--output", "whole.txt", shippedPuzzleFile("soma.txt")});
  const ChildResult parts = runProgram(parallel, {"--will-cite", "-j", "4", KORVANDEL_CUBE_EXE, "--quiet", "--mirror",
                                                  "--part", "{}/4", "--output", "part{}.txt", shippedPuzzleFile("soma.txt"),
                                                  ":::", "1", "2", "3", "4"},
                                       w.work);
  ASSERT_EQ(parts.status, 0) << parts.err;
  w.solve({"--merge", "part1.txt", "part2.txt", "part3.txt", "part4.txt"});
  EXPECT_EQ(w.file("merged-solutions.txt"), w.file("whole.txt"));
}

// Starts the solver in dir with its console in dir/stdout.txt, waits until it has announced an
// assembly there (the console reaches the file only once the search has found some, whatever the
// load on the machine), sends it `signal_number`, and returns the exit status.
int runAndStop(const std::vector<std::string>& args, const fs::path& dir, int signal_number) {
  std::vector<std::string> words = {KORVANDEL_CUBE_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  for (int tries = 0; tries < 12000; ++tries) {  // at most a minute
    std::ifstream console(dir / "stdout.txt");
    const std::string text((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
    if (text.find("Found distinct assembly") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, signal_number);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

TEST(ThreadsAndParts, ASignalStopsTheRunWithAWholeSectionOfWhatWasFound) {
  struct Case {
    int signal_number;
    const char* threads;
    int status;
  };
  for (const Case& c : {Case{SIGTERM, "1", 143}, Case{SIGINT, "4", 130}}) {
    SCOPED_TRACE(c.status);
    const Workspace w;
    w.solve({"--quiet", "--output", "out.txt", shippedPuzzleFile("corner.txt")});
    const std::string earlier = w.file("out.txt");
    // The 3 x 4 x 5 box finds its first assemblies at once and takes seconds for all of them.
    EXPECT_EQ(runAndStop({"--threads", c.threads, "--output", "out.txt", shippedPuzzleFile("pentomino-3x4x5.txt")},
                         w.work, c.signal_number),
              c.status);
    const std::string text = w.file("out.txt");
    EXPECT_EQ(text.substr(0, earlier.size()), earlier) << "the earlier section is kept";
    format::PuzzleSection section;
    io::FileError error;
    ASSERT_TRUE(format::readLastPuzzleSection(text, &section, &error)) << error.line << ": " << error.message;
    EXPECT_EQ(section.lines.banner, 1 + static_cast<int>(std::count(earlier.begin(), earlier.end(), '\n')));
    EXPECT_FALSE(section.complete);
    EXPECT_GT(section.assemblies, 0);
    EXPECT_LT(section.assemblies, 31520);
    const std::string console = w.file("stdout.txt");
    EXPECT_NE(console.find("\n\nSearch interrupted: " + std::to_string(section.grids.size()) + " distinct assemblies, " +
                           std::to_string(section.assemblies) + " assemblies in all\nSection appended to out.txt\n"),
              std::string::npos)
        << console;
  }
}

#endif

}  // namespace

}  // namespace korvandel::cli
