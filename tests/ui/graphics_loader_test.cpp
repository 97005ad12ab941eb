// The loaders of the theme library and of AlphaBlend in the run's mode: the default run has
// both, "uxtheme=d" and "msimg32=d" runs lack one. Stand-in theme libraries show the
// all-or-none rule and that the wrappers pass their arguments through.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/graphics_mode.h"
#include "ui/alpha_blend_api.h"
#include "ui/graphics_libraries.h"
#include "ui/theme_api.h"
#include "ui/toolkit_unload.h"

using ui::ThemeApi;

namespace {

std::wstring BesideProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

// A plain hidden window for the theme calls that take one.
class PlainWindow {
 public:
  // Without WS_VISIBLE the window is never shown. Creation can fail, so a test checks Get() before
  // it uses the window.
  PlainWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                nullptr, nullptr)) {}
  ~PlainWindow() {
    if (window_) DestroyWindow(window_);
  }
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

TEST(ThemeApi, TheRunsThemeLibraryIsUsedWhenItIsThere) {
  PlainWindow window;
  ASSERT_NE(nullptr, window.Get());
  const ThemeApi& api = ThemeApi::Get();
  EXPECT_EQ(&api, &ThemeApi::Get()) << "one loader per process";
  // An assertion, because the rest of the test splits on this answer: fallbacks without the
  // library, real calls with it.
  ASSERT_EQ(ui::testing::RunHasThemes(), api.IsLoaded());
  if (!api.IsLoaded()) {
    // Every wrapper gives its fallback.
    RECT rect = {0, 0, 10, 10};
    RECT out = {};
    // Not a real theme handle. With no library loaded, the wrappers have to answer without using
    // it.
    HTHEME fake = reinterpret_cast<HTHEME>(0x5151);
    HDC dc = GetDC(window.Get());
    EXPECT_EQ(nullptr, api.OpenThemeData(window.Get(), L"BUTTON"));
    EXPECT_EQ(E_FAIL, api.CloseThemeData(fake));
    EXPECT_EQ(E_FAIL, api.DrawThemeBackground(fake, dc, 1, 1, &rect, nullptr));
    EXPECT_EQ(E_FAIL, api.GetThemeBackgroundContentRect(fake, dc, 1, 1, &rect, &out));
    EXPECT_EQ(FALSE, api.IsThemeBackgroundPartiallyTransparent(fake, 1, 1));
    EXPECT_EQ(E_FAIL, api.DrawThemeParentBackground(window.Get(), dc, &rect));
    EXPECT_EQ(E_FAIL, api.GetThemeBackgroundExtent(fake, dc, 1, 1, &rect, &out));
    ReleaseDC(window.Get(), dc);
    return;
  }
  HTHEME theme = api.OpenThemeData(window.Get(), L"BUTTON");
  ASSERT_NE(nullptr, theme) << "the prefix's theme is active";
  RECT content = {0, 0, 40, 12};
  RECT extent = {};
  HDC dc = GetDC(window.Get());
  // The extent is the outer rectangle that belongs to a given content rectangle, so it may reach
  // beyond the content on either side but never lie inside it.
  EXPECT_EQ(S_OK, api.GetThemeBackgroundExtent(theme, dc, 1, 1, &content, &extent));
  EXPECT_LE(extent.left, content.left);
  EXPECT_GE(extent.right, content.right);
  ReleaseDC(window.Get(), dc);
  EXPECT_EQ(S_OK, api.CloseThemeData(theme));
}

TEST(ThemeApi, StandInsShowAllOrNoneAndPassArgumentsThrough) {
  const std::wstring full = BesideProgram(L"theme_stand_in_full.dll");
  const std::wstring partial = BesideProgram(L"theme_stand_in_partial.dll");
  {
    const ThemeApi api(partial.c_str());
    EXPECT_FALSE(api.IsLoaded()) << "one entry missing: none is used";
    // GetModuleHandleW finds only modules that are loaded and adds no reference. A null result
    // while api still exists shows that the constructor itself let the library go.
    EXPECT_EQ(nullptr, GetModuleHandleW(partial.c_str())) << "and the library is freed again";
    EXPECT_EQ(nullptr, api.OpenThemeData(nullptr, L"BUTTON"));
  }
  {
    const ThemeApi api(full.c_str());
    ASSERT_TRUE(api.IsLoaded());
    HTHEME theme = api.OpenThemeData(nullptr, L"BUTTON");
    EXPECT_EQ(reinterpret_cast<HTHEME>(0x5151), theme);
    const RECT bounds = {10, 10, 50, 30};
    RECT out = {};
    EXPECT_EQ(S_OK, api.DrawThemeBackground(theme, nullptr, 1, 3, &bounds, nullptr));
    // The two calls differ only in the state, 3 and 2, so different answers show that this
    // argument arrives.
    EXPECT_TRUE(api.IsThemeBackgroundPartiallyTransparent(theme, 1, 3));
    EXPECT_FALSE(api.IsThemeBackgroundPartiallyTransparent(theme, 1, 2));
    EXPECT_EQ(S_OK, api.GetThemeBackgroundContentRect(theme, nullptr, 1, 1, &bounds, &out));
    // The content is 3 inside the bounds: left 10 + 3 = 13, bottom 30 - 3 = 27. The extent below
    // lies outside them, left 10 - 5 = 5 and bottom 30 + 4 = 34, so the two calls cannot be mixed
    // up unnoticed.
    EXPECT_EQ(13, out.left);
    EXPECT_EQ(27, out.bottom);
    EXPECT_EQ(S_OK, api.GetThemeBackgroundExtent(theme, nullptr, 1, 1, &bounds, &out));
    EXPECT_EQ(5, out.left);
    EXPECT_EQ(34, out.bottom);
    // S_FALSE differs from both S_OK and the fallback E_FAIL, so it can only be the library's own
    // result handed back unchanged.
    EXPECT_EQ(S_FALSE, api.DrawThemeParentBackground(nullptr, nullptr, nullptr));
    EXPECT_EQ(S_OK, api.CloseThemeData(theme));
  }
  EXPECT_EQ(nullptr, GetModuleHandleW(full.c_str())) << "freed with its loader";
  const ThemeApi missing(BesideProgram(L"no_such_theme.dll").c_str());
  EXPECT_FALSE(missing.IsLoaded());
}

TEST(AlphaBlendApi, SetInTheDefaultRunAndNullWithoutMsimg32) {
  const ui::AlphaBlendApi& api = ui::AlphaBlendApi::Get();
  EXPECT_EQ(&api, &ui::AlphaBlendApi::Get());
  EXPECT_EQ(ui::testing::RunHasAlphaBlend(), api.GetAlphaBlend() != nullptr);

  // A separate loader, so that Unload can be tried without emptying the one the whole process
  // shares.
  ui::AlphaBlendApi own;
  EXPECT_EQ(api.GetAlphaBlend() != nullptr, own.GetAlphaBlend() != nullptr);
  own.Unload();
  EXPECT_EQ(nullptr, own.GetAlphaBlend());
  own.Unload();  // a second time frees nothing
}

TEST(GraphicsLibraries, UnloadFreesTheLoadersAndTheNextUseLoadsAgain) {
  // Both answers are taken before anything is unloaded, as they are what the reloaded libraries
  // are compared with at the end.
  const bool themes = ThemeApi::Get().IsLoaded();
  const bool alphaBlend = ui::UsesAlphaBlend();
  EXPECT_EQ(alphaBlend, GetModuleHandleW(L"msimg32.dll") != nullptr);
  ui::UnloadToolkit();  // as when the component is freed
  // Has to come before the next use of either loader, which would bring the library back.
  EXPECT_EQ(nullptr, GetModuleHandleW(L"msimg32.dll")) << "msimg32 is nobody else's";
  // Runs when UnloadToolkit has already freed msimg32, so unloading again must do no harm.
  ui::UnloadGraphicsLibraries();
  // Asking again is what loads the libraries anew, and the run's mode must give the same answers
  // as before.
  EXPECT_EQ(themes, ThemeApi::Get().IsLoaded());
  EXPECT_EQ(alphaBlend, ui::UsesAlphaBlend());
}

}  // namespace
