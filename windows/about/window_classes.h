// The window classes that the component's own windows register (the progress control's
// "PhishingProgressBar", the logo button's and the settings window's): each is registered with
// the component's module and noted here, so that the plug-in core's shut-down can unregister
// them once the windows are gone. A class left registered would outlive FreeLibrary with its
// procedure in the freed module, and the reloaded component could not register it again.
// Any thread; the note is kept under its own lock.
#pragma once

#include "foundation/base/platform.h"

namespace windows {

// Notes a class registered under (name, instance); noting it again changes nothing.
void NoteWindowClass(const wchar_t* name, HINSTANCE instance);
// Unregisters every noted class; a class that still has windows stays noted. Never throws.
void UnregisterWindowClasses();

}  // namespace windows
