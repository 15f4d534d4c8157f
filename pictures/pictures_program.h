// The korvandel-pictures program: command line, reading and checking the solution file, writing
// the page. Kept out of main so the tests can reach every path.
#pragma once

// Runs the program with main's arguments and returns its exit status: 0 after the page was
// written (its path on standard output) or the usage was printed for --help; 1 when the file
// cannot be read, holds no well-formed complete section, or the page cannot be written (one line
// on standard error: file, line number, what is wrong); 2 for wrong usage.
int runPictures(int argc, char** argv);
