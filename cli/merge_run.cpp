// The merge reads and checks every part before the output file is opened, so parts that do not
// fit together leave no trace.
#include "cli/merge_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "cli/representatives.h"
#include "cli/run_report.h"
#include "format/puzzle_section_writer.h"
#include "format/solution_file.h"
#include "io/append_file.h"
#include "io/regular_file.h"
#include "io/standard_streams.h"

namespace korvandel::cli {

namespace {

constexpr const char* kDefaultOutput = "merged-solutions.txt";

struct Part {
  std::string path;
  format::PuzzleSection section;
};

// Says what is wrong on standard error ("FILE:LINE: message") and returns false.
bool refuse(const std::string& path, int line, const std::string& message) {
  std::fprintf(stderr, "%s\n", io::formatFileError(path, {line, message}).c_str());
  return false;
}

bool readPart(const std::string& path, Part* part) {
  part->path = path;
  std::string text;
  io::FileError error;
  if (!io::readRegularFile(path, kMaxPartFileBytes, "solution file", &text, &error) ||
      !format::readLastPuzzleSection(text, &part->section, &error)) {
    return refuse(path, error.line, error.message);
  }
  const format::PuzzleSection& s = part->section;
  if (s.part.parts == 0) {
    return refuse(path, s.lines.banner,
                  "the section of a whole search, not of a part (no 'Part: K of N' line)");
  }
  if (!s.complete) {
    return refuse(path, s.lines.totals,
                  "part " + std::to_string(s.part.part) + " of " + std::to_string(s.part.parts) +
                      (s.stop == format::SearchStop::kSignal ? " was interrupted" : " stopped") +
                      ": run it again");
  }
  if (s.counted_only) {
    return refuse(path, s.lines.last,
                  "part " + std::to_string(s.part.part) + " of " + std::to_string(s.part.parts) +
                      " was counted with --count-only: without its grids it cannot be merged");
  }
  return true;
}

bool samePiece(const puzzle::PuzzlePiece& a, const puzzle::PuzzlePiece& b) {
  return a.name == b.name && a.cubes == b.cubes && a.copies == b.copies;
}

// The line of the part's section where its puzzle first differs from the first part's, or 0.
int firstDifference(const format::PuzzleSection& part, const format::PuzzleSection& first) {
  if (part.title != first.title) return part.lines.banner;
  const puzzle::Puzzle& a = part.puzzle;
  const puzzle::Puzzle& b = first.puzzle;
  if (a.box != b.box || a.target != b.target) return a.target_line;
  for (size_t p = 0; p < a.pieces.size(); ++p) {
    if (p == b.pieces.size() || !samePiece(a.pieces[p], b.pieces[p])) return a.pieces[p].line;
  }
  if (a.pieces.size() < b.pieces.size()) return a.pieces.back().line;
  return 0;
}

// The part must belong to the same search as the first one.
bool fitsFirst(const Part& part, const Part& first) {
  const format::PuzzleSection& s = part.section;
  const format::PuzzleSection& f = first.section;
  const int differs = firstDifference(s, f);
  if (differs != 0) return refuse(part.path, differs, "another puzzle than in " + first.path);
  if (s.mirror != f.mirror) {
    return refuse(part.path, s.lines.convention, "another convention than in " + first.path);
  }
  if (s.part.parts != f.part.parts) {
    return refuse(part.path, s.lines.part,
                  "a part of " + std::to_string(s.part.parts) + ", but " + first.path +
                      " holds a part of " + std::to_string(f.part.parts));
  }
  return true;
}

// Every grid must show its class's representative.
bool showsRepresentatives(const Part& part, const Representatives& representatives) {
  const format::PuzzleSection& s = part.section;
  for (size_t g = 0; g < s.grids.size(); ++g) {
    if (!representatives.shows(s.grids[g])) {
      return refuse(part.path, s.lines.grids[g],
                    "assembly " + std::to_string(g + 1) + " is not drawn as its representative");
    }
  }
  return true;
}

// Reads every part and checks that they make the whole search, each part once.
bool readParts(const std::vector<std::string>& paths, std::vector<Part>* parts) {
  std::map<int, std::string> path_of_part;
  Representatives representatives;
  for (const std::string& path : paths) {
    Part part;
    if (!readPart(path, &part)) return false;
    if (parts->empty()) {
      const puzzle::Puzzle& puzzle = part.section.puzzle;
      const int unfit = representatives.build(puzzle, part.section.mirror);
      if (unfit != packing::kNoPieceFits) {
        const puzzle::PuzzlePiece& piece = puzzle.pieces[static_cast<size_t>(unfit)];
        return refuse(path, piece.line, "piece '" + piece.name + "' fits nowhere in the target");
      }
    } else if (!fitsFirst(part, parts->front())) {
      return false;
    }
    if (!showsRepresentatives(part, representatives)) return false;
    const auto [known, fresh] = path_of_part.emplace(part.section.part.part, path);
    if (!fresh) {
      return refuse(path, part.section.lines.part,
                    "part " + std::to_string(part.section.part.part) + " is given twice (also in " +
                        known->second + ")");
    }
    parts->push_back(std::move(part));
  }
  const int count = parts->front().section.part.parts;
  for (int k = 1; k <= count; ++k) {
    if (path_of_part.count(k) == 0) {
      std::fprintf(stderr, "korvandel-cube: --merge: part %d of %d is missing\n", k, count);
      return false;
    }
  }
  return true;
}

// The whole search's section: the union of the parts' grids, the sum of their assemblies in all.
bool mergeParts(const std::vector<Part>& parts, format::PuzzleSection* whole) {
  const format::PuzzleSection& first = parts.front().section;
  whole->title = first.title;
  whole->puzzle = first.puzzle;
  whole->mirror = first.mirror;
  std::set<format::Grid> grids;
  for (const Part& part : parts) {
    grids.insert(part.section.grids.begin(), part.section.grids.end());
    if (part.section.assemblies > INT64_MAX - whole->assemblies) {
      return refuse(
          part.path, part.section.lines.totals,
          "the parts' assemblies in all add up to more than " + std::to_string(INT64_MAX));
    }
    whole->assemblies += part.section.assemblies;
  }
  whole->grids.assign(grids.begin(), grids.end());
  return true;
}

}  // namespace

int runMerge(const PuzzleOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  io::prepareStandardStreams();
  std::vector<Part> parts;
  format::PuzzleSection whole;
  if (!readParts(options.part_files, &parts) || !mergeParts(parts, &whole)) return 2;
  const std::string output = options.output.empty() ? kDefaultOutput : options.output;
  const io::AppendOpening opening = io::openForAppending(output.c_str());
  if (opening.stream == nullptr) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  format::writePuzzleSection(opening.stream, whole);
  const bool file_written = io::closeOutput(opening.stream, output);
  RunReport report;
  report.title = whole.title;
  report.output = output;
  report.mirror = whole.mirror;
  report.distinct = static_cast<int64_t>(whole.grids.size());
  report.assemblies = whole.assemblies;
  report.seconds = secondsSince(start);
  report.merged_parts = parts.front().section.part.parts;
  report.closing = format::closingText(whole, whole.grids.size());
  if (options.json) {
    printJsonReport(report);
  } else {
    printClosingLines(report);
  }
  const bool console_written = io::flushConsole();
  return file_written && console_written ? 0 : 1;
}

}  // namespace korvandel::cli
