/*
 * Makes loading this DLL take 300 ms longer, then succeeds.
 */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) Sleep(300);
  return TRUE;
}
