// Run-wide output sink and counters shared by every layer of the solver, and the immediate stop
// used by the internal consistency checks. This module sits at the bottom of the dependency graph
// so that pieces, search and solutions can count and write without reaching up into the run.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr const char* kSolutionFileName = "KorvandelCubeSolutions.txt";

// The five counters the run reports, with the operations that count each.
struct SearchCounters {
  // From 1: resetOrderTail, advancePieceWithin, resetOrderTailWithin; the search driver, for a dead
  // end it passes in one step.
  int64_t permutations;
  // tryPlacePiece, every call; tryOrientationsAfter, per test; the search driver, for a dead end.
  int64_t tiles_attempted;
  // tryPlacePiece and placeOnBoard, every placement; the search driver, for a placement it takes
  // off without writing it to the board.
  int64_t tiles_succeeded;
  int32_t solutions;   // registerSolution; also the number of stored boards
  int32_t duplicates;  // the search driver, per rotated repetition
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
