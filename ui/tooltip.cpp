/*
 * Drives one tooltip control by packing arguments into records and sending them as messages to the
 * handle made in the constructor. The control finds a tool by its owner window and id, so the two
 * record builders at the top must give later queries and deletions the same pair that registration
 * used. Adding a tool, reading one and setting the title throw on a zero answer; the other
 * messages go out with their answer ignored.
 */
#include "ui/tooltip.h"

#include <commctrl.h>

#include "foundation/base/win32_error.h"
#include "ui/window.h"

namespace ui {

namespace {

// The window is both owner and id of its tool; TTF_IDISHWND tells the control that uId is a handle
// and that the tool covers the whole window.
TOOLINFOW WindowToolInfo(HWND window) {
  TOOLINFOW info{};
  info.cbSize = Tooltip::kToolInfoSize;
  info.uFlags = TTF_IDISHWND;
  info.hwnd = window;
  info.uId = reinterpret_cast<UINT_PTR>(window);
  return info;
}

// Without TTF_IDISHWND the id is a plain number, and the tool is the rectangle in the record,
// empty until the caller sets one.
TOOLINFOW IdToolInfo(HWND hwnd, UINT id) {
  TOOLINFOW info{};
  info.cbSize = Tooltip::kToolInfoSize;
  info.hwnd = hwnd;
  info.uId = id;
  return info;
}

// The tooltip's messages report a refusal with a zero result and no error code of their own.
[[noreturn]] void ThrowRefused(DWORD error) {
  throw base::win32::Error(error != 0 ? error : ERROR_CAN_NOT_COMPLETE);
}

// Delays beyond this do not fit the message's 16-bit field.
constexpr int kLongestDelay = 65535;

}  // namespace

Tooltip::Tooltip() : handle_(nullptr) {
  INITCOMMONCONTROLSEX init{};
  init.dwSize = sizeof(init);
  init.dwICC = 0;
  InitCommonControlsEx(&init);
  // TTS_ALWAYSTIP lets tips appear over inactive windows, and TTS_NOPREFIX keeps ampersands in the
  // text.
  handle_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SendMessageW(handle_, TTM_ACTIVATE, TRUE, 0);
}

Tooltip::~Tooltip() {
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void Tooltip::AddTool(TOOLINFOW* info) {
  // Clears any stale code, so that a refusal without an error of its own is reported as
  // ERROR_CAN_NOT_COMPLETE and not as some earlier failure.
  SetLastError(0);
  if (!SendMessageW(handle_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(info))) {
    ThrowRefused(GetLastError());
  }
}

void Tooltip::AddWindowTool(Window* window) {
  TOOLINFOW info = WindowToolInfo(window->GetHandle());
  // TTF_SUBCLASS lets the control watch the window's mouse messages itself, so no RelayEvent is
  // needed. The callback text makes it ask on display, and Window::OnNotify answers, so a changed
  // text needs no new registration.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_PARSELINKS;
  info.lpszText = LPSTR_TEXTCALLBACKW;
  AddTool(&info);
}

void Tooltip::DelTool(TOOLINFOW* info) {
  SendMessageW(handle_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(info));
}

void Tooltip::DelTool(HWND window) {
  TOOLINFOW info = WindowToolInfo(window);
  DelTool(&info);
}

void Tooltip::DelTool(HWND hwnd, UINT id) {
  TOOLINFOW info = IdToolInfo(hwnd, id);
  DelTool(&info);
}

void Tooltip::RemoveWindowTool(Window* window) { DelTool(window->GetHandle()); }

void Tooltip::GetToolInfo(TOOLINFOW* info) {
  SetLastError(0);
  if (!SendMessageW(handle_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(info))) {
    ThrowRefused(GetLastError());
  }
}

// Overwrites the caller's whole record first, so a text buffer set in it beforehand is lost; the
// single-argument form keeps it.
void Tooltip::GetToolInfo(Window* window, TOOLINFOW* info) {
  *info = WindowToolInfo(window->GetHandle());
  GetToolInfo(info);
}

void Tooltip::GetToolInfo(HWND hwnd, UINT id, TOOLINFOW* info) {
  *info = IdToolInfo(hwnd, id);
  GetToolInfo(info);
}

void Tooltip::SetToolInfo(TOOLINFOW* info) {
  SendMessageW(handle_, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(info));
}

void Tooltip::SetToolRect(const RECT& rect, HWND hwnd, UINT id) {
  TOOLINFOW info = IdToolInfo(hwnd, id);
  info.rect = rect;
  SendMessageW(handle_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::Activate(bool active) {
  SendMessageW(handle_, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

void Tooltip::SetDelayTime(DWORD which, int ms) {
  // 70000 is sent as 65535 and -5 as -1.
  if (ms < -1) ms = -1;
  if (ms > kLongestDelay) ms = kLongestDelay;
  SendMessageW(handle_, TTM_SETDELAYTIME, which, static_cast<LPARAM>(ms));
}

void Tooltip::SetMargin(const RECT& margin) {
  SendMessageW(handle_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
}

void Tooltip::SetTipBkColor(COLORREF colour) {
  SendMessageW(handle_, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(colour), 0);
}

void Tooltip::SetTipTextColor(COLORREF colour) {
  SendMessageW(handle_, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(colour), 0);
}

void Tooltip::SetTitle(const wchar_t* title, UINT_PTR icon) {
  SetLastError(0);
  if (!SendMessageW(handle_, TTM_SETTITLEW, static_cast<WPARAM>(icon),
                    reinterpret_cast<LPARAM>(title))) {
    ThrowRefused(GetLastError());
  }
}

void Tooltip::Pop() { SendMessageW(handle_, TTM_POP, 0, 0); }

void Tooltip::Update() { SendMessageW(handle_, TTM_UPDATE, 0, 0); }

void Tooltip::Show() {
  if (handle_ != nullptr) ShowWindow(handle_, SW_SHOW);
}

void Tooltip::RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG relayed{};
  relayed.hwnd = window;
  relayed.message = msg;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  SendMessageW(handle_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace ui
