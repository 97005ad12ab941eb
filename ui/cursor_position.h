// How the toolkit's controls read the cursor position: GetCursorPos, or a replacement that
// tests put in to make the reading fail. The replacement is process-wide; it is set before the
// windows under test exist and put back afterwards, on the user-interface thread.
#pragma once

#include "foundation/base/platform.h"

namespace ui {

using CursorPosFunction = BOOL(WINAPI*)(POINT* point);

// Replaces the function (NULL restores GetCursorPos) and returns the previous one.
CursorPosFunction SetCursorPosFunction(CursorPosFunction function);

// The cursor position in screen coordinates; false when it cannot be read.
bool ReadCursorPos(POINT* point);

}  // namespace ui
