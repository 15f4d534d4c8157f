/*
 * Fills in and prints the closing report of a run, either as plain lines or as one JSON object.
 * printClosingLines and printJsonReport read a finished RunReport and write it to standard output
 * without changing it, while reportDisassembly copies a section's figures into the report and so
 * has to run before the printing. Optional facts are switched by marker values in the report (a
 * null pointer, an empty string, a zero count): their keys then stay null or are left out.
 */
#include "cli/run_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "format/puzzle_section_writer.h"
#include "io/shown_text.h"

namespace korvandel::cli {

// The steady clock does not jump when the system time is set, so an earlier start cannot give a
// negative result.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* stopName(format::SearchStop stop) {
  switch (stop) {
    case format::SearchStop::kSignal: return "signal";
    case format::SearchStop::kMemoryBound: return "memory";
    case format::SearchStop::kOutOfMemory: return "out_of_memory";
    case format::SearchStop::kMaxDistinct: return "max";
  }
  return "";
}

void printClosingLines(const RunReport& report) {
  std::fputs(report.closing.c_str(), stdout);
  if (report.written) std::printf("Section appended to %s\n", io::shownText(report.output).c_str());
}

void reportDisassembly(const format::PuzzleSection& section, RunReport* report) {
  report->disassembled = section.disassembled;
  report->come_apart = section.come_apart;
  for (const format::Disassembly& note : section.disassemblies) {
    // A level not yet in the map starts at 0. The counts add to what the report already holds, so
    // filling one report twice would count twice.
    if (note.outcome == format::Disassembly::Outcome::kComesApart) ++report->levels[note.level];
  }
}

namespace {

//     "cells": [[0, 0, 0], [1, 0, 0], ...], "copies": ["F", "I", ...], "grids": [[1, 1, 2, ...],
//     ...]
void addGrids(const puzzle::Puzzle& puzzle, const std::vector<format::Grid>& grids,
              nlohmann::json* object) {
  nlohmann::json cells = nlohmann::json::array();
  for (const puzzle::Cell& c : puzzle.target) cells.push_back({c.x, c.y, c.z});
  nlohmann::json copies = nlohmann::json::array();
  for (const puzzle::PuzzlePiece& piece : puzzle.pieces)
    for (int k = 0; k < piece.copies; ++k) copies.push_back(piece.name);
  const int bytes = puzzle::bytesPerCell(puzzle::copyCount(puzzle));
  nlohmann::json lists = nlohmann::json::array();
  for (const format::Grid& grid : grids) {
    std::vector<int> numbers(puzzle.target.size());
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = puzzle::copyAt(grid, i, bytes);
    lists.push_back(std::move(numbers));
  }
  (*object)["cells"] = std::move(cells);
  (*object)["copies"] = std::move(copies);
  (*object)["grids"] = std::move(lists);
}

}  // namespace

void printJsonReport(const RunReport& report) {
  // The keys come out in alphabetical order, whatever the order here.
  nlohmann::json object = {{"puzzle", report.title},       {"puzzle_file", nullptr},
                           {"output", report.output},      {"mirror", report.mirror},
                           {"distinct", report.distinct},  {"assemblies", report.assemblies},
                           {"complete", report.complete},  {"stopped", nullptr},
                           {"written", report.written},    {"seconds", report.seconds}};
  if (report.stopped != nullptr) object["stopped"] = report.stopped;
  if (!report.puzzle_file.empty()) object["puzzle_file"] = report.puzzle_file;
  object["strategy"] = nullptr;
  object["nodes"] = nullptr;
  if (!report.strategy.empty()) {
    object["strategy"] = report.strategy;
    object["nodes"] = report.nodes;
  }
  if (report.part.parts != 0) {
    object["part"] = report.part.part;
    object["parts"] = report.part.parts;
  }
  // A merge gives "parts" without "part", which tells it from a run of one part.
  if (report.merged_parts != 0) object["parts"] = report.merged_parts;
  if (report.grids_puzzle != nullptr) addGrids(*report.grids_puzzle, report.grids, &object);
  // Without a disassembly both keys are left out, so 0 solutions means that it was tried.
  if (report.disassembled) {
    object["solutions"] = report.come_apart;
    object["levels"] = report.levels;
  }
  // A file name need not be UTF-8; the JSON text must be.
  const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
}

}  // namespace korvandel::cli
