/*
 * Carries window creation values between the toolkit's record and the system's CREATESTRUCTW. The
 * other constructors delegate to the one that takes every field. Names are copied as pointers, so
 * their strings must outlive the records that point to them.
 */
#include "ui/create_params.h"

namespace ui {

CreateParams::CreateParams()
    : CreateParams(nullptr, 0, 0, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr) {}

CreateParams::CreateParams(const wchar_t* className, uint32_t style, uint32_t exStyle,
                           const wchar_t* windowName, int32_t x, int32_t y, int32_t cx,
                           int32_t cy, HWND parent, HMENU menu, HINSTANCE instance)
    : className(className),
      style(style),
      exStyle(exStyle),
      windowName(windowName),
      x(x),
      y(y),
      cx(cx),
      cy(cy),
      parent(parent),
      menu(menu),
      instance(instance) {}

// lpCreateParams is not taken over, so it is NULL after a round trip through ToCreateStruct.
CreateParams::CreateParams(const CREATESTRUCTW& create)
    : CreateParams(create.lpszClass, static_cast<uint32_t>(create.style), create.dwExStyle,
                   create.lpszName, create.x, create.y, create.cx, create.cy,
                   create.hwndParent, create.hMenu, create.hInstance) {}

CREATESTRUCTW CreateParams::ToCreateStruct() const {
  CREATESTRUCTW create{};
  create.lpCreateParams = nullptr;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = cy;
  create.cx = cx;
  create.y = y;
  create.x = x;
  // LONG is signed: a style with WS_POPUP (0x80000000) turns negative but keeps its bits.
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  return create;
}

}  // namespace ui
