// The toolkit's push button: a custom control that draws a button face with the theme's
// "BUTTON" part when visual styles are available (through the theme loader) and the classic
// frame otherwise, with its text centred on one line. Raises Click like every custom control.
//
// The theme is opened at WM_CREATE, opened again at WM_THEMECHANGED, and closed at
// WM_NCDESTROY or destruction, each handle once. The font is the caller's and is not owned.
// Used on its window's thread.
#pragma once

#include "foundation/base/ref_string.h"
#include "ui/custom_control.h"
#include "ui/scoped_text_style.h"
#include "ui/scoped_theme.h"

namespace ui {

class PushButton : public CustomControl {
 public:
  PushButton();
  ~PushButton() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  void Paint(HDC hdc, const RECT* clip) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void SetText(const base::RefStringW& text);
  const base::RefStringW& GetButtonText() const { return text_; }
  // The font of the text; NULL draws with the DC's own. Not owned.
  void SetFont(HFONT font);
  HFONT GetButtonFont() const { return button_font_; }
  // Sizes the button to its text: the largest themed extent of the text in any state plus
  // 10 x 6, or without a theme the text plus 16 x 10. Throws base::win32::Error when the text
  // cannot be measured.
  void SizeToContent();
  bool HasTheme() const { return theme_.IsValid(); }
  HTHEME GetTheme() const { return theme_.Get(); }

 private:
  void OpenTheme();
  void PaintClassic(HDC hdc, ControlState state);
  void PaintThemed(HDC hdc, const RECT* clip, ControlState state);
  void DrawButtonText(HDC hdc, RECT* rect);

  base::RefStringW text_;
  HFONT button_font_;
  ScopedTheme theme_;
};

}  // namespace ui
