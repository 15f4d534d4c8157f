/*
 * Joins the path, passed through shownText, to the message, leaving out the line number when it is
 * 0.
 */
#include "io/file_error.h"

#include "io/shown_text.h"

namespace korvandel::io {

std::string formatFileError(const std::string& path, const FileError& error) {
  const std::string file = shownText(path);
  if (error.line == 0) return file + ": " + error.message;
  return file + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace korvandel::io
