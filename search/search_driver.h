// The exhaustive backtracking search over piece order, orientation and position. Each full board
// goes to the solution store; new solutions are reported on the console and written to the
// solution file, rotated repetitions counted and announced.
#pragma once

// Sets up the board and the placement table and searches, from the start values of the piece order
// and the cursors, until position 0 has tried every piece.
// Returns 1 when every order is exhausted, 0 when it stopped early because a new solution found the
// store full (a line on standard output says so). The counters then hold the run's totals.
int runSearch();
