// File access of the pictures program: reading the whole solution file, and replacing the page
// only by a complete new one.
#pragma once

#include <string>

namespace korvandel::pictures {

// Reads the whole regular file into *text, without blocking on anything else (a FIFO, a device).
// Returns 1 when it did, 0 with the reason in *problem.
int readWholeFile(const std::string& path, std::string* text, std::string* problem);

// Writes text to a temporary file in the target's directory, created new (never through a link or
// over a file already there), and renames it over the target, so the target is either left as it
// was or holds the complete text. Returns 1 when the target was replaced, 0 with the reason in
// *problem (the temporary file is then removed).
int replaceFile(const std::string& path, const std::string& text, std::string* problem);

// Path of the page beside the solution file it is drawn from: the file's name with ".html" in
// place of ".txt" (or added, for another extension).
std::string pagePathBeside(const std::string& solution_path);

}  // namespace korvandel::pictures
