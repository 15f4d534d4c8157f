// Runs of the solver on many threads, in parts merged with --merge (by hand and through GNU
// parallel), and stopped by a signal (or not, when it was started with the signal ignored), as
// separate processes. A merge of the parts must give the whole run's section byte for byte; a
// merge of parts that do not make one search, or whose counts do not add up, is refused with one
// line, status 2 and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "format/puzzle_section_writer.h"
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

// The file made on one thread is the reference. Three threads and the default thread count must
// give the same bytes, so the order in which threads find assemblies must not show in the section.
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
  // The search resumes one character after the last match, so each notice is counted once, and two
  // notices run together on one line would still be seen as two.
  for (size_t at = report.out.find("Found distinct assembly "); at != std::string::npos;
       at = report.out.find("Found distinct assembly ", at + 1)) {
    ++notices;
    // The prefix searched for is 24 characters long, and after it comes a number with as many
    // digits as the running count. For the 10th notice " (" must stand at at + 26. This checks the
    // width of the number, not its value; a notice torn by another thread would break it.
    EXPECT_EQ(report.out.compare(at + 24 + std::to_string(notices).size(), 2, " ("), 0);
    std::string line = report.out.substr(at, report.out.find('\n', at) - at);
    // On Windows the console text ends its lines with CR LF. The CR is dropped so that the same
    // ending is checked on each platform.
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
  EXPECT_NE(w.file("p2.txt").find(textModeBytes("\nDistinct under: rotations\nPart: 2 of 3\n"
                                                "Cut: 480 work units, digest 7443374a3b42de11, korvandel-cube 1.0\n\n")),
            std::string::npos);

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
  EXPECT_EQ(object.at("strategy"), nullptr) << "a merge searches nothing";
  EXPECT_EQ(object.at("nodes"), nullptr);
  EXPECT_EQ(w.file("m.txt"), w.file("whole.txt"));
}

// 256 copies in 258 cells: grids of copy numbers up to 256, two bytes a cell, and the cut's digest
// in its wide form (two bytes a number); the parts merge to the whole run all the same.
TEST(ThreadsAndParts, PartsOfManyCopiesMergeToTheWholeRun) {
  const Workspace w;
  writeFile(w.work / "bar.txt", "box 2 3 43\npiece bar\nXXX\npiece unit 255\nX\n");
  w.solve({"--quiet", "--output", "whole.txt", "bar.txt"});
  w.solve({"--quiet", "--part", "1/2", "--output", "p1.txt", "bar.txt"});
  w.solve({"--quiet", "--part", "2/2", "--threads", "3", "--output", "p2.txt", "bar.txt"});
  EXPECT_NE(w.file("p1.txt").find(textModeBytes("Cut: 84 work units, digest 3df35c7b19a3c355, korvandel-cube 1.0\n")),
            std::string::npos);
  const ChildResult merge = w.run({"--merge", "--output", "merged.txt", "p2.txt", "p1.txt"});
  EXPECT_EQ(merge.status, 0) << merge.err;
  EXPECT_EQ(merge.out, textModeBytes("Search complete: 84 distinct assemblies, 332 assemblies in all\n"
                                     "Section appended to merged.txt\n"));
  EXPECT_EQ(w.file("merged.txt"), w.file("whole.txt"));
}

// The last section of a part file, edited, written to another file as a run writes it.
void writeEdited(const Workspace& w, const std::string& from, const std::string& to,
                 const std::function<void(format::PuzzleSection&)>& edit) {
  format::PuzzleSection section;
  io::FileError error;
  // A fatal assertion ends this helper but not the test that called it. The edited file is then
  // missing, and the case that names it fails later.
  ASSERT_TRUE(format::readLastPuzzleSection(w.file(from.c_str()), &section, &error)) << error.message;
  edit(section);
  // Mode "w" replaces an existing file and writes text-mode line ends, so the result holds exactly
  // one section, whatever the source file held before its last one.
  FILE* out = std::fopen((w.work / to).string().c_str(), "w");
  ASSERT_NE(out, nullptr);
  format::writePuzzleSection(out, section);
  std::fclose(out);
}

TEST(ThreadsAndParts, PartsThatMakeNoWholeSearchAreRefused) {
  const Workspace w;
  for (const char* k : {"1", "2", "3"}) {
    w.solve({"--quiet", "--part", std::string(k) + "/3", "--output", std::string("p") + k + ".txt", shippedPuzzleFile("soma.txt")});
    w.solve({"--quiet", "--mirror", "--part", std::string(k) + "/3", "--output", std::string("m") + k + ".txt",
             shippedPuzzleFile("soma.txt")});
  }
  // Parts edited, or as another build would write them. Lines of p1.txt: 4 the part, 5 the cut,
  // 34 assembly 1, 675 the totals (3840 assemblies of 160 classes of 24).
  using Section = format::PuzzleSection;
  writeEdited(w, "p1.txt", "up1.txt", [](Section& s) { ++s.assemblies; });
  writeEdited(w, "p1.txt", "down1.txt", [](Section& s) { --s.assemblies; });
  writeEdited(w, "p1.txt", "as2.txt", [](Section& s) { s.part.part = 2; });
  writeEdited(w, "p1.txt", "digest1.txt", [](Section& s) { s.cut.digest ^= 1; });
  writeEdited(w, "p1.txt", "units1.txt", [](Section& s) { ++s.cut.units; });
  writeEdited(w, "p2.txt", "version2.txt", [](Section& s) { s.cut.program = "korvandel-cube 0.9"; });
  for (const char* k : {"1", "2", "3"}) {
    writeEdited(w, std::string("p") + k + ".txt", std::string("huge") + k + ".txt",
                [](Section& s) { s.assemblies = 999999999999999999; });
  }
  writeEdited(w, "p1.txt", "less1.txt", [](Section& s) { s.grids.erase(s.grids.begin()); });
  writeEdited(w, "p1.txt", "twice1.txt",
              [](Section& s) { s.grids.insert(s.grids.begin(), s.grids.front()); });
  // The first class of mirror part 1 has assemblies in part 2's units too, 24 in part 1's.
  writeEdited(w, "m1.txt", "mless1.txt", [](Section& s) {
    s.grids.erase(s.grids.begin());
    s.assemblies -= 24;
  });
  w.solve({"--quiet", "--part", "3/3", "--output", "corner3.txt", shippedPuzzleFile("corner.txt")});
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
  std::string retitled = w.file("p3.txt");
  retitled.replace(retitled.find("'Soma cube'"), 11, "'caf\xE9'");
  writeFile(w.work / "retitled3.txt", retitled);

  struct Case {
    std::vector<std::string> parts;
    std::string error;
  };
  const Case cases[] = {
      {{"p1.txt", "p2.txt"}, "korvandel-cube: --merge: part 3 of 3 is missing"},
      {{"p1.txt", "p2.txt", "p1.txt", "p3.txt"},
       "p1.txt:4: part 1 is given twice (also in p1.txt)"},
      {{"p1.txt", "p2.txt", "corner3.txt"}, "corner3.txt:1: another puzzle than in p1.txt"},
      {{"p1.txt", "p2.txt", "m3.txt"}, "m3.txt:3: another convention than in p1.txt"},
      {{"p1.txt", "q2.txt"}, "q2.txt:4: a part of 4, but p1.txt holds a part of 3"},
      {{"p1.txt", "p2.txt", "stopped3.txt"},
       std::string("stopped3.txt:") + std::to_string(last_line) +
           ": part 3 of 3 was interrupted: run it again"},
      {{"p1.txt", "p2.txt", "bound3.txt"},
       std::string("bound3.txt:") + std::to_string(std::stoi(lineCount("bound3.txt")) - 1) +
           ": part 3 of 3 stopped: run it again"},
      {{"p1.txt", "p2.txt", "counted3.txt"},
       "counted3.txt:" + lineCount("counted3.txt") +
           ": part 3 of 3 was counted with --count-only: without its grids it cannot be merged"},
      {{"whole.txt"},
       "whole.txt:1: the section of a whole search, not of a part (no 'Part: K of N' line)"},
      {{"p1.txt", "p2.txt", "damaged3.txt"},
       "damaged3.txt:35: assembly 1: no copy number 1 to 7 where target cell (0, 0, 0) is"},
      {{"up1.txt", "p2.txt", "p3.txt"},
       "up1.txt:675: 3841 assemblies in all, but the classes of its 160 distinct assemblies hold "
       "3840 in the "
       "work units of part 1 of 3"},
      {{"p2.txt", "p3.txt", "down1.txt"},
       "down1.txt:675: 3839 assemblies in all, but the classes of its 160 distinct assemblies hold "
       "3840 in the "
       "work units of part 1 of 3"},
      {{"p1.txt", "as2.txt", "p3.txt"},
       "as2.txt:34: assembly 1 lies in no work unit of part 2 of 3"},
      {{"digest1.txt", "p2.txt", "p3.txt"},
       "digest1.txt:5: a search cut into 480 work units, digest 7443374a3b42de10, but this build "
       "of "
       "korvandel-cube 1.0 cuts it into 480 work units, digest 7443374a3b42de11"},
      {{"p2.txt", "p3.txt", "units1.txt"},
       "units1.txt:5: a search cut into 481 work units, digest 7443374a3b42de11, but this build of "
       "korvandel-cube 1.0 cuts it into 480 work units, digest 7443374a3b42de11"},
      {{"p1.txt", "version2.txt", "p3.txt"},
       "version2.txt:5: a part made by korvandel-cube 0.9, not by this korvandel-cube 1.0"},
      {{"huge1.txt", "huge2.txt", "huge3.txt"},
       "huge1.txt:675: 999999999999999999 assemblies in all, but the classes of its 160 distinct "
       "assemblies hold "
       "3840 in the work units of part 1 of 3"},
      {{"less1.txt", "p2.txt", "p3.txt"},
       "less1.txt:671: 3840 assemblies in all, but the classes of its 159 distinct assemblies hold "
       "3816 in the "
       "work units of part 1 of 3"},
      {{"twice1.txt", "p2.txt", "p3.txt"}, "twice1.txt:38: assembly 2 is the one before again"},
      {{"mless1.txt", "m2.txt", "m3.txt"},
       "mless1.txt: part 1 of 3 lacks a distinct assembly that lies in its work units (assembly 2 "
       "of m2.txt)"},
      {{"p1.txt", "p2.txt", "none.txt"}, "none.txt: cannot open: No such file or directory"},
      {{"empty.txt"}, "empty.txt: holds no complete section of a puzzle run"},
      {{"p1.txt", "p2.txt", "retitled3.txt"},
       "retitled3.txt:1: the title 'caf\\xe9' is not well-formed UTF-8"},
  };
  const std::vector<std::string> before = w.files();
  for (const Case& c : cases) {
    for (const char* report : {"--quiet", "--json"}) {
      SCOPED_TRACE(c.error + " " + report);
      std::vector<std::string> args = {"--merge", report};
      args.insert(args.end(), c.parts.begin(), c.parts.end());
      const ChildResult result = w.run(args);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, textModeBytes(c.error + "\n"));
      EXPECT_EQ(w.files(), before) << "nothing written";
    }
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
    Workspace().expectUsageError(args);
  }
}

#ifndef _WIN32

// Four parts through GNU parallel on this machine, as the README shows, then merged.
TEST(ThreadsAndParts, FourPartsThroughGnuParallelMergeToTheWholeRun) {
  const std::string parallel = KORVANDEL_GNU_PARALLEL;
  if (parallel.empty()) GTEST_SKIP() << "GNU parallel is not installed";
  const Workspace w;
  w.solve({"--quiet", "--mirror", "--output", "whole.txt", shippedPuzzleFile("soma.txt")});
  // GNU parallel puts each value after ":::" in place of {}, so the first job runs --part 1/4 with
  // --output part1.txt, and -j 4 lets all four run at once. Its exit status is 0 only if every job
  // succeeded.
  const ChildResult parts = runProgram(parallel, {"--will-cite", "-j", "4", KORVANDEL_CUBE_EXE, "--quiet", "--mirror",
                                                  "--part", "{}/4", "--output", "part{}.txt", shippedPuzzleFile("soma.txt"),
                                                  ":::", "1", "2", "3", "4"},
                                       w.work);
  ASSERT_EQ(parts.status, 0) << parts.err;
  w.solve({"--merge", "part1.txt", "part2.txt", "part3.txt", "part4.txt"});
  EXPECT_EQ(w.file("merged-solutions.txt"), w.file("whole.txt"));
}

// Starts the solver in dir with its console in dir/stdout.txt and `ignored` (0: none) ignored from
// its start, as nohup or a shell's trap '' leaves a signal, and waits until it has announced an
// assembly there (the console reaches the file only once the search has found some, whatever the
// load on the machine). Returns its process id.
pid_t startSolver(const std::vector<std::string>& args, const fs::path& dir, int ignored = 0) {
  std::vector<std::string> words;
  std::vector<char*> argv = execArguments(KORVANDEL_CUBE_EXE, args, &words);
  const pid_t child = fork();
  if (child == 0) {
    // Opened before chdir, so that a relative dir still leads to the right file.
    const int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child leaves with _exit, so it neither runs the test program's exit handlers nor flushes
    // its copied output buffers. Status 126 means the setup failed and 127 that exec did, and
    // neither is a status the tests expect.
    if (out < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    if (ignored != 0) signal(ignored, SIG_IGN);  // exec keeps a signal ignored
    execv(argv[0], argv.data());
    _exit(127);
  }
  for (int tries = 0; tries < 12000; ++tries) {  // at most a minute
    // Until the child has created the file the stream reads as empty and the polling goes on. The
    // directory must hold no stdout.txt from an earlier start: an old notice in it could end the
    // wait before the child truncates the file.
    std::ifstream console(dir / "stdout.txt");
    const std::string text((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
    if (text.find("Found distinct assembly") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The child is returned even if no notice came in time. The callers' checks of the status and
  // the section then decide. The caller must also wait for the child.
  return child;
}

int exitStatus(pid_t child) {
  int wait_status = 0;
  // Blocks until the child ends and reaps it, so this may be called just once for a process id,
  // and no signal may be sent to that id afterwards.
  waitpid(child, &wait_status, 0);
  return exitStatusOf(wait_status);
}

// Sends the solver `signal_number` once it has found an assembly; returns the exit status.
int runAndStop(const std::vector<std::string>& args, const fs::path& dir, int signal_number) {
  const pid_t child = startSolver(args, dir);
  // The search has already announced an assembly here, which is why the section can be expected to
  // hold more than none.
  kill(child, signal_number);
  return exitStatus(child);
}

// The section a stopped run appended after `earlier`, read back, interrupted.
format::PuzzleSection interruptedSection(const std::string& text, const std::string& earlier) {
  EXPECT_EQ(text.substr(0, earlier.size()), earlier) << "the earlier section is kept";
  format::PuzzleSection section;
  io::FileError error;
  // Not a fatal assertion, since those need a function that returns void. After a failed read the
  // checks below go on with whatever the section holds.
  EXPECT_TRUE(format::readLastPuzzleSection(text, &section, &error)) << error.line << ": " << error.message;
  EXPECT_EQ(section.lines.banner, 1 + static_cast<int>(std::count(earlier.begin(), earlier.end(), '\n')));
  EXPECT_FALSE(section.complete);
  EXPECT_GT(section.assemblies, 0);
  EXPECT_LT(section.assemblies, 31520);
  return section;
}

TEST(ThreadsAndParts, ASignalStopsTheRunWithAWholeSectionOfWhatWasFound) {
  struct Case {
    int signal_number;
    const char* threads;
    int status;
  };
  for (const Case& c : {Case{SIGTERM, "1", 143}, Case{SIGINT, "4", 130}, Case{SIGHUP, "2", 129}}) {
    SCOPED_TRACE(c.status);
    const Workspace w;
    w.solve({"--quiet", "--output", "out.txt", shippedPuzzleFile("corner.txt")});
    const std::string earlier = w.file("out.txt");
    // The 3 x 4 x 5 box finds its first assemblies at once and takes seconds for all of them.
    EXPECT_EQ(runAndStop({"--threads", c.threads, "--output", "out.txt", shippedPuzzleFile("pentomino-3x4x5.txt")},
                         w.work, c.signal_number),
              c.status);
    const format::PuzzleSection section = interruptedSection(w.file("out.txt"), earlier);
    const std::string console = w.file("stdout.txt");
    EXPECT_NE(console.find(std::string("\n\nSearch interrupted: ") +
                           std::to_string(section.grids.size()) + " distinct assemblies, " +
                           std::to_string(section.assemblies) +
                           " assemblies in all\nSection appended to out.txt\n"),
              std::string::npos)
        << console;
  }
}

// A signal the run was started with ignored stays ignored: the stop comes only with SIGTERM.
TEST(ThreadsAndParts, ASignalIgnoredFromTheStartStaysIgnored) {
  for (const int ignored : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(ignored);
    const Workspace w;
    const std::vector<std::string> args = {"--threads", "1", "--output", "out.txt",
                                           shippedPuzzleFile("pentomino-3x4x5.txt")};
    const pid_t child = startSolver(args, w.work, ignored);
    kill(child, ignored);
    // Past the preparing of the search, after which SIGTERM stops it with a section.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(child, SIGTERM);
    EXPECT_EQ(exitStatus(child), 143);
    interruptedSection(w.file("out.txt"), "");
  }
}

#endif

}  // namespace

}  // namespace korvandel::cli
