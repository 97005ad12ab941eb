// The two searches by which the component finds the mail client's windows: the main window (a
// visible top-level window of this process that has a child, class "MozillaUIWindowClass",
// title ending in "Thunderbird", case respected) and, below it, the command window (the first
// visible descendant of class "MozillaWindowClass", in enumeration order, whose client area is
// more than 3000 and less than 3100 pixels wide).
//
// Threads: the user-interface thread (the start-up timer). Nothing is kept between calls.
#pragma once

#include "foundation/base/platform.h"

namespace host {

// The client widths a command window may have, both ends included.
constexpr LONG kCommandWindowMinWidth = 3001;
constexpr LONG kCommandWindowMaxWidth = 3099;

// The first matching top-level window, or NULL.
HWND FindHostMainWindow();
// The first matching descendant of mainWindow, or NULL (also for a NULL main window).
HWND FindHostCommandWindow(HWND mainWindow);

}  // namespace host
