// How the component's own windows (progress control, About, settings) reach the plug-in core
// without including it: the core installs two accessors when it is initialised and removes
// them when it goes. Unset (a window tested without a core), the main window is NULL and
// there is no counters lock, so nothing is disabled or locked.
//
// Threads: installed and removed on the user-interface thread while no window of the system
// runs; the accessors may be called on any thread (the progress control's paint reads the
// counters lock, the worker never calls them).
#pragma once

#include "foundation/base/locks.h"
#include "foundation/base/platform.h"

namespace windows {

using HostMainWindowFunction = HWND (*)();
using HostCountersLockFunction = base::CriticalSection* (*)();

// Both null removes the accessors.
void SetHostAccess(HostMainWindowFunction mainWindow, HostCountersLockFunction countersLock);

// The mail client's main window, which modal windows disable around their loop; NULL without a
// core or before it found the window.
HWND HostMainWindow();
// The lock under which the core writes the progress control's numbers; NULL without a core.
base::CriticalSection* HostCountersLock();

}  // namespace windows
