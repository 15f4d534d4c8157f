// Whether two paths name one file, so that a run can refuse to append its section to a file it
// reads (the puzzle file, a part file), whether through the same name, a symbolic link or a hard
// link.
#pragma once

#include <string>

namespace korvandel::io {

// True when both paths exist and are one file (POSIX: the same device and inode; Windows: the
// same volume serial number and file index, from GetFileInformationByHandle), or when one of them
// does not exist yet and both resolve to the same absolute path (symbolic links followed, "." and
// ".." taken out). False when that cannot be told.
bool isSameFile(const std::string& a, const std::string& b);

}  // namespace korvandel::io
