// A stand-in for the theme library with recognisable answers, built twice: with all nine
// entries the toolkit resolves, and without GetThemeBackgroundExtent (BAITWARD_LEAVE_OUT_ONE),
// which must make the toolkit use none of them.
#include "foundation/base/platform.h"

// The library's own header is not included: these definitions are the library.
using HTHEME = HANDLE;

namespace {
int g_lastPart = 0;
int g_lastState = 0;
}  // namespace

#define STAND_IN extern "C" __declspec(dllexport)

STAND_IN HTHEME WINAPI OpenThemeData(HWND, LPCWSTR classList) {
  return classList && classList[0] == L'B' ? reinterpret_cast<HTHEME>(0x5151) : nullptr;
}
STAND_IN HRESULT WINAPI CloseThemeData(HTHEME theme) {
  return theme == reinterpret_cast<HTHEME>(0x5151) ? S_OK : E_INVALIDARG;
}
STAND_IN HRESULT WINAPI DrawThemeBackground(HTHEME, HDC, int part, int state, const RECT*,
                                            const RECT*) {
  g_lastPart = part;
  g_lastState = state;
  return S_OK;
}
STAND_IN HRESULT WINAPI DrawThemeText(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD,
                                      const RECT*) {
  return S_OK;
}
STAND_IN HRESULT WINAPI GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* bounds,
                                                      RECT* content) {
  *content = {bounds->left + 3, bounds->top + 3, bounds->right - 3, bounds->bottom - 3};
  return S_OK;
}
STAND_IN BOOL WINAPI IsThemeBackgroundPartiallyTransparent(HTHEME, int part, int state) {
  return part == g_lastPart && state == g_lastState;
}
STAND_IN HRESULT WINAPI DrawThemeParentBackground(HWND, HDC, const RECT* rect) {
  return rect ? S_OK : S_FALSE;
}
STAND_IN HRESULT WINAPI GetThemeTextExtent(HTHEME, HDC, int, int, LPCWSTR, int, DWORD,
                                           const RECT*, RECT*) {
  return S_OK;
}
#ifndef BAITWARD_LEAVE_OUT_ONE
STAND_IN HRESULT WINAPI GetThemeBackgroundExtent(HTHEME, HDC, int, int, const RECT* content,
                                                 RECT* extent) {
  *extent = {content->left - 5, content->top - 4, content->right + 5, content->bottom + 4};
  return S_OK;
}
#endif
