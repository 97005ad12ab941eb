/*
 * Makes a font from a size in points and the screen's vertical resolution, with a second attempt
 * without a face name if the first fails.
 */
#include "windows/about/ui_font.h"

#include <cwchar>

#include "foundation/base/scoped_handle.h"
#include "foundation/base/win32_error.h"

namespace windows {

HFONT CreateUiFont(int32_t points, bool bold, bool underline) {
  int resolution;
  {
    base::ScopedWindowDC screen(nullptr);
    if (!screen) throw base::win32::Error();
    const int mode = SetMapMode(screen.Get(), MM_TEXT);
    resolution = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    if (mode != 0) SetMapMode(screen.Get(), mode);
  }
  LOGFONTW font{};
  // Negative, so GDI reads it as the height of the characters without internal leading: 9 points
  // at 96 dots per inch give -12.
  font.lfHeight = -MulDiv(points, resolution, 72);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::wcscpy(font.lfFaceName, L"Tahoma");
  HFONT made = CreateFontIndirectW(&font);
  if (made == nullptr) {
    font.lfFaceName[0] = 0;
    made = CreateFontIndirectW(&font);
    if (made == nullptr) throw base::win32::Error();
  }
  return made;
}

}  // namespace windows
