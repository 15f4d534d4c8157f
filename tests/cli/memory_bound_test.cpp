// What a puzzle run keeps, as separate processes: --max-memory stopping the search with the section
// of what fits, --count-only giving the normal run's counts with no grid, and, on POSIX, a run out
// of memory under an address-space limit (ulimit -v) and the time a stop takes on a search that
// keeps millions of distinct assemblies.
#include <gtest/gtest.h>

#include <algorithm>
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#endif

namespace korvandel::cli {

using namespace test_support;

namespace {

namespace fs = std::filesystem;

using Workspace = SolverWorkspace;

format::PuzzleSection lastSection(const std::string& text) {
  format::PuzzleSection section;
  io::FileError error;
  EXPECT_TRUE(format::readLastPuzzleSection(text, &section, &error))
      << error.line << ": " << error.message;
  return section;
}

// The lines of a text from its n-th last on.
std::vector<std::string> lastLines(const std::string& text, size_t n) {
  const std::vector<std::string> lines = linesOf(text);
  return {lines.end() - static_cast<long>(std::min(n, lines.size())), lines.end()};
}

// On one thread the bound of 100 KiB holds exactly 640 forms of the 60-cell box, 160 bytes each.
TEST(MemoryBound, StopsTheRunWithTheSectionOfWhatFits) {
  const Workspace w;
  const ChildResult result = w.run({"--quiet", "--threads", "1", "--max-memory", "100K", "--output",
                                    "out.txt", shippedPuzzleFile("pentomino-6x10.txt")});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err, "");
  const format::PuzzleSection section = lastSection(w.file("out.txt"));
  EXPECT_FALSE(section.complete);
  EXPECT_EQ(section.stop, format::SearchStop::kMemoryBound);
  EXPECT_EQ(section.memory_bound, 100u << 10);
  EXPECT_EQ(section.grids.size(), 640u);
  EXPECT_EQ(section.unshown, 0);
  const std::string closing =
      "Search stopped: 640 distinct assemblies, " + std::to_string(section.assemblies) +
      " assemblies in all\nStopped: the distinct assemblies kept would pass --max-memory 100K\n";
  EXPECT_EQ(result.out, textModeBytes(closing + "Section appended to out.txt\n"));
  EXPECT_EQ(lastLines(w.file("out.txt"), 2), linesOf(closing));

  // On every thread: no more than fit, said the same way; --json says it is not complete.
  const ChildResult json = w.run({"--json", "--max-memory", "100K", "--output", "json.txt",
                                  shippedPuzzleFile("pentomino-6x10.txt")});
  EXPECT_EQ(json.status, 3);
  const nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object.at("complete"), false);
  EXPECT_EQ(object.at("stopped"), "memory");
  EXPECT_GT(object.at("distinct"), 0);
  EXPECT_LE(object.at("distinct"), 640);
  EXPECT_EQ(lastLines(w.file("json.txt"), 1),
            std::vector<std::string>{
                "Stopped: the distinct assemblies kept would pass --max-memory 100K"});
}

// --count-only counts what the normal run finds (the packing tests check the counting on every
// shipped puzzle): the section has the head and the totals but no grid, and says so.
TEST(CountOnly, GivesTheNormalRunsCountsWithoutAGrid) {
  struct Case {
    const char* puzzle;
    bool mirror;
  };
  const Case cases[] = {
      {"korvandel.txt", false}, {"soma.txt", false},           {"soma.txt", true},
      {"frame.txt", true},      {"pentomino-2x5x6.txt", true}, {"no-solution.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.puzzle) + (c.mirror ? " --mirror" : ""));
    const Workspace w;
    std::vector<std::string> normal = {"--json", "--output", "normal.txt",
                                       shippedPuzzleFile(c.puzzle)};
    std::vector<std::string> counted = {"--json", "--count-only", "--output", "counted.txt",
                                        shippedPuzzleFile(c.puzzle)};
    if (c.mirror) {
      normal.insert(normal.begin(), "--mirror");
      counted.insert(counted.begin(), "--mirror");
    }
    const ChildResult kept = w.run(normal);
    const ChildResult count = w.run(counted);
    ASSERT_EQ(kept.status, 0) << kept.err;
    ASSERT_EQ(count.status, 0) << count.err;
    const nlohmann::json a = nlohmann::json::parse(kept.out);
    const nlohmann::json b = nlohmann::json::parse(count.out);
    EXPECT_EQ(b.at("distinct"), a.at("distinct"));
    EXPECT_EQ(b.at("assemblies"), a.at("assemblies"));
    const format::PuzzleSection section = lastSection(w.file("counted.txt"));
    EXPECT_TRUE(section.counted_only);
    EXPECT_TRUE(section.grids.empty());
    EXPECT_EQ(section.unshown, a.at("distinct").get<int64_t>());
    EXPECT_EQ(lastLines(w.file("counted.txt"), 1),
              std::vector<std::string>{"Assemblies shown: none (--count-only)"});
  }
  // A part's count is a lower bound, and says so; the console closes with the section's lines.
  const Workspace w;
  const ChildResult part = w.run({"--quiet", "--count-only", "--part", "1/2", "--output",
                                  "part.txt", shippedPuzzleFile("soma.txt")});
  EXPECT_EQ(part.status, 0);
  const std::vector<std::string> closing = lastLines(w.file("part.txt"), 2);
  EXPECT_EQ(closing.back(),
            "Assemblies shown: none (--count-only); the distinct count is a lower bound");
  EXPECT_EQ(part.out, textModeBytes(closing.front() + "\n" + closing.back() +
                                    "\nSection appended to part.txt\n"));
}

TEST(MemoryBound, BadSizesAndOptionsThatExcludeThemAreUsageErrors) {
  const std::string puzzle = shippedPuzzleFile("corner.txt");
  const std::vector<std::string> cases[] = {
      {"--max-memory", "0", puzzle},
      {"--max-memory", "1.5G", puzzle},
      {"--max-memory", "12X", puzzle},
      {"--max-memory", "-1", puzzle},
      {"--max-memory", "1GB", puzzle},
      {"--max-memory", "16777216T", puzzle},
      {"--max-memory", puzzle},
      {"--count-only", "--max-memory", "1G", puzzle},
      {"--merge", "--count-only", "a.txt"},
      {"--merge", "--max-memory", "1G", "a.txt"},
      {"--exact-cover", "--count-only", puzzle},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    Workspace().expectUsageError(args);
  }
  const Workspace w;
  EXPECT_EQ(
      w.run({"--max-memory", "1.5G", puzzle}).err,
      textModeBytes(
          "korvandel-cube: --max-memory: '1.5G' is not a size: a whole number of bytes, or "
          "of K, M, G or T (KiB to TiB), at least 1\nUsage: korvandel-cube [OPTIONS] PUZZLE_FILE, "
          "or korvandel-cube --merge [--json] [--output FILE] PART_FILE... (--help for more)\n"));
}

#ifndef _WIN32

// 64 dominoes in a 16 x 8 box: about 10^12 assemblies, nearly each one distinct, found at a rate
// that fills a GiB in seconds.
constexpr const char* kManyDominoes = "box 16 8 1\npiece d 64\nXX\n";

struct TimedRun {
  int status = -1;  // -1: still running when the test stopped waiting, then killed
  std::string out;
  std::string err;
  double seconds = 0;  // from the signal (or the start, without one) to the end
};

struct Limits {
  rlim_t address_space = RLIM_INFINITY;  // ulimit -v, in bytes
  int signal_number = 0;                 // sent when not 0, once the child has used `after`
  std::chrono::milliseconds after{0};    // of processor time, which a loaded machine cannot cut
};

// The processor time a running child has used so far, all its threads (utime and stime, the
// 14th and 15th fields of /proc/PID/stat, after the command name in parentheses).
std::chrono::milliseconds processorTimeOf(pid_t child) {
  std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name_end = text.rfind(')');
  if (name_end == std::string::npos) return std::chrono::milliseconds(0);
  std::istringstream fields(text.substr(name_end + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) fields >> field;
  long long user = 0, system = 0;
  fields >> user >> system;
  return std::chrono::milliseconds((user + system) * 1000 / sysconf(_SC_CLK_TCK));
}

// Runs exe in dir under the limits, waiting at most two minutes (from the signal, if any).
TimedRun runLimited(const char* exe, const std::vector<std::string>& args, const fs::path& dir,
                    const Limits& limits) {
  std::vector<std::string> words;
  std::vector<char*> argv = execArguments(exe, args, &words);
  const fs::path out = dir.parent_path() / "limited.out";
  const fs::path err = dir.parent_path() / "limited.err";
  const pid_t child = fork();
  if (child == 0) {
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit limit{limits.address_space, limits.address_space};
    if (out_fd < 0 || err_fd < 0 || chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_AS, &limit) != 0)
      _exit(126);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  using Clock = std::chrono::steady_clock;
  auto from = Clock::now();
  bool signalled = limits.signal_number == 0;
  int wait_status = 0;
  TimedRun run;
  for (;;) {
    if (waitpid(child, &wait_status, WNOHANG) == child) {
      run.status = exitStatusOf(wait_status);
      break;
    }
    if (!signalled && processorTimeOf(child) >= limits.after) {
      kill(child, limits.signal_number);
      signalled = true;
      from = Clock::now();
    }
    if (Clock::now() - from > std::chrono::minutes(2)) {
      kill(child, SIGKILL);
      waitpid(child, &wait_status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - from).count();
  run.out = readFile(out);
  run.err = readFile(err);
  return run;
}

// A sanitizer's runtime reserves far more address space than the limit leaves, so these runs take
// the solver built without sanitizers (the same program otherwise).
constexpr rlim_t kAddressSpace = rlim_t{48} << 20;

TEST(MemoryBound, RunningOutOfMemoryEndsWithOneLineAndTheSectionOfWhatWasFound) {
  const Workspace w;
  writeFile(w.work / "dominoes.txt", kManyDominoes);
  const TimedRun run =
      runLimited(KORVANDEL_CUBE_UNSANITIZED,
                 {"--quiet", "--threads", "2", "--output", "out.txt", "dominoes.txt"}, w.work,
                 {kAddressSpace});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "korvandel-cube: out of memory: the search stopped; the section holds what it found\n");
  const format::PuzzleSection section = lastSection(w.file("out.txt"));
  EXPECT_FALSE(section.complete);
  EXPECT_EQ(section.stop, format::SearchStop::kOutOfMemory);
  EXPECT_GT(section.grids.size(), 0u);
  const std::string closing = "Search stopped: " + std::to_string(section.grids.size()) +
                              " distinct assemblies, " + std::to_string(section.assemblies) +
                              " assemblies in all\nStopped: out of memory\n";
  EXPECT_EQ(run.out, closing + "Section appended to out.txt\n");
}

// Counting only, the memory stays flat: under the limit that the run above runs out of, the search
// goes on until it is stopped.
TEST(CountOnly, KeepsItsMemoryFlat) {
  const Workspace w;
  writeFile(w.work / "dominoes.txt", kManyDominoes);
  const TimedRun run = runLimited(
      KORVANDEL_CUBE_UNSANITIZED,
      {"--quiet", "--count-only", "--threads", "2", "--output", "out.txt", "dominoes.txt"}, w.work,
      {kAddressSpace, SIGTERM, std::chrono::milliseconds(1500)});
  EXPECT_EQ(run.status, 143) << run.err;
  EXPECT_EQ(run.err, "");
  const format::PuzzleSection section = lastSection(w.file("out.txt"));
  EXPECT_FALSE(section.complete);
  EXPECT_TRUE(section.counted_only);
  EXPECT_GT(section.assemblies, 0);
  EXPECT_EQ(lastLines(w.file("out.txt"), 1),
            std::vector<std::string>{
                "Assemblies shown: none (--count-only); the distinct count is a lower bound"});
}

// A stop returns within seconds whatever was found: the run keeps millions of distinct assemblies
// in a second on a fast machine (a GiB in two), and after SIGINT writes them for at most three
// seconds. The bound here is generous for a loaded machine and a sanitized build.
TEST(MemoryBound, AStopEndsTheRunWithinSecondsOfTheSignal) {
  const Workspace w;
  writeFile(w.work / "dominoes.txt", kManyDominoes);
  const TimedRun run =
      runLimited(KORVANDEL_CUBE_EXE,
                 {"--quiet", "--max-memory", "2G", "--output", "/dev/null", "dominoes.txt"}, w.work,
                 {RLIM_INFINITY, SIGINT, std::chrono::milliseconds(1000)});
  EXPECT_LT(run.seconds, 10.0);
  ASSERT_TRUE(run.status == 130 || run.status == 3)
      << run.status << " " << run.err;  // 3: the bound came first
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front().rfind(run.status == 130 ? "Search interrupted: " : "Search stopped: ", 0),
            0u)
      << run.out;
  EXPECT_EQ(lines.back(), "Section appended to /dev/null");
}

// The JSON object of a run stopped by a signal says so. The signal comes once the search runs:
// before it, preparing the search (most of a second in a sanitized build), a stop ends the process.
TEST(MemoryBound, TheJsonObjectOfARunStoppedByASignalSaysSo) {
  const Workspace w;
  const TimedRun run = runLimited(
      KORVANDEL_CUBE_EXE,
      {"--json", "--threads", "2", "--output", "out.txt", shippedPuzzleFile("pentomino-3x4x5.txt")},
      w.work, {RLIM_INFINITY, SIGTERM, std::chrono::milliseconds(2000)});
  ASSERT_EQ(run.status, 143) << run.err;
  const nlohmann::json object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object.at("complete"), false);
  EXPECT_EQ(object.at("stopped"), "signal");
}

// A stop while the assemblies are taken apart ends the run as a stop in the search does: those
// not taken apart yet are not decided, and the section says the run was interrupted. The search
// of the 6 x 10 box takes half a second in a sanitized build; taking its 2339 assemblies apart on
// one thread, many seconds.
TEST(MemoryBound, AStopWhileTakingAssembliesApartLeavesTheRestNotDecided) {
  const Workspace w;
  const TimedRun run = runLimited(KORVANDEL_CUBE_EXE,
                                  {"--json", "--disassemble", "--threads", "1", "--output",
                                   "out.txt", shippedPuzzleFile("pentomino-6x10.txt")},
                                  w.work, {RLIM_INFINITY, SIGINT, std::chrono::milliseconds(3000)});
  ASSERT_EQ(run.status, 130) << run.err;
  const nlohmann::json object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object.at("complete"), false);
  EXPECT_EQ(object.at("stopped"), "signal");
  EXPECT_EQ(object.at("distinct"), 2339);
  const format::PuzzleSection section = lastSection(w.file("out.txt"));
  ASSERT_TRUE(section.disassembled);
  EXPECT_FALSE(section.complete);
  EXPECT_EQ(section.disassemblies.back().why, "the run was stopped before it was taken apart");
  EXPECT_LT(section.come_apart, 2339);
}

#endif

}  // namespace

}  // namespace korvandel::cli
