// The message loop of the modal About and settings windows. It runs on the window's thread
// until the window is gone (its WM_NCDESTROY clears the object's handle), not until a WM_QUIT:
// the windows post none, so a window whose creation failed leaves nothing that would end the
// host's own loop. A WM_QUIT that the loop takes (the host is quitting) destroys the window and
// is posted again with its code once the window is gone.
//
// Exceptions thrown by the thread's toolkit window procedures during a dispatch are rethrown
// to the caller (ui::DispatchUiMessage); the WM_QUIT rule holds for them too.
#pragma once

#include "ui/window.h"

namespace windows {

void RunModalLoop(ui::Window& window);

// Wakes a modal loop that waits in GetMessageW after its window went during a sent message:
// a thread message WM_NULL, which every loop passes over. Called at WM_NCDESTROY.
void WakeModalLoop();

}  // namespace windows
