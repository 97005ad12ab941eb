// The probe: a progress control made and destroyed on request, the About and settings windows
// run modally (both end at once: their images are missing), and the shut-down's
// unregistration of the own window classes (with the toolkit's, as the plug-in core's
// shut-down does); the toolkit's unload when the library is freed, as in the component.
#include <memory>

#include "foundation/base/platform.h"
#include "ui/toolkit_unload.h"
#include "ui/window_class.h"
#include "windows/about/about_window.h"
#include "windows/about/window_classes.h"
#include "windows/progress/phishing_progress_bar.h"
#include "windows/settings_window/settings_window.h"

namespace {

std::unique_ptr<windows::PhishingProgressBar> g_bar;

}  // namespace

extern "C" __declspec(dllexport) HWND ProbeCreateProgress(HWND parent) {
  try {
    g_bar.reset(new windows::PhishingProgressBar);
    windows::ProgressBarParams params;
    params.parent = parent;
    params.area = {0, 0, 400, 20};
    if (!g_bar->Create(params)) return nullptr;
    return g_bar->GetHandle();
  } catch (...) {
    return nullptr;
  }
}

extern "C" __declspec(dllexport) void ProbeDestroyProgress() {
  if (g_bar && g_bar->GetHandle() != nullptr) DestroyWindow(g_bar->GetHandle());
  g_bar.reset();
}

extern "C" __declspec(dllexport) void ProbeShowAbout(HWND owner) { windows::ShowAboutModal(owner); }

extern "C" __declspec(dllexport) void ProbeShowSettings() { windows::ShowSettingsModal(); }

extern "C" __declspec(dllexport) void ProbeUnregisterClasses() {
  windows::UnregisterWindowClasses();
  ui::UnregisterWindowClasses();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) ui::UnloadToolkit();
  return TRUE;
}
