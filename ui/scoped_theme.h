// The owner of a theme handle opened through the process's theme loader: closed once, by
// ThemeApi::CloseThemeData, when the owner is destroyed or reset. A handle that could not be
// opened (NULL, also without uxtheme.dll) is none. Used on the thread of the window it was
// opened for.
#pragma once

#include "foundation/base/scoped_handle.h"
#include "ui/theme_api.h"

namespace ui {

struct ThemeHandleTraits {
  using Handle = HTHEME;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ThemeApi::Get().CloseThemeData(h); }
};
using ScopedTheme = base::ScopedHandle<ThemeHandleTraits>;

}  // namespace ui
