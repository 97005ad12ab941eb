// The toolkit in a DLL: its window class goes when the library is freed and comes back with
// the reloaded library, whose windows then run the new copy of the code.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/platform.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/support/ui_testing/screenshot.h"

namespace {

using CreateFn = HWND (*)(int, int);
using DestroyFn = void (*)();

std::wstring ProbePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"ui_toolkit_probe\\ui_toolkit_probe.dll";
}

bool ClassRegistered(HMODULE module) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  return GetClassInfoExW(module, L"System.ui.Window", &wc) != FALSE;
}

// Loads the probe, shows its window and checks its pixels; returns the module's handle value.
HMODULE ShowProbeWindowAndFree(const char* screenshot) {
  HMODULE module = LoadLibraryW(ProbePath().c_str());
  EXPECT_NE(nullptr, module) << GetLastError();
  if (module == nullptr) return nullptr;
  auto create = base::platform::ResolveProc<CreateFn>(module, "ProbeCreateWindow");
  auto destroy = base::platform::ResolveProc<DestroyFn>(module, "ProbeDestroyWindow");
  EXPECT_NE(nullptr, create);
  EXPECT_NE(nullptr, destroy);
  if (create != nullptr && destroy != nullptr) {
    HWND hwnd = create(200, 200);
    EXPECT_NE(nullptr, hwnd);
    EXPECT_TRUE(ClassRegistered(module));
    if (hwnd != nullptr) {
      ui::testing::PumpFor(50);
      const ui::testing::Capture capture = ui::testing::Capture::OfWindow(hwnd);
      EXPECT_EQ(RGB(0, 128, 255), capture.At(40, 30));
      EXPECT_FALSE(ui::testing::SaveWindowScreenshot(hwnd, screenshot).empty());
    }
    destroy();
  }
  FreeLibrary(module);
  return module;
}

TEST(ToolkitUnloadTest, ClassGoesWithTheLibraryAndComesBackWithAReload) {
  HMODULE first = ShowProbeWindowAndFree("toolkit_probe_first_load");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(nullptr, GetModuleHandleW(L"ui_toolkit_probe.dll")) << "the probe stays loaded";
  EXPECT_FALSE(ClassRegistered(first)) << "the class outlived its library";
  HMODULE second = ShowProbeWindowAndFree("toolkit_probe_reload");
  ASSERT_NE(nullptr, second);
  EXPECT_FALSE(ClassRegistered(second));
}

}  // namespace
