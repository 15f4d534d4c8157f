/*
 * Compresses a text into a single gzip member with one zlib deflate call, throwing
 * std::runtime_error if zlib cannot start or finish.
 */
#include "tests/xmpuzzle/gzip_fixture.h"

#include <zlib.h>

#include <stdexcept>

namespace korvandel::xmpuzzle {

std::string gzipped(std::string_view text) {
  z_stream stream{};
  // Window bits 15 + 16: the largest window, in a gzip wrapper.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // A single Z_FINISH call needs room for the whole output, so the buffer starts at deflateBound's
  // worst case with 32 bytes to spare and is cut to total_out afterwards.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

}  // namespace korvandel::xmpuzzle
