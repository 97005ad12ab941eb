/*
 * Shows an image followed by one line of text under a hand cursor, with a font and a text colour
 * for each control state. The setters store a value and invalidate; Paint then picks what the
 * current state selects. A disabled control draws grey_image_, a separate copy that SetImage
 * rebuilds when the window is already disabled and WM_ENABLE rebuilds when it becomes so.
 * SizeToContent measures the same content, but no setter here calls it.
 */
#include "ui/link_label.h"

#include <algorithm>

#include "foundation/base/win32_error.h"
#include "ui/scoped_text_style.h"

namespace ui {

namespace {

constexpr UINT kTextFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;
constexpr UINT kMeasureFormat = DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;
static_assert(kTextFormat == 0x40824 && kMeasureFormat == 0xD20, "the text formats");

// Between the image and the text.
constexpr int kImageGap = 2;

// The luminance weights, single-precision constants taken in double precision.
constexpr float kRedWeight = 0.299f;
constexpr float kGreenWeight = 0.587f;
constexpr float kBlueWeight = 0.114f;

uint8_t Luminance(uint8_t blue, uint8_t green, uint8_t red) {
  const double l = static_cast<double>(kRedWeight) * red +
                   static_cast<double>(kGreenWeight) * green +
                   static_cast<double>(kBlueWeight) * blue;
  // Truncates: pure red gives 76.2, stored as 76. The float weights add up to slightly more than
  // 1, so white still comes out as 255.
  return static_cast<uint8_t>(l);
}

}  // namespace

UI_DEFINE_CLASS_ID(LinkLabel)

LinkLabel::LinkLabel() {
  std::fill(text_colours_, text_colours_ + kControlStateCount, RGB(0, 0, 0));
  std::fill(fonts_, fonts_ + kControlStateCount, static_cast<HFONT>(nullptr));
}

LinkLabel::~LinkLabel() {
  text_.Empty();
  image_.Clear();
  grey_image_.Clear();
}

bool LinkLabel::IsKindOf(ClassId id) const {
  return id == StaticClassId() || CustomControl::IsKindOf(id);
}

ClassId LinkLabel::GetClassId() const { return StaticClassId(); }

void LinkLabel::SetText(const base::RefStringW& text) {
  text_ = text;
  Invalidate();
}

void LinkLabel::SetTextColor(int state, COLORREF colour) {
  if (!IsControlState(state)) return;
  text_colours_[state] = colour;
  Invalidate();
}

void LinkLabel::SetFont(int state, HFONT font) {
  if (!IsControlState(state)) return;
  // Only the handle is kept and the destructor does not delete it, so the font must stay valid
  // while it is set here.
  fonts_[state] = font;
  Invalidate();
}

void LinkLabel::SetImage(const Image& image) {
  image_ = image;
  HWND hwnd = GetHandle();
  // An enabled control needs no grey copy yet; WM_ENABLE builds it from the image held at that
  // time.
  if (hwnd != nullptr && IsWindow(hwnd) && !IsWindowEnabled(hwnd)) BuildGreyImage();
  Invalidate();
}

HFONT LinkLabel::FontOf(int state) const {
  return fonts_[state] != nullptr ? fonts_[state]
                                  : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void LinkLabel::BuildGreyImage() {
  // Cleared first, so that removing the image leaves no stale grey copy behind.
  grey_image_.Clear();
  if (image_.GetPixels() == nullptr) return;
  Image grey;
  // A deep copy is needed: assigning an Image shares its pixels, and greying those would change
  // image_ and every other copy.
  grey.Reset(image_.GetFormat(), image_.GetWidth(), image_.GetHeight(), image_.GetStride(),
             image_.GetPixels(), true);
  const int bytes = grey.GetBytesPerPixel();
  for (int y = 0; y < grey.GetHeight(); ++y) {
    uint8_t* pixel = grey.GetPixels() + static_cast<size_t>(y) * grey.GetStride();
    for (int x = 0; x < grey.GetWidth(); ++x, pixel += bytes) {
      const uint8_t l = Luminance(pixel[0], pixel[1], pixel[2]);
      // A fourth byte, where the format has one, is left alone, so the grey copy keeps the
      // transparency of the original.
      pixel[0] = pixel[1] = pixel[2] = l;
    }
  }
  grey_image_ = grey;
}

void LinkLabel::Paint(HDC hdc, const RECT*) {
  const bool hasImage = image_.GetPixels() != nullptr;
  if (!hasImage && text_.GetLength() == 0) return;
  const ControlState state = GetState();
  ScopedTextStyle style(hdc, FontOf(state), text_colours_[state]);
  const SIZE size = GetSize();
  RECT rect{0, 0, size.cx, size.cy};
  const Image& picture = state == kStateDisabled ? grey_image_ : image_;
  if (picture.GetPixels() != nullptr) {
    // A picture wider than the control is cut to the control's width, and DrawCentred then shows
    // its middle columns.
    const int width = std::min(picture.GetWidth(), static_cast<int>(size.cx));
    picture.DrawCentred(hdc, 0, 0, width, size.cy, 0, 0, -1, -1);
    rect.left += width;
  }
  if (text_.GetLength() > 0) {
    // With a 16-pixel image the text starts at 18.
    if (hasImage) rect.left += kImageGap;
    DrawTextW(hdc, text_.GetString(), text_.GetLength(), &rect, kTextFormat);
  }
}

void LinkLabel::SizeToContent() {
  // The empty image reports 0 x 0, so a label with text alone starts from nothing.
  int width = image_.GetWidth();
  int height = image_.GetHeight();
  if (text_.GetLength() > 0) {
    base::ScopedWindowDC screen(nullptr);
    if (!screen) throw base::win32::Error();
    int textWidth = 0, textHeight = 0;
    // Takes the largest extent over the fonts of all states, so a change of state does not make
    // the text outgrow the control.
    for (int state = 0; state < kControlStateCount; ++state) {
      base::ScopedSelectObject font(screen.Get(), FontOf(state));
      RECT measured{0, 0, 0, 0};
      DrawTextW(screen.Get(), text_.GetString(), text_.GetLength(), &measured, kMeasureFormat);
      textWidth = std::max(textWidth, static_cast<int>(measured.right - measured.left));
      textHeight = std::max(textHeight, static_cast<int>(measured.bottom - measured.top));
    }
    if (textWidth > 0) {
      // A 16 x 16 image with text of 40 x 13 gives 16 + 2 + 40 = 58 wide and 16 high.
      width += (image_.GetPixels() != nullptr ? kImageGap : 0) + textWidth;
      height = std::max(height, textHeight);
    }
  }
  SetSize(width, height);
}

bool LinkLabel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_ENABLE:
      if (wParam == 0) {
        LRESULT ignored = 0;
        // The base class handles this as a cancelled mode before the disabling itself; its result
        // goes to a local so that *result belongs to WM_ENABLE alone.
        CustomControl::WindowProc(WM_CANCELMODE, 0, 0, &ignored);
        BuildGreyImage();
      }
      // Needed for enabling too, since Paint then switches back from the grey copy to image_.
      Invalidate();
      return CustomControl::WindowProc(msg, wParam, lParam, result);
    case WM_SETCURSOR: {
      HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
      if (hand == nullptr) return CustomControl::WindowProc(msg, wParam, lParam, result);
      SetCursor(hand);
      *result = TRUE;
      // Handled with TRUE, so that default processing does not replace the hand with the class
      // cursor.
      return true;
    }
    default:
      return CustomControl::WindowProc(msg, wParam, lParam, result);
  }
}

}  // namespace ui
