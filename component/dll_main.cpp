// Entry point of the component's DLL. Load-time work is limited to the constructors of global
// objects; nothing else runs here.
#include "foundation/base/platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
