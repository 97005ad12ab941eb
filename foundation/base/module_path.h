// The component's own module and the paths of its companion files (sqlite3.dll, GeoIP.dat,
// the WHOIS and report libraries), which live in the same folder as the component's DLL.
#pragma once

#include "foundation/base/platform.h"

namespace base {

// File name by which the component finds its own module.
extern const wchar_t kComponentFileName[];

// The component's module: the module loaded under kComponentFileName; when there is none (the
// component was renamed, or this code runs linked into a test program), the module that
// contains this code. Never the host program's module unless this code is linked into it.
HMODULE GetComponentModule();

// The directory of the component's module (with its final "\") followed by fileName, or the
// directory alone when fileName is NULL. On success *path is a new array the caller frees
// with delete[]; on failure *path is NULL and the result false. The whole path is at most 260
// characters.
bool ModuleFilePath(char** path, const char* fileName);
bool ModuleFilePathW(wchar_t** path, const wchar_t* fileName);

}  // namespace base
