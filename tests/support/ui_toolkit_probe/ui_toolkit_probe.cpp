// The probe: one toolkit window of the class "System.ui.Window", filled with one colour, made
// and destroyed on request; the toolkit's unload runs when the library is freed, as in the
// component's DllMain.
#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"
#include "ui/toolkit_unload.h"
#include "ui/window.h"

namespace {

class ProbeWindow : public ui::Window {
 public:
  void Paint(HDC hdc, const RECT*) override {
    RECT client;
    ::GetClientRect(GetHandle(), &client);
    base::ScopedBrush brush(CreateSolidBrush(RGB(0, 128, 255)));
    FillRect(hdc, &client, brush.Get());
  }
};

ProbeWindow* g_window = nullptr;

}  // namespace

extern "C" __declspec(dllexport) HWND ProbeCreateWindow(int x, int y) {
  try {
    if (g_window == nullptr) g_window = new ProbeWindow;
    ui::CreateParams params;
    params.style = WS_POPUP | WS_VISIBLE;
    params.x = x;
    params.y = y;
    params.cx = 80;
    params.cy = 60;
    g_window->Create(params);
    return g_window->GetHandle();
  } catch (...) {
    return nullptr;
  }
}

extern "C" __declspec(dllexport) void ProbeDestroyWindow() {
  delete g_window;
  g_window = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) ui::UnloadToolkit();
  return TRUE;
}
