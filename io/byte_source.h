// Reading a text a part at a time, so that a reader of a file of many gigabytes holds no more of
// it than the parts it asks for: a source of bytes from which any range is read on demand (a
// regular file, io/regular_file.h, or a text already in memory), and the reading of a source from
// its end backwards, a chunk at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/file_error.h"

namespace korvandel::io {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The bytes there are (a file's size when it was opened: what is appended later is not seen).
  virtual uint64_t size() const = 0;
  // Reads the bytes [begin, begin + length), which must lie within size(), into *bytes. Returns
  // false with the fault (line 0) in *error, "cannot read: REASON".
  virtual bool read(uint64_t begin, size_t length, std::string* bytes, FileError* error) = 0;
};

// A text in memory as a source; the text must outlive it.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  uint64_t size() const override { return text_.size(); }
  bool read(uint64_t begin, size_t length, std::string* bytes, FileError* error) override;

 private:
  std::string_view text_;
};

// The source from its end backwards: each call of previous() reads the chunk of at most
// chunk_bytes bytes just before the one read last, the source's last bytes first.
class TailReader {
 public:
  TailReader(ByteSource& source, size_t chunk_bytes)
      : source_(source), chunk_bytes_(chunk_bytes), begin_(source.size()) {}

  // Whether every byte has been read (at once for an empty source).
  bool atStart() const { return begin_ == 0; }
  // Where the chunk read last starts in the source (its size before the first call).
  uint64_t begin() const { return begin_; }
  // Reads the chunk before the one read last into *chunk (empty at the start). Returns false with
  // the fault in *error.
  bool previous(std::string* chunk, FileError* error);

 private:
  ByteSource& source_;
  size_t chunk_bytes_;
  uint64_t begin_;
};

}  // namespace korvandel::io
