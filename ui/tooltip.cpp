#include "ui/tooltip.h"

#include <commctrl.h>

#include "foundation/base/win32_error.h"
#include "ui/window.h"

namespace ui {

namespace {

TOOLINFOW WindowToolInfo(HWND window) {
  TOOLINFOW info{};
  info.cbSize = Tooltip::kToolInfoSize;
  info.uFlags = TTF_IDISHWND;
  info.hwnd = window;
  info.uId = reinterpret_cast<UINT_PTR>(window);
  return info;
}

}  // namespace

Tooltip::Tooltip() : handle_(nullptr) {
  INITCOMMONCONTROLSEX init{};
  init.dwSize = sizeof(init);
  init.dwICC = 0;
  InitCommonControlsEx(&init);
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
  if (!SendMessageW(handle_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(info))) {
    throw base::win32::Error();
  }
}

void Tooltip::AddWindowTool(Window* window) {
  TOOLINFOW info = WindowToolInfo(window->GetHandle());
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
  TOOLINFOW info{};
  info.cbSize = kToolInfoSize;
  info.hwnd = hwnd;
  info.uId = id;
  DelTool(&info);
}

void Tooltip::RemoveWindowTool(Window* window) { DelTool(window->GetHandle()); }

}  // namespace ui
