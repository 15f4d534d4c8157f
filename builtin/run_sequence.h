// The program's whole control flow outside the search: the fixed sequence of phases, the banner,
// the solution file's opening and closing, and the closing summary.
#pragma once

namespace korvandel::builtin {

inline constexpr const char* kSolutionFileName = "KorvandelCubeSolutions.txt";

// Runs every phase once and returns the exit status: 0 after a complete run whose output all
// reached the console and the solution file; 1 when the file cannot be opened or locked or is not
// a regular file or character device (nothing else is written), when the solution store
// overflowed, or when some output could not be written (a line on standard error says which and
// why).
int runSolver();

}  // namespace korvandel::builtin
