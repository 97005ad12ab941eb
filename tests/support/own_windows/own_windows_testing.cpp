/*
 * Finds windows by listing the calling thread's top-level windows afresh on each query, so no
 * handle is kept between calls. Finding and counting share that one list, and a hidden window is
 * absent from both. HostWindow owns its window and brush, while the class it registers stays for
 * later hosts.
 */
#include "tests/support/own_windows/own_windows_testing.h"

#include <vector>

namespace windows {
namespace testing {

namespace {

const wchar_t kHostClass[] = L"OwnWindowsTestHost";

void RegisterHostClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kHostClass;
  RegisterClassW(&wc);  // a second registration fails and changes nothing
}

struct Search {
  const wchar_t* className;
  std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  if (IsWindowVisible(window) && wcscmp(name, search->className) == 0)
    search->found.push_back(window);
  // TRUE keeps the enumeration going, so the list holds each match and not just the first.
  return TRUE;
}

std::vector<HWND> ThreadWindows(const wchar_t* className) {
  Search search{className, {}};
  EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HostWindow::HostWindow(int x, int y, int width, int height, COLORREF colour)
    : window_(nullptr), colour_(colour), brush_(CreateSolidBrush(colour)) {
  RegisterHostClass();
  window_ = CreateWindowExW(WS_EX_TOPMOST, kHostClass, L"Inbox - Mozilla Thunderbird",
                            WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The brush belongs to the class, and the window was created visible before it was set, so the
  // whole client area is invalidated with erasing and painted at once.
  SetClassLongPtrW(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_));
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
}

HostWindow::~HostWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  DeleteObject(brush_);
}

bool SendKey(WORD virtualKey) {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = virtualKey;
  inputs[1] = inputs[0];
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // Both events go in one call, so no other input can come between key down and key up.
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

HWND FindThreadWindow(const wchar_t* className) {
  const std::vector<HWND> found = ThreadWindows(className);
  return found.empty() ? nullptr : found.front();
}

int CountThreadWindows(const wchar_t* className) {
  return static_cast<int>(ThreadWindows(className).size());
}

std::wstring WindowText(HWND window) {
  // Holds 1023 characters and the final null; longer text is cut.
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

bool TakeQuitMessage(int* code) {
  MSG msg;
  // The filter takes WM_QUIT alone and leaves other messages queued; after PostQuitMessage(3) the
  // code is 3.
  if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  if (code != nullptr) *code = static_cast<int>(msg.wParam);
  return true;
}

POINT CentreOnScreen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace testing
}  // namespace windows
