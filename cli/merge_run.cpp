// The merge reads and checks every part before the output file is opened, so parts that do not
// fit together leave no trace.
#include "cli/merge_run.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <map>

#include "cli/representatives.h"
#include "cli/run_report.h"
#include "format/puzzle_section_writer.h"
#include "format/solution_file.h"
#include "io/append_file.h"
#include "io/regular_file.h"
#include "io/same_file.h"
#include "io/shown_text.h"
#include "io/standard_streams.h"

namespace korvandel::cli {

namespace {

constexpr const char* kDefaultOutput = "merged-solutions.txt";

struct Part {
  std::string path;
  format::PuzzleSection section;
};

// A class of assemblies shown in some part: its assemblies, and where it is shown first.
struct ShownClass {
  ClassShares shares;
  size_t part;  // in the order the parts are given
  size_t grid;
};

using ShownClasses = std::map<format::Grid, ShownClass>;

// Says what is wrong on standard error ("FILE:LINE: message") and returns false.
bool refuse(const std::string& path, int line, const std::string& message) {
  std::fprintf(stderr, "%s\n", io::formatFileError(path, {line, message}).c_str());
  return false;
}

// Adds term to *sum; false when the sum would leave int64_t.
bool addCount(int64_t* sum, int64_t term) { return !__builtin_add_overflow(*sum, term, sum); }

std::string partName(const format::RunPart& part) {
  return std::string("part ") + std::to_string(part.part) + std::string(" of ") +
         std::to_string(part.parts);
}

bool readPart(const std::string& path, Part* part) {
  part->path = path;
  io::FileError error;
  io::RegularFileSource file;
  if (!file.open(path, "solution file", &error) ||
      !format::readLastPuzzleSection(file, kMaxPartSectionBytes, &part->section, &error)) {
    return refuse(path, error.line, error.message);
  }
  const format::PuzzleSection& s = part->section;
  if (s.part.parts == 0) {
    return refuse(path, s.lines.banner,
                  "the section of a whole search, not of a part (no 'Part: K of N' line)");
  }
  if (!s.complete && s.stop == format::SearchStop::kMaxDistinct) {
    return refuse(path, s.lines.totals,
                  partName(s.part) + std::string(" stopped at --max ") +
                      std::to_string(s.max_distinct) + ": run it again without --max");
  }
  if (!s.complete) {
    return refuse(path, s.lines.totals,
                  partName(s.part) +
                      (s.stop == format::SearchStop::kSignal ? " was interrupted" : " stopped") +
                      ": run it again");
  }
  if (s.counted_only) {
    return refuse(path, s.lines.last,
                  partName(s.part) + " was counted with --count-only: without its grids it cannot be merged");
  }
  return true;
}

bool samePiece(const puzzle::PuzzlePiece& a, const puzzle::PuzzlePiece& b) {
  return a.name == b.name && a.cubes == b.cubes && a.copies == b.copies &&
         a.min_copies == b.min_copies;
}

// The line of the part's section where its puzzle first differs from the first part's, or 0.
int firstDifference(const format::PuzzleSection& part, const format::PuzzleSection& first) {
  if (part.title != first.title) return part.lines.banner;
  const puzzle::Puzzle& a = part.puzzle;
  const puzzle::Puzzle& b = first.puzzle;
  if (a.box != b.box || a.target != b.target || a.target_kind != b.target_kind) {
    return a.target_line;
  }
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
  const std::string first_path = io::shownText(first.path);
  if (differs != 0) return refuse(part.path, differs, "another puzzle than in " + first_path);
  if (s.mirror != f.mirror) {
    return refuse(part.path, s.lines.convention, "another convention than in " + first_path);
  }
  if (s.disassembled != f.disassembled) {
    return refuse(part.path, s.lines.totals,
                  s.disassembled ? "takes its assemblies apart, " + first_path + " does not"
                                 : "does not take its assemblies apart, " + first_path + " does");
  }
  if (s.part.parts != f.part.parts) {
    return refuse(part.path, s.lines.part,
                  std::string("a part of ") + std::to_string(s.part.parts) + ", but " + first_path +
                      std::string(" holds a part of ") + std::to_string(f.part.parts));
  }
  return true;
}

std::string cutText(const packing::CutDigest& cut) {
  return std::to_string(cut.units) + " work units, digest " + format::digestText(cut.digest);
}

// The part must come from this program, and from a run that cut the search as this one does:
// otherwise its share of the search is not the share of its K here.
bool cutAsHere(const Part& part, const Representatives& representatives) {
  const format::PuzzleSection& s = part.section;
  if (s.cut.program != kProgramVersion) {
    return refuse(
        part.path, s.lines.cut,
        "a part made by " + s.cut.program + ", not by this " + std::string(kProgramVersion));
  }
  const packing::CutDigest cut{static_cast<size_t>(s.cut.units), s.cut.digest};
  if (cut != representatives.cut()) {
    return refuse(part.path, s.lines.cut,
                  "a search cut into " + cutText(cut) + ", but this build of " +
                      std::string(kProgramVersion) + " cuts it into " +
                      cutText(representatives.cut()));
  }
  return true;
}

// Every grid must show its class's representative, once.
bool showsRepresentatives(const Part& part, const Representatives& representatives) {
  const format::PuzzleSection& s = part.section;
  for (size_t g = 0; g < s.grids.size(); ++g) {
    // Only a puzzle with colours, which runs in no part, shows a grid twice.
    if (g > 0 && s.grids[g] == s.grids[g - 1]) {
      return refuse(part.path, s.lines.grids[g],
                    std::string("assembly ") + std::to_string(g + 1) + " is the one before again");
    }
    if (!representatives.shows(s.grids[g])) {
      return refuse(
          part.path, s.lines.grids[g],
          std::string("assembly ") + std::to_string(g + 1) + " is not drawn as its representative");
    }
  }
  return true;
}

// The assemblies of the class of grid g of parts[p], from *shown or added to it.
const ClassShares& sharesOf(const std::vector<Part>& parts, size_t p, size_t g,
                            const Representatives& representatives, ShownClasses* shown) {
  const format::PuzzleSection& s = parts[p].section;
  auto known = shown->find(s.grids[g]);
  if (known == shown->end()) {
    const ClassShares shares = representatives.sharesOf(s.grids[g], s.part.parts);
    known = shown->emplace(s.grids[g], ShownClass{shares, p, g}).first;
  }
  return known->second.shares;
}

std::string beyondInt64(const std::string& what) {
  return what + std::string(" add up to more than ") + std::to_string(INT64_MAX);
}

// parts[p] searched all of its units: each of its grids has assemblies there, and its assemblies
// in all are exactly those of its grids' classes there.
bool addsUp(const std::vector<Part>& parts, size_t p, const Representatives& representatives,
            ShownClasses* shown) {
  const Part& part = parts[p];
  const format::PuzzleSection& s = part.section;
  int64_t in_units = 0;
  for (size_t g = 0; g < s.grids.size(); ++g) {
    const auto& in_parts = sharesOf(parts, p, g, representatives, shown).in_parts;
    const auto here = std::find_if(in_parts.begin(), in_parts.end(),
                                   [&s](const auto& share) { return share.first == s.part.part; });
    if (here == in_parts.end()) {
      return refuse(part.path, s.lines.grids[g],
                    std::string("assembly ") + std::to_string(g + 1) + " lies in no work unit of " +
                        partName(s.part));
    }
    if (!addCount(&in_units, here->second)) {
      return refuse(part.path, s.lines.totals, beyondInt64("the assemblies of its classes"));
    }
  }
  if (s.assemblies != in_units) {
    return refuse(part.path, s.lines.totals,
                  std::to_string(s.assemblies) + " assemblies in all, but the classes of its " +
                      std::to_string(s.grids.size()) + " distinct assemblies hold " +
                      std::to_string(in_units) + " in the work units of " + partName(s.part));
  }
  return true;
}

// Every class shown somewhere must be shown by each part whose units hold some of its assemblies.
bool eachPartShowsItsClasses(const std::vector<Part>& parts, const ShownClasses& shown) {
  for (const auto& [grid, where] : shown) {
    for (const auto& [k, assemblies] : where.shares.in_parts) {
      const Part& part = *std::find_if(parts.begin(), parts.end(),
                                       [k](const Part& p) { return p.section.part.part == k; });
      const std::vector<format::Grid>& grids = part.section.grids;
      if (std::binary_search(grids.begin(), grids.end(), grid)) continue;
      return refuse(part.path, 0,
                    partName(part.section.part) +
                        " lacks a distinct assembly that lies in its work units (assembly " +
                        std::to_string(where.grid + 1) + " of " + parts[where.part].path + ")");
    }
  }
  return true;
}

// Builds what the parts are checked against from the first part's puzzle.
bool buildRepresentatives(const Part& first, Representatives* representatives) {
  const puzzle::Puzzle& puzzle = first.section.puzzle;
  const int unfit = representatives->build(puzzle, first.section.mirror);
  if (unfit == packing::kNoPieceFits) return true;
  const puzzle::PuzzlePiece& piece = puzzle.pieces[static_cast<size_t>(unfit)];
  return refuse(first.path, piece.line, "piece '" + piece.name + "' fits nowhere in the target");
}

// Reads every part and checks that they make the whole search, each part once; *shown gets the
// classes the parts show.
bool readParts(const std::vector<std::string>& paths, std::vector<Part>* parts,
               ShownClasses* shown) {
  std::map<int, std::string> path_of_part;
  Representatives representatives;
  for (const std::string& path : paths) {
    Part part;
    if (!readPart(path, &part)) return false;
    if (parts->empty() ? !buildRepresentatives(part, &representatives)
                       : !fitsFirst(part, parts->front())) {
      return false;
    }
    if (!cutAsHere(part, representatives) || !showsRepresentatives(part, representatives)) {
      return false;
    }
    const auto [known, fresh] = path_of_part.emplace(part.section.part.part, path);
    if (!fresh) {
      return refuse(path, part.section.lines.part,
                    std::string("part ") + std::to_string(part.section.part.part) +
                        " is given twice (also in " + io::shownText(known->second) + ")");
    }
    parts->push_back(std::move(part));
    if (!addsUp(*parts, parts->size() - 1, representatives, shown)) return false;
  }
  const int count = parts->front().section.part.parts;
  for (int k = 1; k <= count; ++k) {
    if (path_of_part.count(k) == 0) {
      std::fprintf(stderr, "korvandel-cube: --merge: part %d of %d is missing\n", k, count);
      return false;
    }
  }
  return eachPartShowsItsClasses(*parts, *shown);
}

// The whole search's section: the union of the parts' grids, the sum of their assemblies in all,
// which must be the sum of their classes' sizes, as every assembly lies in one class.
bool mergeParts(const std::vector<Part>& parts, const ShownClasses& shown,
                format::PuzzleSection* whole) {
  const format::PuzzleSection& first = parts.front().section;
  whole->title = first.title;
  whole->puzzle = first.puzzle;
  whole->mirror = first.mirror;
  for (const Part& part : parts) {
    if (!addCount(&whole->assemblies, part.section.assemblies)) {
      return refuse(part.path, part.section.lines.totals,
                    beyondInt64("the parts' assemblies in all"));
    }
  }
  int64_t in_classes = 0;
  whole->disassembled = first.disassembled;
  for (const auto& [grid, where] : shown) {
    whole->grids.push_back(grid);
    if (whole->disassembled) {
      // Each grid is taken apart alike in every part that shows it: the first's note stands.
      whole->disassemblies.push_back(parts[where.part].section.disassemblies[where.grid]);
      if (whole->disassemblies.back().outcome == format::Disassembly::Outcome::kComesApart)
        ++whole->come_apart;
    }
    if (!addCount(&in_classes, where.shares.size)) {
      std::fprintf(stderr, "korvandel-cube: --merge: %s\n",
                   beyondInt64("the parts' classes of assemblies").c_str());
      return false;
    }
  }
  if (whole->assemblies != in_classes) {
    std::fprintf(stderr,
                 "korvandel-cube: --merge: the parts' %" PRId64
                 " assemblies in all are not the %" PRId64
                 " of their distinct assemblies' classes\n",
                 whole->assemblies, in_classes);
    return false;
  }
  return true;
}

}  // namespace

int runMerge(const PuzzleOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  io::prepareStandardStreams();
  std::vector<Part> parts;
  ShownClasses shown;
  format::PuzzleSection whole;
  if (!readParts(options.part_files, &parts, &shown) || !mergeParts(parts, shown, &whole)) return 2;
  const std::string output = options.output.empty() ? kDefaultOutput : options.output;
  for (const std::string& path : options.part_files) {
    if (io::isSameFile(output, path)) {
      // Appending to a part would spoil it for the next merge.
      refuse(path, 0, "is also the output file " + io::shownText(output));
      return 2;
    }
  }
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
  report.written = file_written;
  report.seconds = secondsSince(start);
  report.merged_parts = parts.front().section.part.parts;
  report.closing = format::closingText(whole, whole.grids.size());
  if (options.grids) {
    report.grids_puzzle = &whole.puzzle;
    report.grids = whole.grids;
  }
  reportDisassembly(whole, &report);
  if (options.json) {
    printJsonReport(report);
  } else {
    printClosingLines(report);
  }
  const bool console_written = io::flushConsole();
  return file_written && console_written ? 0 : 1;
}

}  // namespace korvandel::cli
