// The exhaustive backtracking search over piece order, orientation and position. Each full board
// goes to the solution store; new solutions are reported on the console and written to the
// solution file, rotated repetitions counted and announced.
#pragma once

// Sets up the board and the placement table and searches, from the start values of the piece order
// and the cursors, until position 0 has tried every piece.
// Returns 1 after a complete search; 0 when some new solution found the solution store full, so
// that it could be neither stored nor counted (a line on standard output says so once). The
// counters then hold the run's totals.
int runSearch();
