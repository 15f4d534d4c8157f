// Runs the solver on puzzle files as a separate process, on every platform: the section it
// appends, re-checked grid by grid on the tests' own geometry (tests/oracle: each copy a rotation
// of its piece, every target cell covered once, each grid its class's representative and no two
// grids one assembly); --json, --help, --version; and the table of bad input, each refused with one
// line, status 2, nothing on standard output and no file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/cli/solver_workspace.h"
#include "tests/oracle/assembly_classes.h"
#include "tests/test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace korvandel::cli {

using namespace test_support;

namespace {

namespace fs = std::filesystem;

using test_support::Point;  // x, y, z

fs::path shipped(const char* name) { return fs::path(KORVANDEL_PUZZLES_DIR) / name; }

using Workspace = SolverWorkspace;


// ---- The section as the test reads it ----

struct SectionPiece {
  std::string name;
  std::vector<Point> cubes;
  int copies = 0;
  int first = 0;
  int orientations = 0;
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

// The cells of a drawing's lines: glyphs three apart within a layer, five apart across layers.
std::vector<std::pair<Point, char>> drawingCells(const std::vector<std::string>& rows) {
  std::vector<std::pair<Point, char>> cells;
  for (size_t y = 0; y < rows.size(); ++y) {
    int x = 0, z = 0, last = -1;
    for (size_t col = 0; col < rows[y].size(); ++col) {
      if (rows[y][col] == ' ') continue;
      if (last >= 0 && static_cast<int>(col) - last == 5) {
        ++z;
        x = 0;
      }
      cells.push_back({{x, static_cast<int>(y), z}, rows[y][col]});
      ++x;
      last = static_cast<int>(col);
    }
  }
  return cells;
}

Section parseSection(const std::vector<std::string>& lines) {
  Section s;
  size_t i = 0;
  std::smatch m;
  const std::regex banner("Korvandel Cube Solver - puzzle '(.*)'");
  const std::regex target("Target: (\\d+) cells in a (\\d+) x (\\d+) x (\\d+) box");
  const std::regex piece("Piece (\\d+) '(.*)': (\\d+) cubes?, (\\d+) cop(?:y|ies) numbered (\\d+)(?:-(\\d+))?, (\\d+) orientations?");
  const std::regex totals("Search complete: (\\d+) distinct assemblies, (\\d+) assemblies in all");
  EXPECT_TRUE(std::regex_match(lines.at(i++), m, banner));
  s.title = m[1];
  EXPECT_EQ(lines.at(i++), "");
  s.mirror = lines.at(i) == "Distinct under: rotations and reflections";
  EXPECT_TRUE(s.mirror || lines.at(i) == "Distinct under: rotations");
  ++i;
  EXPECT_EQ(lines.at(i++), "");
  EXPECT_TRUE(std::regex_match(lines.at(i++), m, target)) << lines.at(i - 1);
  s.box = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
  const std::vector<std::string> target_rows(lines.begin() + static_cast<long>(i),
                                             lines.begin() + static_cast<long>(i) + s.box[1]);
  for (const auto& [cell, glyph] : drawingCells(target_rows))
    if (glyph == 'X') s.target.insert(cell);
  EXPECT_EQ(s.target.size(), std::stoul(m[1]));
  i += s.box[1];
  EXPECT_EQ(lines.at(i++), "");
  while (std::regex_match(lines.at(i), m, piece)) {
    SectionPiece p{m[2], {}, std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[7])};
    std::vector<std::string> rows;
    for (++i; !lines.at(i).empty() && lines.at(i).rfind("Piece ", 0) != 0; ++i) rows.push_back(lines[i]);
    for (const auto& [cell, glyph] : drawingCells(rows))
      if (glyph == 'X') p.cubes.push_back(cell);
    EXPECT_EQ(p.cubes.size(), std::stoul(m[3]));
    s.pieces.push_back(p);
  }
  EXPECT_EQ(lines.at(i++), "");
  const int layer_width = 3 * s.box[0] + 2;
  for (int number = 1; lines.at(i) == "Assembly " + std::to_string(number); ++number) {
    ++i;
    std::map<Point, int> grid;
    for (int y = 0; y < s.box[1]; ++y, ++i) {
      const std::string& row = lines.at(i);
      EXPECT_EQ(row.size(), static_cast<size_t>(layer_width * s.box[2] - 2)) << "full-width grid lines";
      for (int z = 0; z < s.box[2]; ++z) {
        for (int x = 0; x < s.box[0]; ++x) {
          const std::string text = row.substr(static_cast<size_t>(z * layer_width + 3 * x), 3);
          if (text != "   ") grid[{x, y, z}] = std::stoi(text);
        }
      }
    }
    s.grids.push_back(grid);
  }
  EXPECT_EQ(lines.at(i++), "");
  EXPECT_TRUE(std::regex_match(lines.at(i++), m, totals));
  s.distinct = std::stoll(m[1]);
  s.assemblies = std::stoll(m[2]);
  EXPECT_EQ(i, lines.size()) << "the section ends with its totals";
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
      EXPECT_TRUE(test_support::sameUpToRotation(cells, s.pieces[static_cast<size_t>(p)].cubes))
          << "grid " << g + 1 << " copy " << number << " is a rotation of '" << s.pieces[static_cast<size_t>(p)].name << "'";
    }
  }
}

// The classes of the section's assemblies by their definition, on the tests' own geometry.
test_support::AssemblyClasses classesOf(const Section& s) {
  std::vector<test_support::PieceKind> kinds;
  for (const SectionPiece& p : s.pieces) kinds.push_back({p.cubes, p.copies});
  const std::vector<Point> target(s.target.begin(), s.target.end());
  return test_support::AssemblyClasses(target, kinds, s.mirror);
}

// Each grid is its own class's representative, the grids ascend, and no two are one assembly.
void expectGridsAreDistinctRepresentatives(const Section& s) {
  const test_support::AssemblyClasses classes = classesOf(s);
  for (size_t p = 0; p < s.pieces.size(); ++p) {
    EXPECT_EQ(s.pieces[p].first, classes.firstNumber(static_cast<int>(p))) << "piece " << p + 1;
  }
  std::vector<Point> scan(s.target.begin(), s.target.end());
  std::sort(scan.begin(), scan.end(), test_support::scanBefore);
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
  return parseSection(linesOf(readFile(w.work / file)));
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
    std::vector<std::string> args = {"--quiet", shipped(c.puzzle).string()};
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

TEST(PuzzleRun, ASectionHoldsThePuzzleAsDrawn) {
  const Workspace w;
  const Section s = sectionOfRun(w, {"--output", "out.txt", shipped("frame.txt").string()}, "out.txt");
  EXPECT_EQ(s.title, "Frame");
  EXPECT_EQ(s.box, (Point{3, 3, 1}));
  EXPECT_EQ(s.target.count({1, 1, 0}), 0u) << "the hole";
  ASSERT_EQ(s.pieces.size(), 1u);
  EXPECT_EQ(s.pieces[0].name, "domino");
  EXPECT_EQ(s.pieces[0].copies, 4);
  EXPECT_EQ(s.pieces[0].orientations, 3);
  const std::string text = textModeBytes(
      "Korvandel Cube Solver - puzzle 'Frame'\n\nDistinct under: rotations\n\n"
      "Target: 8 cells in a 3 x 3 x 1 box\n  X  X  X\n  X  .  X\n  X  X  X\n\n"
      "Piece 1 'domino': 2 cubes, 4 copies numbered 1-4, 3 orientations\n  X  X\n\n"
      "Assembly 1\n  1  1  2\n  3     2\n  3  4  4\n\n"
      "Search complete: 1 distinct assemblies, 2 assemblies in all\n");
  EXPECT_EQ(readFile(w.work / "out.txt"), text);
  // A second run appends a second section.
  EXPECT_EQ(w.run({"--quiet", "--output", "out.txt", shipped("frame.txt").string()}).status, 0);
  EXPECT_EQ(readFile(w.work / "out.txt"), text + text);
}

TEST(PuzzleRun, ConsoleReportQuietAndJson) {
  const Workspace w;
  // On one thread the notices come in search order, numbered as found.
  const ChildResult report = w.run({"--threads", "1", shipped("korvandel.txt").string()});
  EXPECT_EQ(report.status, 0);
  const std::vector<std::string> lines = linesOf(report.out);
  EXPECT_EQ(lines.front(), "Korvandel Cube Solver - puzzle 'Korvandel cube'");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Found distinct assembly 1 (24 assemblies in all so far)"), 1);
  EXPECT_EQ(lines[lines.size() - 2], "Search complete: 2 distinct assemblies, 48 assemblies in all");
  EXPECT_EQ(lines.back(), "Section appended to korvandel-solutions.txt");

  const ChildResult quiet = w.run({"--quiet", shipped("korvandel.txt").string()});
  EXPECT_EQ(quiet.out, textModeBytes("Search complete: 2 distinct assemblies, 48 assemblies in all\n"
                                     "Section appended to korvandel-solutions.txt\n"));

  const ChildResult json = w.run({"--json", "--mirror", "--output", "j.txt", shipped("soma.txt").string()});
  EXPECT_EQ(json.status, 0);
  const nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object.at("distinct"), 240);
  EXPECT_EQ(object.at("assemblies"), 11520);
  EXPECT_EQ(object.at("mirror"), true);
  EXPECT_TRUE(object.at("seconds").is_number());
  EXPECT_EQ(parseSection(linesOf(readFile(w.work / "j.txt"))).distinct, 240);
}

TEST(PuzzleRun, HelpVersionAndUsageErrorsRunNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out_holds;  // nullptr: standard output empty
    const char* err_holds;  // nullptr: standard error empty
  };
  const std::string puzzle = shipped("corner.txt").string();
  const Case cases[] = {
      {{"--help"}, 0, "--mirror", nullptr},
      {{"-h", puzzle}, 0, "--output FILE", nullptr},
      {{"--version"}, 0, "korvandel-cube 1.0", nullptr},
      {{"--frobnicate", puzzle}, 2, nullptr, "--frobnicate"},
      {{"--output"}, 2, nullptr, "--output"},
      {{"--quiet"}, 2, nullptr, "PUZZLE_FILE"},
      {{puzzle, puzzle}, 2, nullptr, "korvandel-cube: "},
      {{"--exact-cover", "--json", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", "--output", "out.txt", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", "--mirror", puzzle}, 2, nullptr, "excludes"},
      {{"--exact-cover", "--threads", "2", puzzle}, 2, nullptr, "excludes"},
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
      EXPECT_NE(result.err.find(c.err_holds), std::string::npos) << result.err;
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
    const ChildResult problem = w.run({"--exact-cover", shipped(puzzle).string()});
    ASSERT_EQ(problem.status, 0) << problem.err;
    EXPECT_TRUE(w.files().empty()) << "no solution file";
    writeFile(w.scratch.path() / "problem.dlx", problem.out);
    const fs::path counted = w.scratch.path() / "peer.json";
    const std::string command = std::string("'") + KORVANDEL_PEER_DLX_EXE + "' < '" +
                                (w.scratch.path() / "problem.dlx").string() + "' > '" + counted.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const long long covers = nlohmann::json::parse(readFile(counted)).at("covers");

    const Section s = sectionOfRun(w, {"--quiet", "--output", "out.txt", shipped(puzzle).string()}, "out.txt");
    long long permutations = 1;
    for (const SectionPiece& p : s.pieces)
      for (int k = 2; k <= p.copies; ++k) permutations *= k;
    EXPECT_EQ(covers % permutations, 0);
    EXPECT_EQ(covers / permutations, s.assemblies);
  }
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
    {"over 1 MiB", "box 1 1 1\npiece A\nX\n" + std::string(1 << 20, '\n'), "bad.txt: is larger than 1 MiB (the limit)"},
};

void expectRefused(const Workspace& w, const std::string& file, const std::string& error) {
  const std::vector<std::string> before = w.files();
  const ChildResult result = w.run({"--output", "out.txt", file});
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
#endif
}

}  // namespace

}  // namespace korvandel::cli
