// Entry point: without any argument the built-in puzzle's run, exactly as it has always been; with
// arguments a puzzle-file run.
#include "app/command_line.h"
#include "app/run_sequence.h"

int main(int argc, char** argv) {
  if (argc <= 1) return runSolver();
  return runCommandLine(argc, argv);
}
