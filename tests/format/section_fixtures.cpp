/*
 * Runs real searches of puzzles and turns their results into sections for the format's writer. A
 * shipped puzzle or one parsed from text goes through the same helper, which plans the work,
 * narrows it to a part if asked, searches, and copies the outcome over. The section can then be
 * passed through a scratch file to get its text as written.
 */
#include "tests/format/section_fixtures.h"

#include <cstdio>

#include "format/puzzle_section_writer.h"
#include "packing/parallel/parallel_search.h"
#include "packing/parallel/work_units.h"
#include "tests/packing/shipped_puzzles.h"
#include "tests/test_support.h"

namespace korvandel::format {

namespace {

PuzzleSection searched(puzzle::Puzzle puzzle, bool mirror, RunPart part, bool complete) {
  PuzzleSection section;
  section.puzzle = std::move(puzzle);
  section.title = section.puzzle.title;
  section.mirror = mirror;
  section.part = part;
  const std::unique_ptr<packing::PreparedSearch> search = packing::searchOf(section.puzzle);
  std::vector<packing::WorkUnit> units = packing::planWorkUnits(*search);
  // With zero parts the section keeps its default cut and all units are searched. The digest is
  // taken before the units are narrowed, so it describes the whole plan and not just this part.
  if (part.parts != 0) {
    const packing::CutDigest cut = packing::digestOf(search->problem(), units);
    section.cut = {static_cast<int64_t>(cut.units), cut.digest, "korvandel-cube 1.0"};
    units = packing::unitsOfPart(std::move(units), part.part, part.parts);
  }
  // Nothing sets this flag, so no stop is ever asked for; passing complete as false changes only
  // the section's mark, not the search.
  const std::atomic<bool> never{false};
  const packing::ParallelOutcome outcome =
      packing::ParallelSearch(*search, packing::targetSymmetries(search->problem(), mirror),
                              std::move(units), 2)
          .run(never);
  outcome.distinctForms([&section](const packing::AssemblyForm& form) {
    section.grids.push_back(form);
    return true;
  });
  section.assemblies = outcome.assemblies;
  section.complete = complete;
  return section;
}

}  // namespace

PuzzleSection searchedSection(const char* puzzle_file, bool mirror, RunPart part, bool complete) {
  return searched(packing::shippedPuzzle(puzzle_file), mirror, part, complete);
}

PuzzleSection searchedSectionOf(const std::string& puzzle_text, bool mirror) {
  puzzle::Puzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(puzzle::parsePuzzleText(puzzle_text, &puzzle, &error)) << error.message;
  return searched(std::move(puzzle), mirror, {}, true);
}

std::string writtenText(const PuzzleSection& section) {
  const test_support::ScratchDir dir;
  const std::filesystem::path file = dir.path() / "section.txt";
  FILE* out = std::fopen(file.string().c_str(), "w");
  writePuzzleSection(out, section);
  // Closing flushes the buffered text, so it has to come before the file is read back.
  std::fclose(out);
  return test_support::readFile(file);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace korvandel::format
