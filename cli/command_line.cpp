// Options through CLI11; every outcome of parsing becomes a CommandLine value, so that nothing is
// printed or written before the whole line is known to be good.
#include "cli/command_line.h"

// CLI11 includes <iostream>, whose initialiser runs before main in the built-in run too: about
// 45 K instructions and 1% of its time, measured (docs/performance.md).
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "cli/merge_run.h"
#include "cli/puzzle_run.h"
#include "io/shown_text.h"
#include "format/byte_size.h"
#include "packing/strategy/strategy.h"

namespace korvandel::cli {
namespace {

// Follows the error message on standard error when the line can't be used; help prints CLI11's own
// text instead.
constexpr const char* kUsage =
    "Usage: korvandel-cube [OPTIONS] PUZZLE_FILE, or korvandel-cube --merge [--json] [--output FILE] "
    "PART_FILE... (--help for more)";

// Reads "K/N" with 1 <= K <= N into part; returns an empty string, or what is wrong.
std::string readPart(const std::string& text, format::RunPart* part) {
  // from_chars takes no leading blank or plus sign and reports a number too large for int as an
  // error, so such texts are refused without a test of their own.
  const char* end = text.data() + text.size();
  int k = 0, n = 0;
  const auto [slash, k_error] = std::from_chars(text.data(), end, k);
  // After the first number `slash` points at the first character not read: for "2/5" that is the
  // '/'. The test against `end` has to come before the dereference, since "2" alone leaves nothing
  // there.
  bool ok = k_error == std::errc() && slash != end && *slash == '/';
  if (ok) {
    const auto [rest, n_error] = std::from_chars(slash + 1, end, n);
    // Reaching `end` refuses trailing text as in "2/5x", and the comparisons refuse "0/5" and
    // "6/5". "2/" fails already in from_chars, which finds no digit.
    ok = n_error == std::errc() && rest == end && 1 <= k && k <= n;
  }
  if (!ok) return "--part: '" + text + "' is not K/N with whole numbers 1 <= K <= N";
  *part = {k, n};
  return "";
}

// Returns an empty string when text is a whole number from 1 to kMaxThreads, or what is wrong.
std::string threadCountFault(std::string& text) {
  // A CLI11 validator function gets the argument's text by reference and may rewrite it; the ones
  // here leave it alone. An empty result means accepted.
  const char* end = text.data() + text.size();
  int n = 0;
  const auto [rest, error] = std::from_chars(text.data(), end, n);
  if (error == std::errc() && rest == end && 1 <= n && n <= kMaxThreads) return "";
  return "'" + text + std::string("' is not a whole number from 1 to ") +
         std::to_string(kMaxThreads);
}

// CLI11 reads "--output=" as "--output" and takes the next argument for the file name.
bool givesEmptyOutput(int argc, const char* const* argv) {
  // Looks at the raw arguments, because the parsed result no longer shows the difference:
  // "--output= a.txt" would come out as the file name a.txt. Arguments after "--" are positional
  // and aren't looked at.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == "--output=") return true;
  }
  return false;
}

// Returns an empty string when text is a size that format::parseByteSize reads, or what is wrong.
std::string byteSizeFault(std::string& text) {
  if (format::parseByteSize(text)) return "";
  return "'" + text + "' is not a size: a whole number of bytes, or of K, M, G or T (KiB to TiB), "
         "at least 1";
}

// "auto", then every search strategy's name, separated by ", ".
std::string strategyNames() {
  std::string names(kAutoStrategy);
  for (const packing::SearchStrategy* strategy : packing::searchStrategies())
    names += ", " + std::string(strategy->name());
  return names;
}

// Returns an empty string when text names a strategy or is "auto", or what is wrong.
std::string strategyFault(std::string& text) {
  // "auto" is compared separately because it is a choice of this command line, added in front of
  // the strategies' own names in the list above too.
  if (text == kAutoStrategy || packing::findStrategy(text) != nullptr) return "";
  return "'" + text + "' is not a search strategy: one of " + strategyNames();
}

// Returns an empty string when text is a whole number of at least 1, or what is wrong.
std::string maxDistinctFault(std::string& text) {
  const char* end = text.data() + text.size();
  // Read as 64 bits, matching the bound named in the message. A larger number is an error of
  // from_chars, and "-3" is read but fails n >= 1.
  int64_t n = 0;
  const auto [rest, error] = std::from_chars(text.data(), end, n);
  if (error == std::errc() && rest == end && n >= 1) return "";
  return "'" + text + std::string("' is not a whole number from 1 to ") + std::to_string(INT64_MAX);
}

// What the line gives that is checked or split up before it becomes PuzzleOptions.
struct Flags {
  bool merge = false;
  std::string part;
  std::string max_memory;
  // Takes the puzzle file or the part files alike; which of them they are, and how many may be
  // given, is settled after parsing, when `merge` is known.
  std::vector<std::string> files;
};

// CLI11 keeps references to the fields of `options` and `flags` and writes them while parsing, so
// both must outlive app.parse. An exclusion works in both directions and is stated once, at
// whichever option is declared later, when the other's pointer exists.
void describeOptions(CLI::App& app, PuzzleOptions& options, Flags& flags) {
  CLI::Option* mirror = app.add_flag("--mirror", options.mirror,
                                     "Mirror images count as the same assembly (default: rotations only)");
  app.add_option("--output", options.output,
                 "The solution file to append the section to (default: STEM-solutions.txt in "
                 "the current directory, STEM the puzzle file's name without its extension; with "
                 "--merge merged-solutions.txt)")
      ->option_text("FILE");
  CLI::Option* quiet = app.add_flag("--quiet", options.quiet,
                                    "No report per assembly on the console; the closing lines only");
  CLI::Option* json =
      app.add_flag("--json", options.json,
                   "In place of the console report, one JSON object on standard output at the end");
  // The check sees the text before CLI11 converts it to a number, so the message for a bad count
  // is the one from threadCountFault.
  CLI::Option* threads =
      app.add_option("--threads", options.threads, "Search on N threads (default: one per core)")
          ->option_text("N")
          ->check(CLI::Validator(threadCountFault, ""));
  CLI::Option* part = app.add_option("--part", flags.part,
                                     "Search only part K of N of the search, the same share on every "
                                     "machine; merge the N sections with --merge")
                          ->option_text("K/N");
  // Stored as text, since "512M" is no plain number; parseCommandLine converts it once the whole
  // line has parsed.
  CLI::Option* max_memory =
      app.add_option("--max-memory", flags.max_memory,
                     "The memory the distinct assemblies kept may take, e.g. 512M or 4G; the search "
                     "stops there (default: 1G)")
          ->option_text("SIZE")
          ->check(CLI::Validator(byteSizeFault, ""));
  CLI::Option* max_distinct =
      app.add_option("--max", options.max_distinct,
                     "Stop once N distinct assemblies are found (on one thread the first N the "
                     "search meets)")
          ->option_text("N")
          ->check(CLI::Validator(maxDistinctFault, ""));
  CLI::Option* count_only =
      app.add_flag("--count-only", options.count_only,
                   "Count the distinct assemblies without keeping them: no grid in the section, "
                   "the memory flat")
          ->excludes(max_memory)
          ->excludes(max_distinct);
  CLI::Option* strategy =
      app.add_option("--strategy", options.strategy,
                     "Search with this strategy, to measure it: " + strategyNames() +
                         " (default: auto, chosen from the puzzle)")
          ->option_text("NAME")
          ->check(CLI::Validator(strategyFault, ""))
          ->excludes(part);
  // The options that shape a search are refused here, as the parts were searched already.
  // --output, --quiet and --json remain open to a merge.
  CLI::Option* merge =
      app.add_flag("--merge", flags.merge,
                   "Merge the sections of the parts of one search, read from the PART_FILEs, into "
                   "the whole search's section")
          ->excludes(mirror)
          ->excludes(threads)
          ->excludes(part)
          ->excludes(max_memory)
          ->excludes(max_distinct)
          ->excludes(count_only)
          ->excludes(strategy);
  app.add_flag("--grids", options.grids,
               "With --json, the grids of the section too: the target's cells, each copy's piece "
               "and each distinct assembly shown as the copy numbers on those cells")
      ->needs(json)
      ->excludes(count_only);
  app.add_option("--problem", options.problem,
                 "The problem of an .xmpuzzle file to solve (default: the first)")
      ->option_text("N")
      ->check(CLI::Range(1, 1000000))
      ->excludes(merge);
  CLI::Option* disassemble =
      app.add_flag("--disassemble", options.disassemble,
                   "Take each distinct assembly apart: the section says after each how it comes "
                   "apart (its level and moves) or that it does not")
          ->excludes(count_only)
          ->excludes(merge);
  // Needing --disassemble also bars --count-only and --merge, which that option excludes.
  app.add_flag("--solutions-only", options.solutions_only,
               "With --disassemble, show only the assemblies that come apart (the counts stay)")
      ->needs(disassemble)
      ->excludes(part);
  CLI::Option* exact_cover = app.add_flag(
      "--exact-cover", options.exact_cover,
      "Write the puzzle as an exact-cover problem (DLX text format) on standard output and solve "
      "nothing; no solution file");
  CLI::Option* stl = app.add_option("--stl", options.stl_dir,
                                    "Write each piece as a binary STL file NAME.stl into DIR and "
                                    "solve nothing; no solution file")
                         ->option_text("DIR");
  // The gap is compared with this edge only after parsing, because the two options may come in
  // either order and either may be left at its default.
  app.add_option("--cube-mm", options.cube_mm,
                 "With --stl, the edge of one cube in millimetres (default 10)")
      ->option_text("N")
      ->check(CLI::PositiveNumber & CLI::Range(0.001, 10000.0))
      ->needs(stl);
  app.add_option("--gap", options.gap_mm,
                 "With --stl, each outer face moved inward by half of it, so that printed pieces "
                 "fit (default 0.2; 0 for exact)")
      ->option_text("MM")
      ->check(CLI::Range(0.0, 1000.0))
      ->needs(stl);
  CLI::Option* write_puzzle = app.add_flag(
      "--write-puzzle", options.write_puzzle,
      "Write the puzzle (an .xmpuzzle file's problem too) in the puzzle-file format on standard "
      "output and solve nothing; no solution file");
  // With the next line this makes the three modes that solve nothing exclude one another in pairs.
  write_puzzle->excludes(exact_cover);
  stl->excludes(exact_cover)->excludes(write_puzzle);
  // What only a search takes, which the two that solve nothing take none of.
  for (CLI::Option* searching :
       {mirror, app.get_option("--output"), quiet, json, threads, merge, part, max_memory,
        max_distinct, count_only, strategy, disassemble}) {
    // --grids and --solutions-only need no entry in the list: each needs an option that is in it.
    // --problem is left out, so a problem can still be chosen for these modes. A new option that
    // affects only a search belongs in the list.
    exact_cover->excludes(searching);
    write_puzzle->excludes(searching);
    stl->excludes(searching);
  }
  app.set_version_flag("--version", std::string(kProgramVersion), "Print the version and exit");
  // Not marked as required, so a line without a file passes CLI11 and gets its message from
  // parseCommandLine, which differs for a merge.
  app.add_option("PUZZLE_FILE", flags.files,
                 "The puzzle file to solve (with --merge: PART_FILE..., the parts' solution files)");
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Finds every assembly of a polycube puzzle read from PUZZLE_FILE; with --merge, "
               "merges the sections of the parts of one search read from the PART_FILEs. Without "
               "any argument, solves the built-in cube.",
               "korvandel-cube"};
  // A puzzle file's path may start with "/" on every platform; it is never an option.
  app.allow_windows_style_options(false);
  CommandLine result{CommandLine::Action::kRun, {}, {}};
  Flags flags;
  describeOptions(app, result.options, flags);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // The help and version exceptions derive from CLI::ParseError, so their handlers must stand
    // before the general one, or a request for help would end as a usage error. Each handler
    // returns a fresh value, dropping whatever options were filled in before the throw.
    return {CommandLine::Action::kHelp, {}, app.help()};
  } catch (const CLI::CallForAllHelp&) {
    return {CommandLine::Action::kHelp, {}, app.help()};
  } catch (const CLI::CallForVersion&) {
    // The newline is added here because fputs, which prints the text later, adds none.
    return {CommandLine::Action::kVersion, {}, std::string(kProgramVersion) + "\n"};
  } catch (const CLI::ParseError& e) {
    return {CommandLine::Action::kUsageError, {}, e.what()};
  }
  const auto usageError = [](std::string text) { return CommandLine{CommandLine::Action::kUsageError, {}, std::move(text)}; };
  // The count tells an empty name given as its own argument (--output "") from an option not given
  // at all.
  const bool empty_output = app.count("--output") != 0 && result.options.output.empty();
  if (empty_output || givesEmptyOutput(argc, argv)) {
    return usageError("--output: an empty file name");
  }
  // A merge is complete here: --part and --max-memory, handled below, are excluded with it, and
  // any number of files from one up is accepted.
  if (flags.merge) {
    if (flags.files.empty()) return usageError("--merge needs the PART_FILEs to merge");
    result.action = CommandLine::Action::kMerge;
    result.options.part_files = flags.files;
    return result;
  }
  if (flags.files.empty()) return usageError("PUZZLE_FILE is required");
  if (flags.files.size() > 1) return usageError("a second puzzle file: " + flags.files[1]);
  result.options.puzzle_file = flags.files.front();
  if (!flags.part.empty()) {
    // readPart writes the part only when the whole text is good.
    const std::string fault = readPart(flags.part, &result.options.part);
    if (!fault.empty()) return usageError(fault);
  }
  // The dereference relies on byteSizeFault having accepted this same text during parsing.
  if (!flags.max_memory.empty()) result.options.max_memory = *format::parseByteSize(flags.max_memory);
  // Half the gap comes off each of two opposite faces, so a gap equal to the edge leaves a
  // thickness of 0. The defaults count too: --cube-mm 0.1 alone is refused against the default gap
  // of 0.2.
  if (result.options.gap_mm >= result.options.cube_mm) {
    return usageError("--gap: a gap of a cube's edge or more leaves nothing of a cube");
  }
  return result;
}

// Returns the process's exit status: 0 or 1 for help and version, 2 for a line that can't be used,
// otherwise what the run returns. A line without arguments ends as a usage error here, so the
// built-in cube has to be chosen before this is called.
int runCommandLine(int argc, const char* const* argv) {
  const CommandLine command = parseCommandLine(argc, argv);
  switch (command.action) {
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion:
      std::fputs(command.text.c_str(), stdout);
      // Output is buffered, so a failed write may show only at the flush; checking it lets a full
      // disk turn into status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::kUsageError:
      // The text may quote any argument, CLI11's own messages too: shown, it stays one line.
      std::fprintf(stderr, "korvandel-cube: %s\n%s\n", io::shownText(command.text).c_str(), kUsage);
      return 2;
    case CommandLine::Action::kMerge: return runMerge(command.options);
    case CommandLine::Action::kRun: break;
  }
  return runPuzzle(command.options);
}

}  // namespace korvandel::cli
