/*
 * Both searches set up a base::WindowFinder with class, visibility and process filters, then read
 * its matches by index. The main window is the root of the second search, where a width test
 * chooses among the matches.
 */
#include "host/thunderbird/host_window_search.h"

#include "foundation/base/window_finder.h"

namespace host {

namespace {

constexpr wchar_t kMainWindowClass[] = L"MozillaUIWindowClass";
constexpr wchar_t kMainWindowTitle[] = L"*Thunderbird";
constexpr wchar_t kCommandWindowClass[] = L"MozillaWindowClass";

}  // namespace

HWND FindHostMainWindow() {
  base::WindowFinder finder(kMainWindowClass, kMainWindowTitle);
  finder.SetStyleMask(WS_VISIBLE);
  finder.SetProcessId(GetCurrentProcessId());
  finder.SetFlags(base::WindowFinder::kNeedsChild);
  return finder.Find() ? finder.GetWindow(0) : nullptr;
}

HWND FindHostCommandWindow(HWND mainWindow) {
  if (!mainWindow) return nullptr;
  base::WindowFinder finder(mainWindow, kCommandWindowClass, nullptr);
  finder.SetStyleMask(WS_VISIBLE);
  finder.SetProcessId(GetCurrentProcessId());
  if (!finder.Find()) return nullptr;
  for (uint32_t i = 0; i < finder.GetCount(); ++i) {
    HWND window = finder.GetWindow(i);
    RECT client;
    // A window whose client area cannot be read is skipped and the search goes on.
    if (!GetClientRect(window, &client)) continue;
    // A client rectangle starts at 0, so right is the width: 3001 and 3099 pass, 3000 and 3100 do
    // not.
    if (client.right >= kCommandWindowMinWidth && client.right <= kCommandWindowMaxWidth)
      return window;
  }
  return nullptr;
}

}  // namespace host
