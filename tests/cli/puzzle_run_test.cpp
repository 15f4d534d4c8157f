// Runs the solver on puzzle files as a separate process, on every platform: the section it
// appends, read through format's reader and re-checked grid by grid on the tests' own geometry
// (tests/oracle: each copy a rotation of its piece, every target cell covered once, each grid its
// class's representative and no two grids one assembly); --json, --help, --version; the table
// of bad input, each refused with one line (quoted input shown escaped), status 2, nothing on
// standard output and no file written; an output that is an input, refused alike; file names that
// are not UTF-8; and a section that could not be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "format/solution_file.h"
#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/oracle/assembly_classes.h"
#include "tests/test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace korvandel::cli {

using namespace oracle;
using namespace test_support;

namespace {

namespace fs = std::filesystem;

using oracle::Point;  // x, y, z


using Workspace = SolverWorkspace;


// ---- The section, read through format's reader into the test's own terms ----

struct SectionPiece {
  std::string name;
  std::vector<Point> cubes;
  int copies = 0;
  int first = 0;
};

struct Section {
  std::string title;
  bool mirror = false;
  Point box{};
  std::set<Point> target;
  std::vector<SectionPiece> pieces;
  std::vector<std::map<Point, int>> grids;  // copy number of every target cell
  long long distinct = -1;
  long long assemblies = -1;
};

Point pointOf(const geometry::Cell& c) { return {c.x, c.y, c.z}; }

// The file's one section, whose grid rows the writer writes at full width.
Section parseSection(const std::string& text) {
  format::PuzzleSection read;
  io::FileError error;
  EXPECT_TRUE(format::readLastPuzzleSection(text, &read, &error)) << error.line << ": " << error.message;
  const std::vector<std::string> lines = linesOf(text);
  EXPECT_EQ(read.lines.banner, 1);
  EXPECT_EQ(read.lines.last, static_cast<int>(lines.size()))
      << "the section ends with its closing lines";
  Section s;
  s.title = read.title;
  s.mirror = read.mirror;
  const puzzle::Puzzle& puzzle = read.puzzle;
  s.box = {puzzle.box.x, puzzle.box.y, puzzle.box.z};
  for (const geometry::Cell& c : puzzle.target) s.target.insert(pointOf(c));
  int first = 1;
  for (const puzzle::PuzzlePiece& piece : puzzle.pieces) {
    SectionPiece p{piece.name, {}, piece.copies, first};
    for (const geometry::Cell& c : piece.cubes) p.cubes.push_back(pointOf(c));
    s.pieces.push_back(p);
    first += piece.copies;
  }
  const size_t width = static_cast<size_t>(s.box[2] * (3 * s.box[0] + 2) - 2);
  for (size_t g = 0; g < read.grids.size(); ++g) {
    std::map<Point, int> grid;
    for (size_t i = 0; i < puzzle.target.size(); ++i) {
      grid[pointOf(puzzle.target[i])] = static_cast<unsigned char>(read.grids[g][i]);
    }
    s.grids.push_back(grid);
    for (int y = 0; y < s.box[1]; ++y) {
      EXPECT_EQ(lines.at(static_cast<size_t>(read.lines.grids[g] + y)).size(), width) << "full-width grid lines";
    }
  }
  s.distinct = static_cast<long long>(read.grids.size());
  s.assemblies = read.assemblies;
  return s;
}

int pieceOfCopy(const Section& s, int number) {
  for (size_t p = 0; p < s.pieces.size(); ++p)
    if (number >= s.pieces[p].first && number < s.pieces[p].first + s.pieces[p].copies) return static_cast<int>(p);
  return -1;
}

// Each grid covers every target cell once with copies that are rotations of their pieces.
void expectGridsAreAssemblies(const Section& s) {
  int copies = 0;
  for (const SectionPiece& p : s.pieces) copies += p.copies;
  for (size_t g = 0; g < s.grids.size(); ++g) {
    std::set<Point> covered;
    std::map<int, std::vector<Point>> cells_of;
    for (const auto& [cell, number] : s.grids[g]) {
      covered.insert(cell);
      cells_of[number].push_back(cell);
    }
    EXPECT_EQ(covered, s.target) << "grid " << g + 1 << " covers the target and nothing else";
    EXPECT_EQ(cells_of.size(), static_cast<size_t>(copies)) << "grid " << g + 1 << " uses every copy";
    for (const auto& [number, cells] : cells_of) {
      const int p = pieceOfCopy(s, number);
      ASSERT_GE(p, 0) << "grid " << g + 1 << " copy " << number;
      EXPECT_TRUE(oracle::sameUpToRotation(cells, s.pieces[static_cast<size_t>(p)].cubes))
          << "grid " << g + 1 << " copy " << number << " is a rotation of '" << s.pieces[static_cast<size_t>(p)].name << "'";
    }
  }
}

// The classes of the section's assemblies by their definition, on the tests' own geometry.
oracle::AssemblyClasses classesOf(const Section& s) {
  std::vector<oracle::PieceKind> kinds;
  for (const SectionPiece& p : s.pieces) kinds.push_back({p.cubes, p.copies});
  const std::vector<Point> target(s.target.begin(), s.target.end());
  return oracle::AssemblyClasses(target, kinds, s.mirror);
}

// Each grid is its own class's representative, the grids ascend, and no two are one assembly.
void expectGridsAreDistinctRepresentatives(const Section& s) {
  const oracle::AssemblyClasses classes = classesOf(s);
  for (size_t p = 0; p < s.pieces.size(); ++p) {
    EXPECT_EQ(s.pieces[p].first, classes.firstNumber(static_cast<int>(p))) << "piece " << p + 1;
  }
  std::vector<Point> scan(s.target.begin(), s.target.end());
  std::sort(scan.begin(), scan.end(), oracle::scanBefore);
  std::vector<std::string> shown;
  for (const auto& grid : s.grids) {
    std::string form;
    for (const Point& c : scan) form += static_cast<char>(grid.at(c));
    EXPECT_EQ(classes.representative(form), form)
        << "grid " << shown.size() + 1 << " is its representative";
    if (!shown.empty()) {
      EXPECT_LT(shown.back(), form) << "grid " << shown.size() + 1 << " follows the one before";
    }
    shown.push_back(form);
  }
}

Section sectionOfRun(const Workspace& w, const std::vector<std::string>& args, const char* file) {
  const ChildResult result = w.run(args);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  return parseSection(readFile(w.work / file));
}

struct SectionCase {
  const char* puzzle;
  bool mirror;
  long long distinct;
  long long assemblies;
};

const SectionCase kSectionCases[] = {
    {"korvandel.txt", false, 2, 48},       {"korvandel.txt", true, 2, 48},
    {"soma.txt", true, 240, 11520},        {"blocks-and-units.txt", false, 1, 8},
    {"frame.txt", true, 1, 2},             {"turn-over.txt", false, 1, 2},
    {"no-solution.txt", false, 0, 0},
};

TEST(PuzzleRun, EverySectionGridIsACheckedDistinctAssembly) {
  for (const SectionCase& c : kSectionCases) {
    SCOPED_TRACE(std::string(c.puzzle) + (c.mirror ? " --mirror" : ""));
    const Workspace w;
    std::vector<std::string> args = {"--quiet", shippedPuzzleFile(c.puzzle)};
    if (c.mirror) args.insert(args.begin(), "--mirror");
    const Section s = sectionOfRun(w, args, (fs::path(c.puzzle).stem().string() + "-solutions.txt").c_str());
    EXPECT_EQ(s.mirror, c.mirror);
    EXPECT_EQ(s.distinct, c.distinct);
    EXPECT_EQ(s.assemblies, c.assemblies);
    EXPECT_EQ(static_cast<long long>(s.grids.size()), c.distinct);
    expectGridsAreAssemblies(s);
    expectGridsAreDistinctRepresentatives(s);
  }
}

// The JSON object's grids, checked again as the section's are, on the tests' own geometry: each
// an assembly of the puzzle and its class's representative, in the section's order.
TEST(PuzzleRun, TheJsonObjectsGridsAreTheSectionsCheckedAgain) {
  for (const SectionCase& c : {kSectionCases[2], kSectionCases[4], kSectionCases[6]}) {
    SCOPED_TRACE(c.puzzle);
    const Workspace w;
    std::vector<std::string> args = {"--json", "--grids", "--output", "out.txt",
                                     shippedPuzzleFile(c.puzzle)};
    if (c.mirror) args.insert(args.begin(), "--mirror");
    const ChildResult result = w.run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json object = nlohmann::json::parse(result.out);
    Section s = parseSection(readFile(w.work / "out.txt"));
    std::vector<Point> cells;
    for (const auto& cell : object.at("cells")) cells.push_back({cell[0], cell[1], cell[2]});
    EXPECT_EQ(std::set<Point>(cells.begin(), cells.end()), s.target);
    std::vector<std::string> copies;
    for (const SectionPiece& piece : s.pieces)
      copies.insert(copies.end(), piece.copies, piece.name);
    EXPECT_EQ(object.at("copies").get<std::vector<std::string>>(), copies);
    std::vector<std::map<Point, int>> grids;
    for (const auto& numbers : object.at("grids")) {
      std::map<Point, int>& grid = grids.emplace_back();
      for (size_t i = 0; i < cells.size(); ++i) grid[cells[i]] = numbers.at(i);
    }
    EXPECT_EQ(grids, s.grids) << "the section's grids";
    s.grids = grids;
    expectGridsAreAssemblies(s);
    expectGridsAreDistinctRepresentatives(s);
  }
  const Workspace w;
  EXPECT_EQ(w.run({"--grids", shippedPuzzleFile("corner.txt")}).status, 2);  // needs --json
}

TEST(PuzzleRun, ASectionHoldsThePuzzleAsDrawn) {
  const Workspace w;
  const Section s = sectionOfRun(w, {"--output", "out.txt", shippedPuzzleFile("frame.txt")}, "out.txt");
  EXPECT_EQ(s.title, "Frame");
  EXPECT_EQ(s.box, (Point{3, 3, 1}));
  EXPECT_EQ(s.target.count({1, 1, 0}), 0u) << "the hole";
  ASSERT_EQ(s.pieces.size(), 1u);
  EXPECT_EQ(s.pieces[0].name, "domino");
  EXPECT_EQ(s.pieces[0].copies, 4);
  const std::string text = textModeBytes(
      "Korvandel Cube Solver - puzzle 'Frame'\n\nDistinct under: rotations\n\n"
      "Target: 8 cells in a 3 x 3 x 1 box\n  X  X  X\n  X  .  X\n  X  X  X\n\n"
      "Piece 1 'domino': 2 cubes, 4 copies numbered 1-4, 3 orientations\n  X  X\n\n"
      "Assembly 1\n  1  1  2\n  3     2\n  3  4  4\n\n"
      "Search complete: 1 distinct assemblies, 2 assemblies in all\n");
  EXPECT_EQ(readFile(w.work / "out.txt"), text);
  // A second run appends a second section.
  EXPECT_EQ(w.run({"--quiet", "--output", "out.txt", shippedPuzzleFile("frame.txt")}).status, 0);
  EXPECT_EQ(readFile(w.work / "out.txt"), text + text);
}

TEST(PuzzleRun, ConsoleReportQuietAndJson) {
  const Workspace w;
  // On one thread the notices come in search order, numbered as found.
  const ChildResult report = w.run({"--threads", "1", shippedPuzzleFile("korvandel.txt")});
  EXPECT_EQ(report.status, 0);
  const std::vector<std::string> lines = linesOf(report.out);
  EXPECT_EQ(lines.front(), "Korvandel Cube Solver - puzzle 'Korvandel cube'");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Found distinct assembly 1 (24 assemblies in all so far)"), 1);
  EXPECT_EQ(lines[lines.size() - 2], "Search complete: 2 distinct assemblies, 48 assemblies in all");
  EXPECT_EQ(lines.back(), "Section appended to korvandel-solutions.txt");

  const ChildResult quiet = w.run({"--quiet", shippedPuzzleFile("korvandel.txt")});
  EXPECT_EQ(quiet.out, textModeBytes("Search complete: 2 distinct assemblies, 48 assemblies in all\n"
                                     "Section appended to korvandel-solutions.txt\n"));

  const ChildResult json = w.run({"--json", "--mirror", "--output", "j.txt", shippedPuzzleFile("soma.txt")});
  EXPECT_EQ(json.status, 0);
  const nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object.at("distinct"), 240);
  EXPECT_EQ(object.at("assemblies"), 11520);
  EXPECT_EQ(object.at("mirror"), true);
  EXPECT_EQ(object.at("complete"), true);
  EXPECT_TRUE(object.at("stopped").is_null());
  EXPECT_EQ(object.at("written"), true);
  EXPECT_TRUE(object.at("seconds").is_number());
  EXPECT_EQ(object.at("strategy"), "first-empty-cell");
  EXPECT_GT(object.at("nodes"), 0);
  EXPECT_EQ(parseSection(readFile(w.work / "j.txt")).distinct, 240);

  // A strategy forced: the same section, its own tree.
  const ChildResult forced = w.run({"--json", "--mirror", "--strategy", "fewest-options", "--output",
                                    "f.txt", shippedPuzzleFile("soma.txt")});
  EXPECT_EQ(forced.status, 0);
  const nlohmann::json fewest = nlohmann::json::parse(forced.out);
  EXPECT_EQ(fewest.at("strategy"), "fewest-options");
  EXPECT_NE(fewest.at("nodes"), object.at("nodes"));
  EXPECT_EQ(readFile(w.work / "f.txt"), readFile(w.work / "j.txt"));
}

TEST(PuzzleRun, HelpVersionAndUsageErrorsRunNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out_holds;  // nullptr: standard output empty
    const char* err_holds;  // nullptr: standard error empty
  };
  const std::string puzzle = shippedPuzzleFile("corner.txt");
  const Case cases[] = {
      {{"--help"}, 0, "--mirror", nullptr},
      {{"-h", puzzle}, 0, "--output FILE", nullptr},
      {{"--version"}, 0, "korvandel-cube 1.0", nullptr},
      {{"--frobnicate", puzzle}, 2, nullptr, "--frobnicate"},
      {{"--output"}, 2, nullptr, "--output"},
      {{"--output", "", puzzle}, 2, nullptr, "korvandel-cube: --output: an empty file name\n"},
      {{"--output=", "--quiet", puzzle}, 2, nullptr, "korvandel-cube: --output: an empty file name\n"},
      // Arguments quoted in a message are shown escaped, CLI11's messages too.
      {{"--frob\x1b]0;owned\x07", puzzle}, 2, nullptr, "--frob\\x1b]0;owned\\x07\n"},
      {{puzzle, "second\r.txt"}, 2, nullptr, "a second puzzle file: second\\r.txt\n"},
      {{"--quiet"}, 2, nullptr, "PUZZLE_FILE"},
      {{puzzle, puzzle}, 2, nullptr, "korvandel-cube: "},
      {{"--exact-cover", "--json", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", "--output", "out.txt", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", "--mirror", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", "--threads", "2", puzzle}, 2, nullptr, "excludes"},
      {{"--strategy", "dancing", puzzle}, 2, nullptr,
       "--strategy: 'dancing' is not a search strategy: one of auto, first-empty-cell, fewest-options"},
      {{"--strategy", "auto", "--part", "1/2", puzzle}, 2, nullptr, "excludes"},
      {{"--strategy", "auto", "--exact-cover", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", puzzle}, 0, "x0y0z0 x1y0z0 x0y1z0 x1y1z0 x0y0z1 x1y0z1 x0y1z1 x1y1z1 p1 p2 p3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Workspace w;
    const ChildResult result = w.run(c.args);
    EXPECT_EQ(result.status, c.status);
    if (c.out_holds) {
      EXPECT_NE(result.out.find(c.out_holds), std::string::npos) << result.out;
    } else {
      EXPECT_EQ(result.out, "");
    }
    if (c.err_holds) {
      EXPECT_NE(result.err.find(textModeBytes(c.err_holds)), std::string::npos) << result.err;
    } else {
      EXPECT_EQ(result.err, "");
    }
    EXPECT_TRUE(w.files().empty()) << "no file written";
  }
}

// The exact-cover problem of a puzzle, counted by the reference exact-cover program (built from
// its C source into the build tree): its covers are the assemblies with identical copies told
// apart, so the count divided by the product of the factorials of the copy counts is the solver's.
#ifdef KORVANDEL_PEER_DLX_EXE
TEST(PuzzleRun, TheExactCoverProblemHasTheSolversCounts) {
  for (const char* puzzle : {"corner.txt", "korvandel.txt", "soma.txt", "blocks-and-units.txt", "frame.txt",
                             "turn-over.txt", "no-solution.txt"}) {
    SCOPED_TRACE(puzzle);
    const Workspace w;
    const ChildResult problem = w.run({"--exact-cover", shippedPuzzleFile(puzzle)});
    ASSERT_EQ(problem.status, 0) << problem.err;
    EXPECT_TRUE(w.files().empty()) << "no solution file";
    writeFile(w.scratch.path() / "problem.dlx", problem.out);
    const fs::path counted = w.scratch.path() / "peer.json";
    const std::string command = std::string("'") + KORVANDEL_PEER_DLX_EXE + "' < '" +
                                (w.scratch.path() / "problem.dlx").string() + "' > '" + counted.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const long long covers = nlohmann::json::parse(readFile(counted)).at("covers");

    const Section s = sectionOfRun(w, {"--quiet", "--output", "out.txt", shippedPuzzleFile(puzzle)}, "out.txt");
    long long permutations = 1;
    for (const SectionPiece& p : s.pieces)
      for (int k = 2; k <= p.copies; ++k) permutations *= k;
    EXPECT_EQ(covers % permutations, 0);
    EXPECT_EQ(covers / permutations, s.assemblies);
  }
}

// Beyond 128 cells: eight plates fill an 8 x 8 x 8 cube three ways, each counted 8! times.
TEST(PuzzleRun, TheExactCoverProblemOfALargeTarget) {
  const Workspace w;
  std::string plates = "box 8 8 8\npiece plate 8\n";
  for (int row = 0; row < 8; ++row) plates += "XXXXXXXX\n";
  writeFile(w.work / "plates.txt", plates);
  const ChildResult problem = w.run({"--exact-cover", "plates.txt"});
  ASSERT_EQ(problem.status, 0) << problem.err;
  EXPECT_EQ(problem.out.rfind(textModeBytes("| 512 target cells, 8 piece copies\n"), 0), 0u);
  writeFile(w.scratch.path() / "problem.dlx", problem.out);
  const fs::path counted = w.scratch.path() / "peer.json";
  const std::string command = std::string("'") + KORVANDEL_PEER_DLX_EXE + "' < '" +
                              (w.scratch.path() / "problem.dlx").string() + "' > '" + counted.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(nlohmann::json::parse(readFile(counted)).at("covers"), 3 * 40320);
}
#endif

// A bad puzzle file is refused with the reader's fault as one line "FILE:LINE: message" (or
// "FILE: message" for a fault on no one line) on standard error, status 2, an empty standard
// output and no file written. The reader's faults, each with its line and message, are tabled in
// tests/puzzle/puzzle_file_test.cpp; here one of each kind: on a line, on none, found only when
// the problem is built, and found in reading the file.
struct BadInput {
  const char* name;
  std::string text;   // written to bad.txt
  const char* error;  // the whole line on standard error
};

const BadInput kBadInputs[] = {
    {"unknown keyword", "box 1 1 1\nshape A\nX\n", "bad.txt:2: unknown keyword 'shape' (expected title, box, target or piece)"},
    {"no target", "\n\npiece A\nX\n", "bad.txt: no box or target"},
    {"fits nowhere", "box 2 2 1\npiece unit\nX\npiece bar\nXXX\n", "bad.txt:4: piece 'bar' fits nowhere in the target"},
    {"control characters", "box 1 1 1\npiece a\nX\nt\x1b]0;owned\x07\r\n",
     "bad.txt:4: unknown keyword 't\\x1b]0;owned\\x07' (expected title, box, target or piece)"},
    {"a title not UTF-8", "title caf\xE9\nbox 2 1 1\npiece a\nXX\n",
     "bad.txt:1: the title 'caf\\xe9' is not well-formed UTF-8"},
    {"over 1 MiB", "box 1 1 1\npiece A\nX\n" + std::string(1 << 20, '\n'), "bad.txt: is larger than 1 MiB (the limit)"},
};

void expectRefused(const Workspace& w, const std::string& file, const std::string& error) {
  const std::vector<std::string> before = w.files();
  const ChildResult result = w.run({"--json", "--output", "out.txt", file});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, textModeBytes(error + "\n"));
  EXPECT_EQ(w.files(), before) << "no file written";
}

TEST(PuzzleRun, BadInputIsRefusedWithOneLineAndNothingWritten) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.name);
    const Workspace w;
    writeFile(w.work / "bad.txt", c.text);
    expectRefused(w, "bad.txt", c.error);
  }
}

TEST(PuzzleRun, FilesThatAreNoPuzzleFilesAreRefused) {
  const Workspace w;
  fs::create_directories(w.work / "dir");
  expectRefused(w, "missing.txt", "missing.txt: cannot open: No such file or directory");
  expectRefused(w, "dir", "dir: is a directory, not a puzzle file");
#ifndef _WIN32
  ASSERT_EQ(mkfifo((w.work / "fifo").c_str(), 0644), 0);
  expectRefused(w, "fifo", "fifo: is not a regular file");  // and does not block on it
  writeFile(w.work / "locked.txt", "box 1 1 1\npiece A\nX\n");
  fs::permissions(w.work / "locked.txt", fs::perms::none);
  if (getuid() != 0) expectRefused(w, "locked.txt", "locked.txt: cannot open: Permission denied");
  expectRefused(w, "missing\x1b[2J.txt", "missing\\x1b[2J.txt: cannot open: No such file or directory");
#endif
}

// Appending to a file the run reads would spoil it for the next run: refused, whatever name or
// link leads to it, with one line on standard error, status 2 and nothing written.
TEST(PuzzleRun, AnOutputThatIsAnInputIsRefused) {
  const Workspace w;
  writeFile(w.work / "c.txt", readFile(shippedPuzzleFile("corner.txt")));
  for (const char* k : {"1", "2"}) {
    w.solve({"--quiet", "--part", std::string(k) + "/2", "--output", std::string("p") + k + ".txt", "c.txt"});
  }
  fs::copy_file(w.work / "p1.txt", w.work / "merged-solutions.txt");
  fs::create_hard_link(w.work / "c.txt", w.work / "hard.txt");
#ifndef _WIN32
  fs::create_symlink("c.txt", w.work / "link.txt");
#endif
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--output", "c.txt", "c.txt"}, "c.txt: is also the output file c.txt"},
      {{"--json", "--output", "./c.txt", "c.txt"}, "c.txt: is also the output file ./c.txt"},
      {{"--output", "hard.txt", "c.txt"}, "c.txt: is also the output file hard.txt"},
#ifndef _WIN32
      {{"--output", "link.txt", "c.txt"}, "c.txt: is also the output file link.txt"},
#endif
      {{"--merge", "--output", "p1.txt", "p1.txt", "p2.txt"}, "p1.txt: is also the output file p1.txt"},
      {{"--merge", "p2.txt", "merged-solutions.txt"},
       "merged-solutions.txt: is also the output file merged-solutions.txt"},
  };
  const std::vector<std::string> before = w.files();
  const std::string puzzle = w.file("c.txt");
  const std::string part = w.file("p1.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    w.expectRefusal(c.args, c.error);
    EXPECT_EQ(w.files(), before);
    EXPECT_EQ(w.file("c.txt"), puzzle);
    EXPECT_EQ(w.file("p1.txt"), part);
  }
}

#ifndef _WIN32

// A file name that is not UTF-8: the JSON object holds U+FFFD for each stray byte, the default
// title is the name shown escaped, and the parts of such a run merge.
TEST(PuzzleRun, FileNamesThatAreNotUtf8KeepTheJsonWhole) {
  const Workspace w;
  writeFile(w.work / "\xFF.txt", "box 2 1 1\npiece a\nXX\n");
  const ChildResult run = w.run({"--json", "\xFF.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object.at("puzzle"), "\\xff");
  EXPECT_EQ(object.at("puzzle_file"), "\xEF\xBF\xBD.txt");
  EXPECT_EQ(object.at("output"), "\xEF\xBF\xBD-solutions.txt");
  EXPECT_EQ(linesOf(w.file("\xFF-solutions.txt")).front(), "Korvandel Cube Solver - puzzle '\\xff'");

  w.solve({"--quiet", "--part", "1/2", "--output", "p\xFE-1.txt", "\xFF.txt"});
  w.solve({"--quiet", "--part", "2/2", "--output", "p\xFE-2.txt", "\xFF.txt"});
  const ChildResult merge = w.run({"--merge", "--json", "--output", "m\xFE.txt", "p\xFE-1.txt", "p\xFE-2.txt"});
  ASSERT_EQ(merge.status, 0) << merge.err;
  const nlohmann::json merged = nlohmann::json::parse(merge.out);
  EXPECT_EQ(merged.at("puzzle"), "\\xff");
  EXPECT_EQ(merged.at("output"), "m\xEF\xBF\xBD.txt");
  EXPECT_EQ(w.file("m\xFE.txt"), w.file("\xFF-solutions.txt"));
}

// A section that could not be written: status 1, standard error says why, and standard output
// holds the totals alone (no "Section appended"), or a JSON object with "written": false.
TEST(PuzzleRun, AFailedWriteIsNotReportedAsWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Workspace w;
  const std::string corner = shippedPuzzleFile("corner.txt");
  const std::string full = "cannot write /dev/full: No space left on device\n";
  const ChildResult quiet = w.run({"--quiet", "--output", "/dev/full", corner});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.out, "Search complete: 1 distinct assemblies, 24 assemblies in all\n");
  EXPECT_EQ(quiet.err, full);

  const ChildResult json = w.run({"--json", "--output", "/dev/full", corner});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, full);
  const nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object.at("written"), false);
  EXPECT_EQ(object.at("complete"), true) << "the search itself was complete";

  w.solve({"--quiet", "--part", "1/1", "--output", "p1.txt", corner});
  const ChildResult merge = w.run({"--merge", "--output", "/dev/full", "p1.txt"});
  EXPECT_EQ(merge.status, 1);
  EXPECT_EQ(merge.out, "Search complete: 1 distinct assemblies, 24 assemblies in all\n");
  EXPECT_EQ(merge.err, full);

  const ChildResult unopened = w.run({"--quiet", "--output", "no\x1b[2J/out.txt", corner});
  EXPECT_EQ(unopened.status, 1);
  EXPECT_EQ(unopened.out, "");
  EXPECT_EQ(unopened.err, "cannot open no\\x1b[2J/out.txt: No such file or directory\n");
}

#endif

}  // namespace

}  // namespace korvandel::cli
