// The process-wide settings a run makes before it opens its output: signals that would end it in
// the middle of a section, and standard descriptors that a file opened later could take.
#pragma once

#include <cstdio>
#include <string>

namespace korvandel::io {

// Ignores SIGPIPE (a console that goes away must not cost the solution file its section) and
// SIGXFSZ (a write beyond the file-size limit then fails and is reported like any failed write),
// where they exist. A closed standard input, output or error would leave its descriptor free, and
// the solution file would take it: the console text would then land in the file. Each closed one
// is taken by /dev/null opened for reading only, so writes to it still fail and are reported as
// such.
void prepareStandardStreams();

// Closes a solution file. Returns true when it took the whole section; otherwise says why on
// standard error ("cannot write PATH: REASON", PATH through io::shownText). When it took the
// section and the environment variable KORVANDEL_SECTION_PATH_FILE names a file, that file is
// replaced by PATH alone (no line end, the bytes as given), so that a caller (scripts/run) learns
// which file a run wrote without guessing it from the arguments; nothing else of the run changes.
bool closeOutput(FILE* file, const std::string& path);

// Flushes standard output. Returns true when everything reached it; otherwise says why on
// standard error.
bool flushConsole();

}  // namespace korvandel::io
