/*
 * Resolves cache paths through one builder, which deletion uses too, so both name the same file.
 */
#include "tests/support/cache_files/cache_files.h"

#include "foundation/base/platform.h"

#include <shlobj.h>

namespace storage {
namespace testing {

std::string AppDataFolder() {
  char folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
    return std::string();
  return folder;
}

std::string CacheFilePath(const std::string& fileName) {
  std::string folder = AppDataFolder();
  // A drive root already ends in a backslash; an empty folder gets none, leaving the relative path
  // Baitward\fileName.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + "Baitward\\" + fileName;
}

void DeleteCacheFile(const std::string& fileName) {
  const std::string path = CacheFilePath(fileName);
  DeleteFileA(path.c_str());
  DeleteFileA((path + "-journal").c_str());
}

}  // namespace testing
}  // namespace storage
