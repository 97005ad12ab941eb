// The fonts of the About and settings windows: "Tahoma" (the system's face when Tahoma cannot
// be made) at a size in points for the screen's resolution. The caller owns the font.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace windows {

// Throws base::win32::Error when the screen's DC cannot be had or no font can be made.
HFONT CreateUiFont(int32_t points, bool bold, bool underline);

}  // namespace windows
