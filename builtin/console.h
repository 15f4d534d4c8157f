// Standard output as the run's console: the stream that a null stream stands for in every listing
// operation, and the immediate stop of the internal consistency checks, which report there.
#pragma once

#include <cstdio>

namespace korvandel::builtin {

// A null stream stands for standard output in every listing operation.
FILE* streamOrStdout(FILE* stream);

// Ends the process at once with a failure status. Standard output is flushed so that the message
// just written reaches a pipe or file; every other stream, the solution file among them, is
// deliberately neither flushed nor closed, so the section of a run that failed an internal check
// never reaches it.
[[noreturn]] void stopOnInternalError();

}  // namespace korvandel::builtin
