// The korvandel-pictures program: command line, reading and checking the solution file, writing
// the page. Kept out of main so the tests can reach every path.
#pragma once

namespace korvandel::pictures {

// Runs the program with main's arguments and returns its exit status: 0 after the page was
// written (its path on standard output) or after --help, -h or --version; 1 when the file is
// missing, cannot be read, holds no well-formed complete section, the page cannot be written,
// its path cannot be written to standard output, or memory runs out (one line on standard error:
// file, line number, what is wrong); 2 for wrong usage. No exception leaves it.
int runPictures(int argc, char** argv);

}  // namespace korvandel::pictures
