// Opening an output file to append one whole section to it, safely next to other runs.
//
// openForAppending(path) opens the file for appending only (created when missing; a file that may
// be written but not read is fine) and returns its text-mode stream, or a one-line message
// ("cannot open PATH: REASON", "cannot lock PATH: REASON", PATH through io::shownText) and no
// stream. It never blocks on the file's kind: anything but a regular file or a character device
// (/dev/null, /dev/full) is refused with "cannot open PATH: not a regular file" - a FIFO would
// wait for a reader or lose the section, a block device would be written over in place.
//
// A regular file:
// - is held under an exclusive advisory lock from this call until the stream is closed with
//   fclose (flock on POSIX; on Windows LockFileEx on the one byte at offset 2^63 - 1, far beyond
//   any data, so readers of the file are not stopped), so concurrent runs take turns and each
//   section stays in one piece; opening waits while another holder has the lock;
// - when it is not empty and its last byte is not a line feed, gets one line end first (through
//   the stream, so a failure to write it is reported like any other write). The last byte is read
//   through a second, read-only opening of the same file; when the file cannot be read, nothing
//   is added, as every section ends with a line end and a whole file is the common case.
// A character device is neither locked nor read.
//
// Callers ignore SIGXFSZ where it exists, so that a write beyond the file-size limit fails and is
// reported instead of ending the process.
#pragma once

#include <cstdio>
#include <string>

namespace korvandel::io {

struct AppendOpening {
  FILE* stream = nullptr;  // null when the file was refused; then error says why
  std::string error;       // without a line end
};

AppendOpening openForAppending(const char* path);

}  // namespace korvandel::io
