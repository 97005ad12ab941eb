#include "storage/cache_database/folder_path.h"

#include <cstring>
#include <string>

#include "foundation/base/platform.h"

namespace storage {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Offset just past the next backslash at or after from, or the length when there is none.
size_t PastComponent(const char* path, size_t length, size_t from) {
  const char* slash = static_cast<const char*>(std::memchr(path + from, '\\', length - from));
  return slash ? static_cast<size_t>(slash - path) + 1 : length;
}

// "C:\" at offset from.
size_t DriveRootLength(const char* path, size_t length, size_t from) {
  if (length - from >= 2 && IsLetter(path[from]) && path[from + 1] == ':')
    return (length - from >= 3 && path[from + 2] == '\\') ? 3 : 2;
  return 0;
}

// "server\share\" at offset from.
size_t ShareLength(const char* path, size_t length, size_t from) {
  const size_t afterServer = PastComponent(path, length, from);
  return PastComponent(path, length, afterServer) - from;
}

bool StartsWith(const char* path, size_t length, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(path, prefix, n) == 0;
}

bool StartsWithNoCase(const char* path, size_t length, size_t from, const char* word) {
  const size_t n = std::strlen(word);
  if (length - from < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = path[from + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

bool IsFolder(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

size_t FolderPathRootLength(const char* path) {
  if (!path) return 0;
  const size_t length = std::strlen(path);
  if (StartsWith(path, length, "\\\\?\\") || StartsWith(path, length, "\\\\.\\")) {
    if (StartsWithNoCase(path, length, 4, "UNC\\")) return 8 + ShareLength(path, length, 8);
    const size_t drive = DriveRootLength(path, length, 4);
    return drive ? 4 + drive : PastComponent(path, length, 4);
  }
  if (StartsWith(path, length, "\\\\")) return 2 + ShareLength(path, length, 2);
  const size_t drive = DriveRootLength(path, length, 0);
  if (drive) return drive;
  return (length > 0 && path[0] == '\\') ? 1 : 0;
}

bool CreateFolderPath(const char* path) {
  if (!path) return false;
  const size_t length = std::strlen(path);
  const size_t root = FolderPathRootLength(path);
  std::string prefix;
  for (size_t i = root; i < length; ++i) {
    if (path[i] != '\\') continue;
    prefix.assign(path, i);
    if (CreateDirectoryA(prefix.c_str(), nullptr)) continue;
    // A folder that is there is fine, whatever the refusal said (already there, or access
    // denied on a folder the user may not create but may use); a file in its place is not.
    if (!IsFolder(prefix.c_str())) return false;
  }
  return true;
}

}  // namespace storage
