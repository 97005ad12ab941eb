// Creating the folders of the cache database's path, one level after the other.
#pragma once

#include <cstddef>

namespace storage {

size_t FolderPathRootLength(const char* path);

// Creates every folder of path below its root, from the first: the text up to each backslash.
// A folder that exists already is fine. False when one cannot be made; true when all exist.
bool CreateFolderPath(const char* path);

}  // namespace storage
