// Options through CLI11; every outcome of parsing becomes a CommandLine value, so that nothing is
// printed or written before the whole line is known to be good.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/puzzle_run.h"

namespace {

// CLI11's version flag and the kVersion result both take their text from here, so the two agree.
constexpr const char* kVersion = "korvandel-cube 1.0";

// Binds each option directly to a field of options, which must therefore outlive the parse. A
// field whose option is absent keeps its default from PuzzleOptions.
void describeOptions(CLI::App& app, PuzzleOptions& options) {
  app.add_flag("--mirror", options.mirror,
               "Mirror images count as the same assembly (default: rotations only)");
  app.add_option("--output", options.output,
                 "The solution file to append the section to (default: STEM-solutions.txt in "
                 "the current directory, STEM the puzzle file's name without its extension)")
      ->option_text("FILE");
  app.add_flag("--quiet", options.quiet, "No report per assembly on the console; the closing lines only");
  CLI::Option* json =
      app.add_flag("--json", options.json,
                   "In place of the console report, one JSON object on standard output at the end");
  // The lookup is by name and throws when the name is unknown, so --output has to be added before
  // this line.
  CLI::Option* output = app.get_option("--output");
  // An excluded pair on one line is a parse error: --exact-cover --json ends as kUsageError, with
  // status 2.
  app.add_flag("--exact-cover", options.exact_cover,
               "Write the puzzle as an exact-cover problem (DLX text format) on standard output and "
               "solve nothing; no solution file")
      ->excludes(json)
      ->excludes(output);
  app.set_version_flag("--version", kVersion, "Print the version and exit");
  app.add_option("PUZZLE_FILE", options.puzzle_file, "The puzzle file to solve")->required();
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Finds every assembly of a polycube puzzle read from PUZZLE_FILE. Without any "
               "argument, solves the built-in cube.",
               "korvandel-cube"};
  // A puzzle file's path may start with "/" on every platform; it is never an option.
  app.allow_windows_style_options(false);
  CommandLine result{CommandLine::Action::kRun, {}, {}};
  describeOptions(app, result.options);
  try {
    // CLI11 signals help and version by throwing too, and those exceptions derive from ParseError.
    // The ParseError handler must stay last, or --help would be reported as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {CommandLine::Action::kHelp, {}, app.help()};
  } catch (const CLI::CallForAllHelp&) {
    return {CommandLine::Action::kHelp, {}, app.help()};
  } catch (const CLI::CallForVersion&) {
    // The newline is added here because runCommandLine prints the text with fputs, which adds
    // none.
    return {CommandLine::Action::kVersion, {}, std::string(kVersion) + "\n"};
  } catch (const CLI::ParseError& e) {
    return {CommandLine::Action::kUsageError, {}, e.what()};
  }
  return result;
}

int runCommandLine(int argc, const char* const* argv) {
  const CommandLine command = parseCommandLine(argc, argv);
  switch (command.action) {
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion:
      std::fputs(command.text.c_str(), stdout);
      // Output may sit in the buffer until this flush, so a failed write can still turn the status
      // into 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr,
                   "korvandel-cube: %s\nUsage: korvandel-cube [OPTIONS] PUZZLE_FILE (--help for "
                   "more)\n",
                   command.text.c_str());
      return 2;
    case CommandLine::Action::kRun: break;
  }
  return runPuzzle(command.options);
}
