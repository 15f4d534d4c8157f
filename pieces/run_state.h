// Run-wide output sink and counters shared by every layer of the solver, and the immediate stop
// used by the internal consistency checks. This module sits at the bottom of the dependency graph
// so that pieces, search and solutions can count and write without reaching up into the run.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr const char* kSolutionFileName = "KorvandelCubeSolutions.txt";

// The five counters the run reports, with the operations that count each.
struct SearchCounters {
  int64_t permutations;     // resetOrderTail, advancePieceWithin, resetOrderTailWithin; from 1
  int64_t tiles_attempted;  // tryPlacePiece, every call; placeFirstOf, per test
  int64_t tiles_succeeded;  // tryPlacePiece and placeOnBoard, every placement
  int32_t solutions;        // registerSolution; also the number of stored boards
  int32_t duplicates;       // the search driver, per rotated repetition
};

inline constexpr SearchCounters kCountersAtStart = {1, 0, 0, 0, 0};

extern SearchCounters searchCounters;

// The solution file, opened for appending by the run sequence; null until then.
extern FILE* solutionFile;

// A null stream stands for standard output in every listing operation.
FILE* streamOrStdout(FILE* stream);

// Ends the process at once with a failure status. Standard output is flushed so that the message
// just written reaches a pipe or file; the solution file is deliberately neither flushed nor
// closed, so the section of a run that failed an internal check never reaches it.
[[noreturn]] void stopOnInternalError();
