// The component's own module and the paths of its companion files (sqlite3.dll, GeoIP.dat,
// the WHOIS and report libraries), which live in the same folder as the component's DLL.
#pragma once

#include <cstddef>

#include "foundation/base/platform.h"

namespace base {

// File name by which the component finds its own module.
extern const wchar_t kComponentFileName[];

// The component's module: the module loaded under kComponentFileName; when there is none (the
// component was renamed, or this code runs linked into a test program), the module that
// contains this code. Never the host program's module unless this code is linked into it.
HMODULE GetComponentModule();

// The longest path ModuleFilePath hands out, in characters without the terminating zero.
constexpr size_t kMaxModulePathLength = 260;

// The directory of the component's module (with its final "\") followed by fileName, or the
// directory alone when fileName is NULL. On success *path is a new array the caller frees
// with delete[]; on failure *path is NULL and the result false. The whole path is at most
// maxLength characters (a caller with a tighter limit of its own passes it; a larger value
// counts as kMaxModulePathLength).
bool ModuleFilePath(char** path, const char* fileName,
                    size_t maxLength = kMaxModulePathLength);
bool ModuleFilePathW(wchar_t** path, const wchar_t* fileName,
                     size_t maxLength = kMaxModulePathLength);

}  // namespace base
