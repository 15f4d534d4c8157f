// Entry point: without any argument the built-in puzzle's run, exactly as it has always been; with
// arguments a puzzle-file run.
#include "cli/command_line.h"
#include "builtin/run_sequence.h"

int main(int argc, char** argv) {
  if (argc <= 1) return korvandel::builtin::runSolver();
  return korvandel::cli::runCommandLine(argc, argv);
}
