#include "io/append_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#include "io/shown_text.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace korvandel::io {

namespace {

constexpr const char* kNotARegularFile = "not a regular file";

enum class FileKind { kRegular, kCharacterDevice, kOther };

std::string failure(const char* what, const char* path, const std::string& reason) {
  return std::string(what) + " " + shownText(path) + ": " + reason;
}

#ifdef _WIN32

void closeDescriptor(int fd) { _close(fd); }

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

std::string windowsErrorText(DWORD error) {
  char text[256] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

// Binary for now, so that nothing is translated before the stream takes over.
int openWriteOnly(const char* path) {
  return _open(path, _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}

std::string reasonOpenFailed(const char*, int error) { return std::strerror(error); }

FileKind kindOf(int fd, std::string&) {
  switch (GetFileType(handleOf(fd))) {
    case FILE_TYPE_DISK: return FileKind::kRegular;
    case FILE_TYPE_CHAR: return FileKind::kCharacterDevice;
    default: return FileKind::kOther;
  }
}

bool leaveBlockingMode(int, std::string&) { return true; }

// Windows locks are mandatory for the region they cover, so the lock covers one byte far beyond
// any data: the file stays readable and writable for everyone, and only other lockers wait.
//
//   file:  [ data ............ ]          ...          [x]  <- byte 2^63 - 1, the lock
bool lockExclusively(int fd, std::string& reason) {
  OVERLAPPED where{};
  where.Offset = 0xFFFFFFFFu;
  where.OffsetHigh = 0x7FFFFFFFu;
  if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where)) return true;
  reason = windowsErrorText(GetLastError());
  return false;
}

bool sameFile(int a, int b) {
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  return GetFileInformationByHandle(handleOf(a), &first) &&
         GetFileInformationByHandle(handleOf(b), &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

long long fileSize(int fd) {
  LARGE_INTEGER size;
  return GetFileSizeEx(handleOf(fd), &size) ? size.QuadPart : 0;
}

int openReadOnly(const char* path) { return _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT); }

bool readByteAt(int fd, long long offset, char& byte) {
  return _lseeki64(fd, offset, SEEK_SET) == offset && _read(fd, &byte, 1) == 1;
}

FILE* textStream(int fd) {
  _setmode(fd, _O_TEXT);
  return _fdopen(fd, "a");
}

#else

void closeDescriptor(int fd) { close(fd); }

// O_NONBLOCK lets a FIFO without a reader fail at once instead of waiting for one; it is cleared
// once the file is known to be a regular file or a device.
int openWriteOnly(const char* path) {
  return open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

FileKind kindOf(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return FileKind::kRegular;
  if (S_ISCHR(status.st_mode)) return FileKind::kCharacterDevice;
  return FileKind::kOther;
}

// A FIFO without a reader and a socket both refuse the opening with ENXIO.
std::string reasonOpenFailed(const char* path, int error) {
  struct stat status;
  if (error == ENXIO && stat(path, &status) == 0 && kindOf(status) == FileKind::kOther) {
    return kNotARegularFile;
  }
  return std::strerror(error);
}

FileKind kindOf(int fd, std::string& reason) {
  struct stat status;
  if (fstat(fd, &status) == 0) return kindOf(status);
  reason = std::strerror(errno);
  return FileKind::kOther;
}

bool leaveBlockingMode(int fd, std::string& reason) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1) return true;
  reason = std::strerror(errno);
  return false;
}

// flock belongs to this opening alone: closing the read-only opening below keeps it, where a
// closed descriptor would drop an fcntl lock of the whole process.
bool lockExclusively(int fd, std::string& reason) {
  int result;
  do result = flock(fd, LOCK_EX);
  while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool sameFile(int a, int b) {
  struct stat first;
  struct stat second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

long long fileSize(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

int openReadOnly(const char* path) {
  return open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool readByteAt(int fd, long long offset, char& byte) {
  return pread(fd, &byte, 1, static_cast<off_t>(offset)) == 1;
}

FILE* textStream(int fd) { return fdopen(fd, "a"); }

#endif

// Whether the file ends inside a line: not empty, and its last byte not a line feed. The writing
// descriptor may not read, so the byte comes through a read-only opening of the same path; when
// that fails, or the path names another file by now, the file counts as ending with a line end.
bool endsInsideALine(int fd, const char* path) {
  const long long size = fileSize(fd);
  if (size == 0) return false;
  const int reader = openReadOnly(path);
  if (reader < 0) return false;
  char last = '\n';
  if (!sameFile(fd, reader) || !readByteAt(reader, size - 1, last)) last = '\n';
  closeDescriptor(reader);
  return last != '\n';
}

AppendOpening refuse(int fd, const char* what, const char* path, const std::string& reason) {
  closeDescriptor(fd);
  return {nullptr, failure(what, path, reason)};
}

}  // namespace

AppendOpening openForAppending(const char* path) {
  const int fd = openWriteOnly(path);
  if (fd < 0) return {nullptr, failure("cannot open", path, reasonOpenFailed(path, errno))};
  std::string reason = kNotARegularFile;
  const FileKind kind = kindOf(fd, reason);
  if (kind == FileKind::kOther) return refuse(fd, "cannot open", path, reason);
  if (!leaveBlockingMode(fd, reason)) return refuse(fd, "cannot open", path, reason);
  bool line_end_first = false;
  if (kind == FileKind::kRegular) {
    if (!lockExclusively(fd, reason)) return refuse(fd, "cannot lock", path, reason);
    line_end_first = endsInsideALine(fd, path);
  }
  FILE* stream = textStream(fd);
  if (stream == nullptr) return refuse(fd, "cannot open", path, std::strerror(errno));
  if (line_end_first) std::fputc('\n', stream);
  return {stream, ""};
}

}  // namespace korvandel::io
