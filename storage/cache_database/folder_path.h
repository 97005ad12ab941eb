// Creating the folders of the cache database's path, one level after the other.
#pragma once

#include <cstddef>

// Length of the part of path that names no folder of its own and is never created: a drive
// root ("C:\"), a network share ("\\server\share\"), either after "\\?\" ("\\?\C:\",
// "\\?\UNC\server\share\"), or a leading backslash. 0 for a relative path.
size_t FolderPathRootLength(const char* path);

// Creates every folder of path below its root, from the first: the text up to each backslash.
// A folder that exists already is fine. False when one cannot be made; true when all exist.
bool CreateFolderPath(const char* path);
