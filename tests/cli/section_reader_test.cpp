// The puzzle-section reader on sections that the writer made: read back whole, the last complete
// one among others, and a table of damaged sections, each refused at its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "format/puzzle_section_writer.h"
#include "cli/section_reader.h"
#include "packing/parallel_search.h"
#include "tests/test_support.h"

namespace korvandel::cli {

using namespace korvandel::packing;
using namespace korvandel::puzzle;
using namespace test_support;

namespace {

namespace fs = std::filesystem;

// Searches shipped puzzles, has the section writer put the results into a file, and checks what
// the section reader makes of the text. Data runs from solve, which builds and searches the
// problem, through written, which lays the outcome out as a section, and sectionText, which
// returns the file's text, to read, which expects the reader to accept it. The refusal tests call
// the reader themselves, on a good section's lines after an edit or on text joined by hand, and
// look at the error it reports.
struct Solved {
  Puzzle puzzle;
  PackingProblem problem;
  ParallelOutcome outcome;
};

using format::RunPart;

// The forms come out of an ordered set, so the grids stand in ascending order; the reader refuses
// an assembly that does not come after the one before it.
format::PuzzleSection written(const Solved& s, const std::string& title, bool mirror, RunPart part,
                              bool complete) {
  format::PuzzleSection section;
  section.title = title;
  section.puzzle = s.puzzle;
  section.mirror = mirror;
  section.part = part;
  section.grids.assign(s.outcome.distinct.forms().begin(), s.outcome.distinct.forms().end());
  section.assemblies = s.outcome.assemblies;
  section.complete = complete;
  return section;
}

// Checks with EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
// function that returns one. After a failed read the caller still gets a Solved, so later failures
// may only follow from the first.
Solved solve(const char* name, bool mirror, RunPart part = {}) {
  Solved s;
  io::FileError error;
  const std::string path = (fs::path(KORVANDEL_PUZZLES_DIR) / name).string();
  EXPECT_TRUE(readPuzzleFile(path, &s.puzzle, &error)) << io::formatFileError(path, error);
  EXPECT_EQ(buildPackingProblem(s.puzzle, &s.problem), kNoPieceFits);
  std::vector<WorkUnit> units = planWorkUnits(s.problem);
  // parts == 0 stands for a run that is not divided and keeps all units; {2, 3} keeps those of the
  // second part of three.
  if (part.parts != 0) units = unitsOfPart(std::move(units), part.part, part.parts);
  const std::atomic<bool> never{false};
  s.outcome = ParallelSearch(s.problem, targetSymmetries(s.problem, mirror), std::move(units), 2).run(never);
  return s;
}

// The section of a run as writePuzzleSection writes it to a file (on Windows with "\r\n").
std::string sectionText(const Solved& s, const std::string& title, bool mirror, RunPart part = {},
                        bool complete = true) {
  const ScratchDir dir;
  const fs::path file = dir.path() / "section.txt";
  FILE* out = std::fopen(file.string().c_str(), "w");
  format::writePuzzleSection(out, written(s, title, mirror, part, complete));
  std::fclose(out);
  return readFile(file);
}

// The error starts at line -1, so a refusal that leaves it unset shows as such in the failure
// text.
ReadSection read(const std::string& text) {
  ReadSection section;
  io::FileError error{-1, ""};
  EXPECT_TRUE(readPuzzleSectionText(text, &section, &error)) << error.line << ": " << error.message;
  return section;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(SectionReader, ReadsBackWhatTheWriterWrote) {
  struct Case {
    const char* file;
    bool mirror;
    RunPart part;
  };
  for (const Case& c : {Case{"frame.txt", true, {}}, Case{"soma.txt", true, {2, 3}},
                        Case{"turn-over.txt", false, {1, 1}}, Case{"no-solution.txt", false, {}}}) {
    SCOPED_TRACE(c.file);
    const Solved s = solve(c.file, c.mirror, c.part);
    // With quotes inside the title, the reader must take the banner's last quote as the closing
    // one, not the next it meets.
    const ReadSection r = read(sectionText(s, "A 'quoted' title", c.mirror, c.part));
    EXPECT_EQ(r.title, "A 'quoted' title");
    EXPECT_EQ(r.mirror, c.mirror);
    EXPECT_EQ(r.part.part, c.part.part);
    EXPECT_EQ(r.part.parts, c.part.parts);
    EXPECT_EQ(r.part_line, c.part.parts == 0 ? 0 : 4);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.assemblies, s.outcome.assemblies);
    // Compared as sets: the order of the forms read, or a form read twice, would not show here.
    EXPECT_EQ(std::set<AssemblyForm>(r.forms.begin(), r.forms.end()), s.outcome.distinct.forms());
    EXPECT_EQ(r.puzzle.pieces.size(), s.puzzle.pieces.size());
    EXPECT_EQ(r.problem.cell_count, s.problem.cell_count);
  }
}

TEST(SectionReader, TakesTheLastCompleteSection) {
  const Solved corner = solve("corner.txt", false);
  const Solved frame = solve("frame.txt", false);
  const std::string stopped = sectionText(corner, "Stopped", false, {}, false);
  const std::string whole = sectionText(frame, "Frame", false);
  // 120 characters reach past the banner but not to the totals line, so the reader sees a section
  // begin that never closes.
  const std::string cut = sectionText(corner, "Cut", false).substr(0, 120);
  const std::string builtin = readFile(fs::path(KORVANDEL_GOLDEN_DIR) / "section.txt");
  // A cut-off section and a section of the built-in run after it are passed over.
  const ReadSection r = read(stopped + whole + cut + "\n" + builtin + cut);
  EXPECT_EQ(r.title, "Frame");
  // Line numbers count from the start of the whole text, not of the section: the chosen banner
  // follows directly on the last line of the stopped section.
  EXPECT_EQ(r.banner_line, static_cast<int>(linesOf(stopped).size()) + 1);
  // An interrupted section is complete as a section.
  const ReadSection s = read(whole + stopped);
  EXPECT_EQ(s.title, "Stopped");
  EXPECT_FALSE(s.complete);
  // A grid line cut short of its blanks still reads: frame's grids have a blank cell.
  std::vector<std::string> lines = linesOf(whole);
  // Stops at three characters, the width of one cell, so that a row of blanks does not become an
  // empty line, which would read as the end of the grids.
  for (std::string& line : lines) {
    while (line.size() > 3 && line.back() == ' ') line.pop_back();
  }
  EXPECT_EQ(read(joined(lines)).forms.size(), 1u);
}

// A damaged section: the edit made to the good one, the line the fault is reported at, and the
// message's start.
struct Damage {
  const char* name;
  std::function<int(std::vector<std::string>&)> edit;  // returns the 1-based line at fault
  const char* message;
};

// Matches whole lines and gives the first one's number from 1. A missing line is recorded as a
// failure and gives 0, which is no line's number.
int lineOf(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == text) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no line " << text;
  return 0;
}

TEST(SectionReader, RefusesADamagedSectionAtItsLine) {
  // Part 1 of 1 searches everything, yet makes the writer add the part line that the table
  // damages.
  const Solved s = solve("korvandel.txt", false, {1, 1});
  const std::vector<std::string> good = linesOf(sectionText(s, "Korvandel cube", false, {1, 1}));
  ASSERT_EQ(lineOf(good, "Assembly 1"), 29);
  ASSERT_EQ(lineOf(good, "Assembly 2"), 33);
  // An edit indexes lines from 0 but returns a line from 1, so a change to l[5] is expected at 6.
  // A fault in one row is reported at that row, a fault of a whole piece or grid at its heading:
  // swapping two cells in l[29] gives 29, not 30. The orientation count starts 15 characters
  // before its line's end: 2 digits, a blank and the 12 letters of "orientations". A section cut
  // before its totals has no single line at fault, hence 0.
  const Damage damages[] = {
      {"title without its quote", [](auto& l) { l[0].pop_back(); return 1; }, "the banner's title does not end"},
      {"unknown convention", [](auto& l) { l[2] = "Distinct under: anything"; return 3; }, "expected 'Distinct under"},
      {"part beyond its count", [](auto& l) { l[3] = "Part: 3 of 1"; return 4; }, "expected 'Part: K of N'"},
      {"box side beyond 16", [](auto& l) { l[5] = "Target: 27 cells in a 3 x 3 x 17 box"; return 6; }, "a box side beyond"},
      {"drawing off its columns", [](auto& l) { l[6] = " X  X  X    X  X  X    X  X  X"; return 7; }, "a drawing line out of its columns"},
      {"glyph in a drawing", [](auto& l) { l[6][2] = 'O'; return 7; }, "'O' in a drawing"},
      {"piece torn apart", [](auto& l) { l[11] = "  .  X  X    .  .  ."; l[12] = "  .  .  .    X  X  X"; return 11; }, "piece 'Z-twisted' is not face-connected"},
      {"orientation count", [](auto& l) { l[10].replace(l[10].size() - 15, 2, "13"); return 11; }, "not as a run writes it"},
      {"missing empty line", [](auto& l) { l.erase(l.begin() + 1); return 2; }, "an empty line belongs here"},
      {"copy number beyond the copies", [](auto& l) { l[29].replace(0, 3, "  7"); return 30; }, "assembly 1: no copy number 1 to 6"},
      {"a copy of the wrong shape", [](auto& l) { std::swap(l[29][2], l[29][8]); return 29; }, "assembly 1: copy"},
      {"assemblies out of order", [](auto& l) { for (int i = 0; i < 3; ++i) std::swap(l[29 + i], l[33 + i]); return 33; }, "assembly 2 does not come after"},
      {"totals that disagree", [](auto& l) { l[37] = "Search complete: 3 distinct assemblies, 30 assemblies in all"; return 38; }, "the totals give 3"},
      {"fewer in all than distinct", [](auto& l) { l[37] = "Search complete: 2 distinct assemblies, 1 assemblies in all"; return 38; }, "fewer assemblies in all"},
      {"a line after the totals", [](auto& l) { l.push_back("more"); return 39; }, "a line after the section's totals"},
      {"cut before its totals", [](auto& l) { l.resize(26); return 0; }, "holds no complete section"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<std::string> lines = good;
    const int line = d.edit(lines);
    ReadSection section;
    io::FileError error;
    ASSERT_FALSE(readPuzzleSectionText(joined(lines), &section, &error));
    EXPECT_EQ(error.line, line);
    // rfind from position 0 can match at the very start only, so this tests a prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(error.message.rfind(d.message, 0), 0u) << error.message;
  }
}

TEST(SectionReader, RefusesAGridThatIsNotItsRepresentative) {
  const Solved s = solve("korvandel.txt", false);
  const std::vector<TargetSymmetry> symmetries = targetSymmetries(s.problem, false);
  AssemblyForm other;
  // Looks for a drawing that is a valid assembly but not the one a run would show. The
  // representative is taken over all symmetries together, an image over a single one; the first
  // image that differs is kept, and other.empty() makes later assemblies leave it alone.
  searchSubtree(s.problem, {}, [&](std::span<const uint32_t> placements) {
    const AssemblyForm representative = canonicalForm(s.problem, symmetries, placements);
    for (const TargetSymmetry& symmetry : symmetries) {
      const AssemblyForm image = canonicalForm(s.problem, {symmetry}, placements);
      if (other.empty() && image != representative) other = image;
    }
  });
  // If each assembly looked the same under all symmetries, there would be nothing to refuse and
  // the test would prove nothing.
  ASSERT_FALSE(other.empty());
  DistinctAssemblies one;
  one.add(other);
  // Joined by hand to put the image where the representative belongs. The totals say 1 and 1, in
  // agreement with the single grid, so that no earlier check refuses the text first.
  const std::string text = format::headText(written(s, "Korvandel cube", false, {}, true)) +
                           "Assembly 1\n" + format::gridText(s.puzzle, other) + "\n" +
                           format::totalsText(1, 1, true);
  ReadSection section;
  io::FileError error;
  ASSERT_FALSE(readPuzzleSectionText(text, &section, &error));
  EXPECT_EQ(error.message, "assembly 1 is not drawn as its representative");
}

}  // namespace

}  // namespace korvandel::cli
