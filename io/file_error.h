// The one form in which a fault in a file the user gave is reported: the line it is on and what is
// wrong, shown as "FILE:LINE: message" (or "FILE: message" when no one line is at fault). FILE is
// shown through shownText (io/shown_text.h); the message quotes input only so shown.
#pragma once

#include <string>

namespace korvandel::io {

struct FileError {
  int line = 0;         // 1-based; 0 when the fault belongs to no one line
  std::string message;  // one line, without the file name
};

std::string formatFileError(const std::string& path, const FileError& error);

}  // namespace korvandel::io
