// The creation record that Window::Create and PreCreate pass around: what CreateWindowExW
// takes, without creation data. A plain value; every field zero after the zeroing
// constructor, so a coordinate stands at CW_USEDEFAULT only when a caller puts it there.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace ui {

struct CreateParams {
  CreateParams();
  CreateParams(const wchar_t* className, uint32_t style, uint32_t exStyle,
               const wchar_t* windowName, int32_t x, int32_t y, int32_t cx, int32_t cy,
               HWND parent, HMENU menu, HINSTANCE instance);
  explicit CreateParams(const CREATESTRUCTW& create);

  // The same values as a CREATESTRUCTW with no creation data.
  CREATESTRUCTW ToCreateStruct() const;

  const wchar_t* className;
  uint32_t style;
  uint32_t exStyle;
  const wchar_t* windowName;
  int32_t x;
  int32_t y;
  int32_t cx;
  int32_t cy;
  HWND parent;
  HMENU menu;
  HINSTANCE instance;
};

}  // namespace ui
