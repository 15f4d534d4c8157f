// Entry point: the solver reads no arguments and no environment.
#include "app/run_sequence.h"

int main() { return runSolver(); }
