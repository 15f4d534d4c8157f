// What a puzzle run and a merge of parts close with on standard output: the totals line and the
// solution file's name, or with --json one JSON object instead. Text from the user (the title,
// file names) is shown so that it cannot act on a terminal (io::shownText) nor make the JSON
// object fail: bytes that are not well-formed UTF-8 become U+FFFD in it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "format/puzzle_section.h"

namespace korvandel::cli {

struct RunReport {
  std::string title;
  std::string puzzle_file;  // empty for a merge: null in the JSON object
  std::string output;       // the solution file the section went to
  bool mirror = false;
  int64_t distinct = 0;
  int64_t assemblies = 0;
  bool complete = true;  // the search's completeness: false after a stop
  const char* stopped = nullptr;  // why it stopped (stopName), or none: null in the JSON object
  bool written = true;   // the section reached the solution file whole
  double seconds = 0;
  std::string strategy;  // the search strategy's name; empty for a merge: null in the JSON object
  int64_t nodes = 0;     // the search-tree nodes visited
  format::RunPart part;  // a run of part K of N: "part" and "parts" in the JSON object
  int merged_parts = 0;  // a merge of N parts: "parts"
  std::string closing;   // the section's closing lines (format::closingText), shown as they are
  // A run that takes its assemblies apart: "solutions", those that come apart, and "levels",
  // how many of them come apart at each level (of the grids shown).
  bool disassembled = false;
  int64_t come_apart = 0;
  std::map<std::string, int64_t> levels;
  // --grids: "cells" (the target's cells in scan order), "copies" (copy k's piece name at k - 1)
  // and "grids" (each grid shown, as the copy number on each of those cells, 0 for none).
  const puzzle::Puzzle* grids_puzzle = nullptr;  // none: no grids in the JSON object
  std::vector<format::Grid> grids;
};

// What the section says of taking its assemblies apart: whether it did, how many come apart, and
// how many of its grids come apart at each level.
void reportDisassembly(const format::PuzzleSection& section, RunReport* report);

// How the JSON object names a stop: "signal", "memory" (--max-memory), "out_of_memory", "max".
const char* stopName(format::SearchStop stop);

// The seconds since start.
double secondsSince(std::chrono::steady_clock::time_point start);

// The section's closing lines ("Search complete: ..." and any notes after it) and, when the
// section was written, "Section appended to OUTPUT"; when it was not, standard error has said why.
void printClosingLines(const RunReport& report);

// The JSON object, on lines of its own.
void printJsonReport(const RunReport& report);

}  // namespace korvandel::cli
