// The one door to the operating system for code that must also build natively (the mail
// analysis, strings, checksums and codecs). On Windows it brings in <windows.h> and takes
// back the generic-name macros that would otherwise rename our own members (GetMessage,
// LoadString, LoadImage, SendMessage): every module includes this header instead of <windows.h>, so the
// names agree in every translation unit whatever the include order.
#pragma once

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef GetMessage
#undef LoadString
#undef LoadImage
#undef SendMessage
#define BAITWARD_WINDOWS 1
#else
#define BAITWARD_WINDOWS 0
#endif

#include <cstdint>

namespace base {
namespace platform {

// The wide character of the Win32 API. On Windows it is a UTF-16 code unit; a native build
// (the fuzz targets) keeps the C library's 4-byte wchar_t, since -fshort-wchar breaks its wide
// functions. Portable code therefore assumes no unit size except where it handles UTF-16.
using WideChar = wchar_t;
#if BAITWARD_WINDOWS
static_assert(sizeof(WideChar) == 2, "wchar_t must be 16 bits on Windows");
#endif

#if BAITWARD_WINDOWS
// GetProcAddress typed as the entry's real signature. The detour through a generic function
// pointer keeps -Wcast-function-type quiet for what is a deliberate cast.
template <typename Function>
Function ResolveProc(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
#endif

}  // namespace platform
}  // namespace base
