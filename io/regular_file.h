// Reading a file the user named, whole but bounded: only a regular file is read, checked without
// blocking (a FIFO or a device is refused before anything is read), and a file over its limit is
// refused instead of filling memory.
#pragma once

#include <cstddef>
#include <string>

#include "io/file_error.h"

namespace korvandel::io {

// Reads the regular file at path into *text. Returns false with the fault (line 0) in *error for
// a file that is missing or unreadable ("cannot open: REASON", "cannot read: REASON"), a
// directory ("is a directory, not a KIND"), any other file that is not a regular one ("is not a
// regular file"), or one larger than max_bytes ("is larger than LIMIT (the limit)", LIMIT in
// whole MiB or GiB). The text grows as it is read, so a large limit costs nothing for a small
// file.
bool readRegularFile(const std::string& path, size_t max_bytes, const char* kind, std::string* text,
                     FileError* error);

}  // namespace korvandel::io
