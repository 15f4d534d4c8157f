// Reading a file the user named, whole but bounded, or a range at a time: only a regular file is
// read, checked without blocking (a FIFO or a device is refused before anything is read), and a
// file over its limit is refused instead of filling memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <fstream>
#endif

#include "io/byte_source.h"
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

// A regular file the user named, opened to be read a range at a time (io/byte_source.h), so that
// a file of any size can be read in the parts that are wanted. Its size is taken when it is
// opened; a file that becomes shorter afterwards fails the reads beyond its new end.
class RegularFileSource final : public ByteSource {
 public:
  RegularFileSource() = default;
  ~RegularFileSource() override;
  RegularFileSource(const RegularFileSource&) = delete;
  RegularFileSource& operator=(const RegularFileSource&) = delete;

  // Opens the file at path, refused for the faults readRegularFile names, with its messages.
  bool open(const std::string& path, const char* kind, FileError* error);
  uint64_t size() const override { return size_; }
  bool read(uint64_t begin, size_t length, std::string* bytes, FileError* error) override;

 private:
#ifndef _WIN32
  int fd_ = -1;
#else
  std::ifstream in_;
#endif
  uint64_t size_ = 0;
};

// A limit as the messages name it: "64 MiB", "1 GiB" (or "64 KiB", "100 bytes").
std::string sizeText(uint64_t bytes);

}  // namespace korvandel::io
