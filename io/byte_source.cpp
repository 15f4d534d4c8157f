/*
 * Reads ranges out of a text in memory, and steps backwards through any source chunk by chunk.
 */
#include "io/byte_source.h"

#include <algorithm>

namespace korvandel::io {

bool TextSource::read(uint64_t begin, size_t length, std::string* bytes, FileError* error) {
  // Subtracting avoids the overflow that begin + length could have; the first test keeps the
  // difference from wrapping.
  if (begin > text_.size() || length > text_.size() - begin) {
    *error = {0, "cannot read: a range beyond the end of the text"};
    return false;
  }
  bytes->assign(text_.substr(static_cast<size_t>(begin), length));
  return true;
}

bool TailReader::previous(std::string* chunk, FileError* error) {
  const auto length = static_cast<size_t>(std::min<uint64_t>(chunk_bytes_, begin_));
  if (!source_.read(begin_ - length, length, chunk, error)) return false;
  begin_ -= length;
  return true;
}

}  // namespace korvandel::io
