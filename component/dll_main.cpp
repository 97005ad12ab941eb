// Entry point of the component's DLL. Load-time work is limited to the constructors of global
// objects. When the library is freed (not at process exit, where lpReserved is set and other
// threads may already be gone), the window toolkit lets go of what it holds: its per-thread
// state and its window classes, whose procedure would otherwise stay behind in freed code.
#include "foundation/base/platform.h"
#include "ui/toolkit_unload.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) ui::UnloadToolkit();
  return TRUE;
}
