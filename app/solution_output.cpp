/*
 * Opens a file for appending, creating it if missing and keeping earlier content.
 */
#include "app/solution_output.h"

#include <cerrno>
#include <cstring>

FILE* openSolutionFileForAppend(const std::string& path, std::string* error) {
  FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) *error = std::strerror(errno);
  return file;
}
