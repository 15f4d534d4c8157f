#include "cli/run_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "format/puzzle_section_writer.h"
#include "io/shown_text.h"

namespace korvandel::cli {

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
  if (report.merged_parts != 0) object["parts"] = report.merged_parts;
  if (report.disassembled) {
    object["solutions"] = report.come_apart;
    object["levels"] = report.levels;
  }
  // A file name need not be UTF-8; the JSON text must be.
  const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
}

}  // namespace korvandel::cli
