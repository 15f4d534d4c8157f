#include "io/same_file.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace korvandel::io {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32

// The file's identity; false when it cannot be opened. Opening for no access at all, sharing
// everything, disturbs nobody, and a directory opens too.
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  const HANDLE file =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return known;
}

// 1 when both are one file, 0 when they are two, -1 when one of them cannot be looked at.
int compareIdentities(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  if (!identityOf(a, &first) || !identityOf(b, &second)) return -1;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

#else

int compareIdentities(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return -1;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

#endif

}  // namespace

bool isSameFile(const std::string& a, const std::string& b) {
  const int same = compareIdentities(a, b);
  if (same >= 0) return same == 1;
  std::error_code error_a, error_b;
  const fs::path resolved_a = fs::weakly_canonical(a, error_a);
  const fs::path resolved_b = fs::weakly_canonical(b, error_b);
  return !error_a && !error_b && resolved_a == resolved_b;
}

}  // namespace korvandel::io
