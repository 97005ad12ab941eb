// The own windows' classes inside a DLL, as in the component: registered under the DLL's
// module, gone after the shut-down's unregistration, registered again after the library was
// freed and loaded again. The probe lacks images 865 and 700, so its About and settings
// windows fail while they are being made: both end quietly and leave no WM_QUIT behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/own_windows/own_windows_testing.h"
#include "windows/about/image_button.h"
#include "windows/progress/phishing_progress_bar.h"
#include "windows/settings_window/settings_window.h"

namespace windows {
namespace {

using CreateProgressFn = HWND (*)(HWND);
using VoidFn = void (*)();
using ShowAboutFn = void (*)(HWND);

std::wstring ProbePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"own_windows_probe\\own_windows_probe.dll";
}

bool Registered(HMODULE module, const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  return GetClassInfoExW(module, name, &wc) != FALSE;
}

const wchar_t* const kClasses[] = {PhishingProgressBar::kClassName, ImageButton::kClassName,
                                   SettingsWindow::kClassName};

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads the probe, makes its windows, checks the classes and unregisters them; frees it.
void UseProbe(HWND host) {
  HMODULE probe = LoadLibraryW(ProbePath().c_str());
  ASSERT_NE(nullptr, probe);
  auto create = Entry<CreateProgressFn>(probe, "ProbeCreateProgress");
  auto destroy = Entry<VoidFn>(probe, "ProbeDestroyProgress");
  auto about = Entry<ShowAboutFn>(probe, "ProbeShowAbout");
  auto settings = Entry<VoidFn>(probe, "ProbeShowSettings");
  auto unregister = Entry<VoidFn>(probe, "ProbeUnregisterClasses");
  ASSERT_TRUE(create && destroy && about && settings && unregister);

  ASSERT_NE(nullptr, create(host));
  about(host);
  settings();
  int code = 0;
  EXPECT_FALSE(testing::TakeQuitMessage(&code)) << "a failed window posted WM_QUIT " << code;
  EXPECT_EQ(0, testing::CountThreadWindows(SettingsWindow::kClassName));
  for (const wchar_t* name : kClasses) {
    EXPECT_TRUE(Registered(probe, name)) << "under the probe: " << std::wstring(name).c_str();
    EXPECT_FALSE(Registered(GetModuleHandleW(nullptr), name)) << "under the program";
  }
  destroy();
  unregister();
  for (const wchar_t* name : kClasses) EXPECT_FALSE(Registered(probe, name)) << "left registered";
  EXPECT_TRUE(FreeLibrary(probe));
}

TEST(OwnWindowClassesTest, RegisteredUnderTheComponentAndGoneWithItsShutDown) {
  testing::HostWindow host(40, 200, 400, 20, RGB(255, 255, 255));
  UseProbe(host.Get());
  EXPECT_EQ(nullptr, GetModuleHandleW(L"own_windows_probe.dll")) << "the probe stays loaded";
  UseProbe(host.Get());  // the reloaded library registers its classes again
}

}  // namespace
}  // namespace windows
