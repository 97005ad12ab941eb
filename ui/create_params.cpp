#include "ui/create_params.h"

namespace ui {

CreateParams::CreateParams()
    : CreateParams(nullptr, 0, 0, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr) {}

CreateParams::CreateParams(const wchar_t* className_, uint32_t style_, uint32_t exStyle_,
                           const wchar_t* windowName_, int32_t x_, int32_t y_, int32_t cx_,
                           int32_t cy_, HWND parent_, HMENU menu_, HINSTANCE instance_)
    : className(className_),
      style(style_),
      exStyle(exStyle_),
      windowName(windowName_),
      x(x_),
      y(y_),
      cx(cx_),
      cy(cy_),
      parent(parent_),
      menu(menu_),
      instance(instance_) {}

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
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  return create;
}

}  // namespace ui
