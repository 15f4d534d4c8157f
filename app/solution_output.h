// The solution file of a puzzle run, opened for appending in text mode (each "\n" is "\r\n" on
// Windows).
#pragma once

#include <cstdio>
#include <string>

// Returns the open stream, or null with the reason in error.
FILE* openSolutionFileForAppend(const std::string& path, std::string* error);
