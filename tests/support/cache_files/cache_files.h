// Cache database files as tests meet them: the user's application-data folder as the shell
// gives it (ANSI code page), "<application data>\Baitward\<fileName>", and the removal of a
// file with its journal. Any thread; the folder is read anew on every call, since tests may
// point it elsewhere for a while.
#pragma once

#include <string>

namespace storage {
namespace testing {

// Empty when the shell has no such folder.
std::string AppDataFolder();
std::string CacheFilePath(const std::string& fileName);
// The file and its "-journal"; a missing one is no error.
void DeleteCacheFile(const std::string& fileName);

}  // namespace testing
}  // namespace storage
