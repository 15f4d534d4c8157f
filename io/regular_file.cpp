#include "io/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvandel::io {

namespace {

// The text was read up to one byte past the limit, so a file over it shows.
bool withinLimit(const std::string& text, size_t max_bytes, FileError* error) {
  if (text.size() <= max_bytes) return true;
  *error = {0, "is larger than " + sizeText(max_bytes) + " (the limit)"};
  return false;
}

#ifndef _WIN32
// Opens the file without blocking (a FIFO would block an open for reading) and checks through the
// descriptor that it is a regular file, so nothing can swap a FIFO in between the check and the
// read. Returns the descriptor, or -1 with the fault in error.
int openRegularFile(const std::string& path, const char* kind, FileError* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = {0, std::string("cannot open: ") + std::strerror(errno)};
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    *error = {0, std::string("cannot open: ") + std::strerror(errno)};
  } else if (S_ISDIR(status.st_mode)) {
    *error = {0, std::string("is a directory, not a ") + kind};
  } else if (!S_ISREG(status.st_mode)) {
    *error = {0, "is not a regular file"};
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

// Reads at most `limit` bytes from the descriptor into text. The text grows as it is read, a
// chunk at a time, so a large limit costs nothing for a small file.
bool readUpTo(int fd, size_t limit, std::string* text, FileError* error) {
  constexpr size_t kChunk = size_t{1} << 16;
  text->clear();
  while (text->size() < limit) {
    const size_t got = text->size();
    text->resize(got + std::min(kChunk, limit - got));
    const ssize_t n = ::read(fd, text->data() + got, text->size() - got);
    text->resize(got + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = {0, std::string("cannot read: ") + std::strerror(errno)};
      return false;
    }
    if (n == 0) break;
  }
  return true;
}
#else
// Windows has no FIFO to block on: the kind of file is checked by name before it is opened.
bool checkRegularFile(const std::string& path, const char* kind, FileError* error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) {
    *error = {0, "cannot open: " + ec.message()};
  } else if (!std::filesystem::exists(status)) {
    *error = {0, "cannot open: No such file or directory"};
  } else if (std::filesystem::is_directory(status)) {
    *error = {0, std::string("is a directory, not a ") + kind};
  } else if (!std::filesystem::is_regular_file(status)) {
    *error = {0, "is not a regular file"};
  } else {
    return true;
  }
  return false;
}

// Reads at most `limit` bytes of the stream into text, a chunk at a time.
bool readUpTo(std::ifstream& in, size_t limit, std::string* text, FileError* error) {
  constexpr size_t kChunk = size_t{1} << 16;
  text->clear();
  while (in && text->size() < limit) {
    const size_t got = text->size();
    text->resize(got + std::min(kChunk, limit - got));
    in.read(text->data() + got, static_cast<std::streamsize>(text->size() - got));
    text->resize(got + static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    *error = {0, std::string("cannot read: ") + std::strerror(errno)};
    return false;
  }
  return true;
}
#endif

}  // namespace

#ifndef _WIN32
bool readRegularFile(const std::string& path, size_t max_bytes, const char* kind, std::string* text,
                     FileError* error) {
  const int fd = openRegularFile(path, kind, error);
  if (fd < 0) return false;
  const bool read = readUpTo(fd, max_bytes + 1, text, error);
  close(fd);
  return read && withinLimit(*text, max_bytes, error);
}
#else
bool readRegularFile(const std::string& path, size_t max_bytes, const char* kind, std::string* text,
                     FileError* error) {
  if (!checkRegularFile(path, kind, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = {0, std::string("cannot open: ") + std::strerror(errno)};
    return false;
  }
  return readUpTo(in, max_bytes + 1, text, error) && withinLimit(*text, max_bytes, error);
}
#endif

#ifndef _WIN32
RegularFileSource::~RegularFileSource() {
  if (fd_ >= 0) close(fd_);
}

bool RegularFileSource::open(const std::string& path, const char* kind, FileError* error) {
  fd_ = openRegularFile(path, kind, error);
  if (fd_ < 0) return false;
  struct stat status {};
  if (fstat(fd_, &status) != 0) {
    *error = {0, std::string("cannot open: ") + std::strerror(errno)};
    return false;
  }
  size_ = static_cast<uint64_t>(status.st_size);
  return true;
}

bool RegularFileSource::read(uint64_t begin, size_t length, std::string* bytes, FileError* error) {
  bytes->resize(length);
  size_t got = 0;
  while (got < length) {
    const ssize_t n =
        pread(fd_, bytes->data() + got, length - got, static_cast<off_t>(begin + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = {0,
                std::string("cannot read: ") +
                    (n < 0 ? std::strerror(errno) : "the file became shorter while it was read")};
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}
#else
RegularFileSource::~RegularFileSource() = default;

bool RegularFileSource::open(const std::string& path, const char* kind, FileError* error) {
  if (!checkRegularFile(path, kind, error)) return false;
  in_.open(path, std::ios::binary);
  if (in_) in_.seekg(0, std::ios::end);
  const std::streamoff end = in_ ? static_cast<std::streamoff>(in_.tellg()) : -1;
  if (end < 0) {
    *error = {0, std::string("cannot open: ") + std::strerror(errno)};
    return false;
  }
  size_ = static_cast<uint64_t>(end);
  return true;
}

bool RegularFileSource::read(uint64_t begin, size_t length, std::string* bytes, FileError* error) {
  bytes->resize(length);
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(begin));
  in_.read(bytes->data(), static_cast<std::streamsize>(length));
  if (in_.gcount() == static_cast<std::streamsize>(length)) return true;
  *error = {0, in_.bad() ? "cannot read the file"
                         : "cannot read: the file became shorter while it was read"};
  return false;
}
#endif

// The limits are whole mebibytes; the smaller units are for limits lowered in tests.
std::string sizeText(uint64_t bytes) {
  constexpr uint64_t kKiB = 1024;
  constexpr uint64_t kMiB = kKiB << 10;
  if (bytes != 0 && bytes % (kMiB << 10) == 0) return std::to_string(bytes / (kMiB << 10)) + " GiB";
  if (bytes != 0 && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes != 0 && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace korvandel::io
