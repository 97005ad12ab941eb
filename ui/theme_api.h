// The theme library (uxtheme.dll), loaded at run time: the component does not link it, and a
// system without visual styles is a normal case. Either all nine entries below resolve, or
// none is used and the library is freed again. Each wrapper calls its entry, or returns the
// fallback given beside it when the library is not there.
//
// The process's loader (Get) is built on the first use, never from DllMain (no LoadLibrary
// under the loader lock), once under a lock, and lives until UnloadGraphicsLibraries frees it.
// The wrappers may be called on any thread; theme handles belong to their caller.
#pragma once

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

#include <uxtheme.h>

namespace ui {

class ThemeApi {
 public:
  // uxtheme.dll from the system folder.
  ThemeApi();
  // A library at a full path; for the tests, which load stand-ins with and without entries.
  explicit ThemeApi(const wchar_t* libraryPath);
  ~ThemeApi() = default;
  ThemeApi(const ThemeApi&) = delete;
  ThemeApi& operator=(const ThemeApi&) = delete;

  // All nine entries are set.
  bool IsLoaded() const { return module_.IsValid(); }

  HTHEME OpenThemeData(HWND window, const wchar_t* classList) const;                // NULL
  HRESULT CloseThemeData(HTHEME theme) const;                                        // E_FAIL
  HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                              const RECT* clip) const;                               // E_FAIL
  HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                        const RECT* bounds, RECT* content) const;    // E_FAIL
  BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) const;  // FALSE
  HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) const;    // E_FAIL
  HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state,
                                   const RECT* content, RECT* extent) const;         // E_FAIL

  // The process's loader, built on first use.
  static const ThemeApi& Get();
  // Frees the process's loader; the next Get builds it again.
  static void UnloadShared() noexcept;

 private:
  using OpenThemeDataFunction = HTHEME(WINAPI*)(HWND, LPCWSTR);
  using CloseThemeDataFunction = HRESULT(WINAPI*)(HTHEME);
  using DrawThemeBackgroundFunction = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*,
                                                       const RECT*);
  using DrawThemeTextFunction = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD,
                                                 DWORD, const RECT*);
  using GetThemeBackgroundContentRectFunction = HRESULT(WINAPI*)(HTHEME, HDC, int, int,
                                                                 const RECT*, RECT*);
  using IsThemeBackgroundPartiallyTransparentFunction = BOOL(WINAPI*)(HTHEME, int, int);
  using DrawThemeParentBackgroundFunction = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
  using GetThemeTextExtentFunction = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int,
                                                      DWORD, const RECT*, RECT*);
  using GetThemeBackgroundExtentFunction = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*,
                                                            RECT*);

  // Resolves the nine entries of module, keeping it only when every one is there.
  void Resolve(HMODULE module);

  base::ScopedModule module_;
  OpenThemeDataFunction open_theme_data_ = nullptr;
  CloseThemeDataFunction close_theme_data_ = nullptr;
  DrawThemeBackgroundFunction draw_theme_background_ = nullptr;
  DrawThemeTextFunction draw_theme_text_ = nullptr;  // resolved for the all-or-none rule only
  GetThemeBackgroundContentRectFunction get_theme_background_content_rect_ = nullptr;
  IsThemeBackgroundPartiallyTransparentFunction is_theme_background_partially_transparent_ =
      nullptr;
  DrawThemeParentBackgroundFunction draw_theme_parent_background_ = nullptr;
  GetThemeTextExtentFunction get_theme_text_extent_ = nullptr;  // as draw_theme_text_
  GetThemeBackgroundExtentFunction get_theme_background_extent_ = nullptr;
};

}  // namespace ui
