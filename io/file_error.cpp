#include "io/file_error.h"

namespace korvandel::io {

std::string formatFileError(const std::string& path, const FileError& error) {
  if (error.line == 0) return path + ": " + error.message;
  return path + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace korvandel::io
