/*
 * Draws and measures a button along one of two paths, chosen by whether a theme handle is open.
 * WM_CREATE and WM_THEMECHANGED replace the handle and WM_NCDESTROY drops it; painting and
 * SizeToContent test it on each call, so a theme that cannot be opened simply selects the classic
 * path. The control state indexes the flag and part-state tables, and both painting paths end in
 * the same text call.
 */
#include "ui/push_button.h"

#include <algorithm>

#include <vsstyle.h>

#include "foundation/base/win32_error.h"

namespace ui {

namespace {

// Centred on one line, no prefix characters, cut with an ellipsis.
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// DrawFrameControl flags by ControlState; every one with DFCS_ADJUSTRECT.
constexpr UINT kFrameFlags[kControlStateCount] = {
    DFCS_BUTTONPUSH,                  // normal
    DFCS_BUTTONPUSH | DFCS_INACTIVE,  // disabled
    DFCS_BUTTONPUSH | DFCS_HOT,       // hot
    DFCS_BUTTONPUSH | DFCS_PUSHED,    // pressed
};
// The tables are filled by position, so a reordered ControlState would give a state the wrong
// look; this stops the build instead. Disabled, for example, is 0x10 | 0x100 = 0x110.
static_assert(kFrameFlags[kStateDisabled] == 0x110 && kFrameFlags[kStateHot] == 0x1010 &&
                  kFrameFlags[kStatePressed] == 0x210 && DFCS_ADJUSTRECT == 0x2000,
              "the frame's flag values");

// BP_PUSHBUTTON part states by ControlState.
constexpr int kPartStates[kControlStateCount] = {PBS_NORMAL, PBS_DISABLED, PBS_HOT, PBS_PRESSED};

// The classic text moves this far right and down while the button is pressed.
constexpr int kPressedShift = 2;

// Room around the text that SizeToContent adds: beyond the theme's face, or for the classic
// frame.
constexpr SIZE kThemedPadding{10, 6};
constexpr SIZE kClassicPadding{16, 10};

}  // namespace

UI_DEFINE_CLASS_ID(PushButton)

PushButton::PushButton() : button_font_(nullptr) {}

PushButton::~PushButton() = default;

bool PushButton::IsKindOf(ClassId id) const {
  return id == StaticClassId() || CustomControl::IsKindOf(id);
}

ClassId PushButton::GetClassId() const { return StaticClassId(); }

// The size stays as it was: a text that no longer fits is cut until SizeToContent is called.
void PushButton::SetText(const base::RefStringW& text) {
  text_ = text;
  Invalidate();
}

void PushButton::SetFont(HFONT font) {
  button_font_ = font;
  Invalidate();
}

void PushButton::OpenTheme() {
  // Closes the old handle before the new one is requested, so two are never held at once.
  theme_.Reset();
  theme_.Reset(ThemeApi::Get().OpenThemeData(GetHandle(), L"BUTTON"));
}

void PushButton::DrawButtonText(HDC hdc, RECT* rect) {
  DrawTextW(hdc, text_.GetString(), text_.GetLength(), rect, kTextFormat);
}

void PushButton::PaintClassic(HDC hdc, ControlState state) {
  RECT rect;
  if (!::GetClientRect(GetHandle(), &rect)) return;
  ScopedTextStyle style(hdc, button_font_, kTextColour);
  // DFCS_ADJUSTRECT makes the call shrink rect to the inside of the frame, which is where the text
  // is then centred.
  DrawFrameControl(hdc, &rect, DFC_BUTTON, kFrameFlags[state] | DFCS_ADJUSTRECT);
  // Comes after the frame is drawn, so only the text moves: a left edge of 3 becomes 5 and a right
  // edge of 72 becomes 74.
  if (state == kStatePressed) OffsetRect(&rect, kPressedShift, kPressedShift);
  DrawButtonText(hdc, &rect);
}

void PushButton::PaintThemed(HDC hdc, const RECT* clip, ControlState state) {
  const ThemeApi& api = ThemeApi::Get();
  RECT client;
  if (!::GetClientRect(GetHandle(), &client)) return;
  const int partState = kPartStates[state];
  // A face with see-through parts, such as rounded corners, needs the parent's background beneath
  // it, so that is drawn first. Without a clip the whole client area is filled.
  if (api.IsThemeBackgroundPartiallyTransparent(theme_.Get(), BP_PUSHBUTTON, partState)) {
    api.DrawThemeParentBackground(GetHandle(), hdc, clip != nullptr ? clip : &client);
  }
  api.DrawThemeBackground(theme_.Get(), hdc, BP_PUSHBUTTON, partState, &client, clip);
  ScopedTextStyle style(hdc, button_font_, kTextColour);
  RECT text;
  // When the theme gives no content rectangle, the text is centred in the whole client area.
  if (FAILED(api.GetThemeBackgroundContentRect(theme_.Get(), hdc, BP_PUSHBUTTON, partState,
                                               &client, &text))) {
    text = client;
  }
  DrawButtonText(hdc, &text);
}

void PushButton::Paint(HDC hdc, const RECT* clip) {
  const ControlState state = GetState();
  if (theme_) {
    PaintThemed(hdc, clip, state);
  } else {
    PaintClassic(hdc, state);
  }
}

void PushButton::SizeToContent() {
  SIZE size;
  {
    base::ScopedWindowDC dc(GetHandle());
    if (!dc) throw base::win32::Error();
    // Measures with the font that painting uses. Being declared after dc, it is undone before the
    // DC is given back.
    base::ScopedSelectObject font(dc.Get(), button_font_);
    SIZE text;
    if (!GetTextExtentPoint32W(dc.Get(), text_.GetString(), text_.GetLength(), &text)) {
      throw base::win32::Error();
    }
    if (theme_) {
      // The largest face any state needs around the text; at least the text itself.
      SIZE largest = text;
      const ThemeApi& api = ThemeApi::Get();
      for (int partState : kPartStates) {
        // The content starts at the origin, so the extent may begin at negative coordinates and
        // only its differences count. A 40 x 13 text with extent (-3, -3, 43, 16) needs 46 x 19,
        // and the padding makes that 56 x 25. A state whose query fails is left out.
        const RECT content{0, 0, text.cx, text.cy};
        RECT extent;
        if (SUCCEEDED(api.GetThemeBackgroundExtent(theme_.Get(), dc.Get(), BP_PUSHBUTTON,
                                                   partState, &content, &extent))) {
          largest.cx = std::max(largest.cx, extent.right - extent.left);
          largest.cy = std::max(largest.cy, extent.bottom - extent.top);
        }
      }
      size = SIZE{largest.cx + kThemedPadding.cx, largest.cy + kThemedPadding.cy};
    } else {
      size = SIZE{text.cx + kClassicPadding.cx, text.cy + kClassicPadding.cy};
    }
  }
  // Stands outside the block so that the DC is released before the window is resized.
  SetSize(size.cx, size.cy);
}

bool PushButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_CREATE: {
      // The base handles creation first, and the theme is opened only if creation was not refused.
      const bool handled = CustomControl::WindowProc(msg, wParam, lParam, result);
      if (handled && *result != 0) return true;  // a failed creation keeps its result
      OpenTheme();
      *result = 0;
      return true;
    }
    case WM_THEMECHANGED:
      // A theme change makes the open handle stale. The new theme may also be none, which turns
      // the next paint classic.
      OpenTheme();
      Invalidate();
      *result = 0;
      return true;
    case WM_NCDESTROY:
      // Closed before the base handles the window's last message; the destructor then finds
      // nothing left to close.
      theme_.Reset();
      return CustomControl::WindowProc(msg, wParam, lParam, result);
    default:
      return CustomControl::WindowProc(msg, wParam, lParam, result);
  }
}

}  // namespace ui
