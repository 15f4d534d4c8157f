// The merge reads and checks every part before the output file is opened, so parts that do not
// fit together leave no trace.
#include "cli/merge_run.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "io/append_file.h"
#include "io/regular_file.h"
#include "cli/run_report.h"
#include "cli/section_reader.h"
#include "format/puzzle_section_writer.h"
#include "io/standard_streams.h"

namespace korvandel::cli {

namespace {

constexpr const char* kDefaultOutput = "merged-solutions.txt";

struct Part {
  std::string path;
  ReadSection section;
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
  if (!io::readRegularFile(path, kMaxPartFileBytes, "solution file", &text, &error)) {
    return refuse(path, error.line, error.message);
  }
  if (!readPuzzleSectionText(text, &part->section, &error)) return refuse(path, error.line, error.message);
  const ReadSection& s = part->section;
  if (s.part.parts == 0) {
    return refuse(path, s.banner_line, "the section of a whole search, not of a part (no 'Part: K of N' line)");
  }
  if (!s.complete) {
    return refuse(path, s.totals_line, "part " + std::to_string(s.part.part) + " of " +
                                           std::to_string(s.part.parts) + " was interrupted: run it again");
  }
  return true;
}

// The part must belong to the same search as the first one.
bool fitsFirst(const Part& part, const Part& first) {
  const ReadSection& s = part.section;
  const ReadSection& f = first.section;
  for (size_t i = 0; i < s.head.size() && i < f.head.size(); ++i) {
    if (s.head[i].second != f.head[i].second) {
      return refuse(part.path, s.head[i].first, "another puzzle or convention than in " + first.path);
    }
  }
  if (s.head.size() != f.head.size()) {
    return refuse(part.path, s.head.back().first, "another puzzle or convention than in " + first.path);
  }
  if (s.part.parts != f.part.parts) {
    return refuse(part.path, s.part_line, "a part of " + std::to_string(s.part.parts) + ", but " + first.path +
                                              " holds a part of " + std::to_string(f.part.parts));
  }
  return true;
}

// Reads every part and checks that they make the whole search, each part once.
bool readParts(const std::vector<std::string>& paths, std::vector<Part>* parts) {
  std::map<int, std::string> path_of_part;
  for (const std::string& path : paths) {
    Part part;
    if (!readPart(path, &part)) return false;
    if (!parts->empty() && !fitsFirst(part, parts->front())) return false;
    const auto [known, fresh] = path_of_part.emplace(part.section.part.part, path);
    if (!fresh) {
      return refuse(path, part.section.part_line, "part " + std::to_string(part.section.part.part) +
                                                      " is given twice (also in " + known->second + ")");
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

}  // namespace

int runMerge(const PuzzleOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  io::prepareStandardStreams();
  std::vector<Part> parts;
  if (!readParts(options.part_files, &parts)) return 2;
  packing::DistinctAssemblies distinct;
  int64_t assemblies = 0;
  for (const Part& part : parts) {
    for (const packing::AssemblyForm& form : part.section.forms) distinct.add(form);
    assemblies += part.section.assemblies;
  }
  const ReadSection& first = parts.front().section;
  format::PuzzleSection whole;
  whole.title = first.title;
  whole.puzzle = first.puzzle;
  whole.mirror = first.mirror;
  whole.grids.assign(distinct.forms().begin(), distinct.forms().end());
  whole.assemblies = assemblies;
  const std::string output = options.output.empty() ? kDefaultOutput : options.output;
  const io::AppendOpening opening = io::openForAppending(output.c_str());
  if (opening.stream == nullptr) {
    std::fprintf(stderr, "%s\n", opening.error.c_str());
    return 1;
  }
  format::writePuzzleSection(opening.stream, whole);
  const bool file_written = io::closeOutput(opening.stream, output);
  RunReport run;
  run.title = whole.title;
  run.output = output;
  run.mirror = whole.mirror;
  run.distinct = distinct.count();
  run.assemblies = assemblies;
  run.seconds = secondsSince(start);
  run.merged_parts = first.part.parts;
  if (options.json) {
    printJsonReport(run);
  } else {
    printClosingLines(run);
  }
  const bool console_written = io::flushConsole();
  return file_written && console_written ? 0 : 1;
}

}  // namespace korvandel::cli
