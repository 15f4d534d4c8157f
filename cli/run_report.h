// What a puzzle run and a merge of parts close with on standard output: the totals line and the
// solution file's name, or with --json one JSON object instead.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "format/puzzle_section.h"

namespace korvandel::cli {

struct RunReport {
  std::string title;
  std::string puzzle_file;  // empty for a merge: null in the JSON object
  std::string output;       // the solution file the section went to
  bool mirror = false;
  int64_t distinct = 0;
  int64_t assemblies = 0;
  bool complete = true;
  double seconds = 0;
  format::RunPart part;  // a run of part K of N: "part" and "parts" in the JSON object
  int merged_parts = 0;  // a merge of N parts: "parts"
  std::string closing;   // the section's closing lines (format::closingText), shown as they are
};

// The seconds since start.
double secondsSince(std::chrono::steady_clock::time_point start);

// The section's closing lines ("Search complete: ..." and any notes after it) and "Section
// appended to OUTPUT".
void printClosingLines(const RunReport& report);

// The JSON object, on lines of its own.
void printJsonReport(const RunReport& report);

}  // namespace korvandel::cli
