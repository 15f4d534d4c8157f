#include "xmpuzzle/gzip_bytes.h"

#include <zlib.h>

#include <algorithm>

#include "io/regular_file.h"

namespace korvandel::xmpuzzle {

namespace {

// zlib's window bits for gzip data only (15 for the largest window, 16 for the gzip wrapper).
constexpr int kGzipWindowBits = 15 + 16;
constexpr size_t kChunk = size_t{1} << 16;

// An inflate stream that is ended however the inflating leaves.
class Inflater {
 public:
  Inflater() { ok_ = inflateInit2(&stream_, kGzipWindowBits) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

bool fail(io::FileError* error, std::string message) {
  *error = {0, std::move(message)};
  return false;
}

std::string corrupt(const z_stream& stream) {
  return std::string("is not valid gzip data: ") + (stream.msg ? stream.msg : "corrupt stream");
}

}  // namespace

bool isGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

bool inflatedText(std::string_view bytes, std::string* text, io::FileError* error,
                  size_t max_bytes) {
  text->clear();
  if (!isGzip(bytes)) {
    if (bytes.size() > max_bytes)
      return fail(error, "is larger than " + io::sizeText(max_bytes) + " (the limit)");
    text->assign(bytes);
    return true;
  }
  Inflater inflater;
  if (!inflater.ok()) return fail(error, "cannot inflate: out of memory");
  z_stream& stream = inflater.stream();
  // zlib counts in 32-bit units: the input is fed in pieces of at most a chunk.
  size_t fed = 0;
  while (true) {
    if (stream.avail_in == 0 && fed < bytes.size()) {
      const size_t piece = std::min(kChunk, bytes.size() - fed);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
      stream.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    // One byte past the limit shows a text over it.
    const size_t room = std::min(kChunk, max_bytes + 1 - text->size());
    const size_t got = text->size();
    text->resize(got + room);
    stream.next_out = reinterpret_cast<Bytef*>(text->data() + got);
    stream.avail_out = static_cast<uInt>(room);
    const int status = inflate(&stream, Z_NO_FLUSH);
    text->resize(got + room - stream.avail_out);
    if (text->size() > max_bytes)
      return fail(error, "inflates to more than " + io::sizeText(max_bytes) + " (the limit)");
    if (status == Z_STREAM_END) {
      const size_t rest = stream.avail_in + (bytes.size() - fed);
      if (rest == 0) return true;
      // Concatenated gzip members make one text; anything else after a member is damage.
      if (!isGzip(bytes.substr(bytes.size() - rest)))
        return fail(error, "has bytes after the end of its gzip data");
      if (inflateReset(&stream) != Z_OK) return fail(error, corrupt(stream));
      continue;
    }
    if (status == Z_MEM_ERROR) return fail(error, "cannot inflate: out of memory");
    if (status != Z_OK && status != Z_BUF_ERROR) return fail(error, corrupt(stream));
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == bytes.size())
      return fail(error, "is truncated: its gzip data end early");
  }
}

}  // namespace korvandel::xmpuzzle
