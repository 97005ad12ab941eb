/*
 * Binds the theme library's functions at run time and forwards calls through pointers that are
 * either all set or all null. Both constructors load a module and pass it to Resolve, which keeps
 * it only on full success. Each wrapper tests its own pointer, so callers need no loaded check and
 * just see a failure value. The process-wide instance sits in a SharedLoader, and a reference from
 * Get is valid only until UnloadShared.
 */
#include "ui/theme_api.h"

#include <utility>

#include "ui/shared_loader.h"

namespace ui {

namespace {

// Starts as a lock and a null pointer, so static initialisation loads no library.
SharedLoader<ThemeApi> g_shared;

// Function is deduced from the field passed in, so each address is cast to the signature declared
// for that field.
template <typename Function>
bool ResolveEntry(HMODULE module, const char* name, Function* entry) {
  *entry = base::platform::ResolveProc<Function>(module, name);
  return *entry != nullptr;
}

}  // namespace

ThemeApi::ThemeApi() {
  // The flag limits the search to the system folder, so a file of the same name beside the program
  // is not picked up.
  Resolve(LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

ThemeApi::ThemeApi(const wchar_t* libraryPath) {
  // With this flag the library's own dependencies are looked for in its folder; it needs an
  // absolute path.
  Resolve(LoadLibraryExW(libraryPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void ThemeApi::Resolve(HMODULE loaded) {
  // Takes ownership at once, so each early return frees the library. A failed load arrives as NULL
  // and leaves all pointers null.
  base::ScopedModule module(loaded);
  if (!module) return;
  const HMODULE m = module.Get();
  // In this order; the first one missing stops the resolution.
  const bool all = ResolveEntry(m, "OpenThemeData", &open_theme_data_) &&
                   ResolveEntry(m, "CloseThemeData", &close_theme_data_) &&
                   ResolveEntry(m, "DrawThemeBackground", &draw_theme_background_) &&
                   ResolveEntry(m, "DrawThemeText", &draw_theme_text_) &&
                   ResolveEntry(m, "GetThemeBackgroundContentRect",
                                &get_theme_background_content_rect_) &&
                   ResolveEntry(m, "IsThemeBackgroundPartiallyTransparent",
                                &is_theme_background_partially_transparent_) &&
                   ResolveEntry(m, "DrawThemeParentBackground", &draw_theme_parent_background_) &&
                   ResolveEntry(m, "GetThemeTextExtent", &get_theme_text_extent_) &&
                   ResolveEntry(m, "GetThemeBackgroundExtent", &get_theme_background_extent_);
  // Entries found before the missing one are already set and would point into the freed library.
  // If DrawThemeText is missing, for example, the first three are set and must be cleared.
  if (!all) {
    open_theme_data_ = nullptr;
    close_theme_data_ = nullptr;
    draw_theme_background_ = nullptr;
    draw_theme_text_ = nullptr;
    get_theme_background_content_rect_ = nullptr;
    is_theme_background_partially_transparent_ = nullptr;
    draw_theme_parent_background_ = nullptr;
    get_theme_text_extent_ = nullptr;
    get_theme_background_extent_ = nullptr;
    return;  // the library is freed with `module`
  }
  // The member now keeps the library loaded; otherwise it would be freed on return and the
  // pointers would dangle.
  module_ = std::move(module);
}

// NULL is also what the system returns for a class without a theme, so callers treat both cases
// alike.
HTHEME ThemeApi::OpenThemeData(HWND window, const wchar_t* classList) const {
  return open_theme_data_ ? open_theme_data_(window, classList) : nullptr;
}

HRESULT ThemeApi::CloseThemeData(HTHEME theme) const {
  return close_theme_data_ ? close_theme_data_(theme) : E_FAIL;
}

HRESULT ThemeApi::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state,
                                      const RECT* rect, const RECT* clip) const {
  return draw_theme_background_ ? draw_theme_background_(theme, dc, part, state, rect, clip)
                                : E_FAIL;
}

HRESULT ThemeApi::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                                const RECT* bounds, RECT* content) const {
  return get_theme_background_content_rect_
             ? get_theme_background_content_rect_(theme, dc, part, state, bounds, content)
             : E_FAIL;
}

// With FALSE a caller such as PushButton skips drawing the parent's background.
BOOL ThemeApi::IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) const {
  return is_theme_background_partially_transparent_
             ? is_theme_background_partially_transparent_(theme, part, state)
             : FALSE;
}

HRESULT ThemeApi::DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) const {
  return draw_theme_parent_background_ ? draw_theme_parent_background_(window, dc, rect)
                                       : E_FAIL;
}

HRESULT ThemeApi::GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state,
                                           const RECT* content, RECT* extent) const {
  return get_theme_background_extent_
             ? get_theme_background_extent_(theme, dc, part, state, content, extent)
             : E_FAIL;
}

const ThemeApi& ThemeApi::Get() { return g_shared.Get(); }

// Theme handles should be closed before this: closing one later goes through Get, which would load
// the library again.
void ThemeApi::UnloadShared() noexcept { g_shared.Unload(); }

}  // namespace ui
