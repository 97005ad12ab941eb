// The link label in both alpha runs: a grey image by the luminance formula while disabled,
// the hand cursor, sizes measured with DEFAULT_GUI_FONT when no font is set, the image then 2
// pixels then the text, and per-state setters that ignore states outside 0 to 3.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/base/resource_module.h"
#include "resources/image_ids.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/memory_canvas.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/control_test_support.h"
#include "tests/ui/drawn_control_test_support.h"
#include "ui/image.h"
#include "ui/link_label.h"

using ui::Image;
using ui::LinkLabel;
using ui_control_tests::FindInk;
using ui_control_tests::ParentWindow;

namespace {

constexpr int kParentX = 520;
constexpr int kParentY = 760;

// The grey level the label must produce: single-precision weights taken in double precision,
// truncated.
uint8_t ExpectedGrey(uint8_t r, uint8_t g, uint8_t b) {
  // For (200, 100, 50) the sum is 59.8 + 58.7 + 5.7 = 124.2, which gives 124. The weights rounded
  // to single precision add up to slightly more than 1, so white stays 255 after truncation. Other
  // precision could move a result by one level.
  return static_cast<uint8_t>(static_cast<double>(0.299f) * r + static_cast<double>(0.587f) * g +
                              static_cast<double>(0.114f) * b);
}

struct Colour {
  uint8_t r, g, b;
};
// One colour per image row: two mixed ones, white for the upper end, and a blue of 1, whose grey
// of 0.114 truncates to 0.
const Colour kColours[] = {{200, 100, 50}, {10, 250, 90}, {255, 255, 255}, {0, 0, 1}};

// A 4 x 4 picture in 24 bits: each row one of the colours above, so drawn pixels are exact.
Image MakeOpaqueImage() {
  std::vector<uint8_t> pixels(4 * 12);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = &pixels[y * 12 + x * 3];
      p[0] = kColours[y].b;
      p[1] = kColours[y].g;
      p[2] = kColours[y].r;
    }
  }
  Image image;
  // The last argument makes the image copy the bytes, which it needs because the vector is gone
  // when the function returns.
  image.Reset(ui::kImageBgr, 4, 4, 12, pixels.data(), true);
  return image;
}

base::RefStringW Text(const wchar_t* text) {
  return base::RefStringW(text, static_cast<int>(wcslen(text)));
}

// DT_CALCRECT makes DrawTextW fit the rectangle to the text without drawing, so right and bottom
// are the width and height. The font selection is declared after the DC and so is undone before
// the DC is released.
int MeasureWidth(HFONT font, const wchar_t* text, int* height) {
  base::ScopedWindowDC screen(nullptr);
  base::ScopedSelectObject select(screen.Get(), font);
  RECT r{0, 0, 0, 0};
  DrawTextW(screen.Get(), text, -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
  *height = r.bottom;
  return r.right;
}

class LinkLabelTest : public ::testing::Test {
 protected:
  // The white parent gives a known background: the tests below count white pixels to tell where
  // the label lets it show through.
  LinkLabelTest() : parent_(kParentX, kParentY, 300, 100, RGB(255, 255, 255)) {}
  ParentWindow parent_;
};

// Follows the grey copy through its life: absent after SetImage, built when the window is
// disabled, and no longer shown once it is enabled again. Each stage on screen is captured after
// Settle, so the repaint caused by EnableWindow has been handled.
TEST_F(LinkLabelTest, GreyImageFollowsTheLuminanceFormula) {
  ASSERT_EQ(ui_control_tests::RunsWithAlphaBlend(),
            ui::AlphaBlendApi::Get().GetAlphaBlend() != nullptr);
  LinkLabel label;
  label.SetImage(MakeOpaqueImage());
  EXPECT_EQ(nullptr, label.GetGreyImage().GetPixels()) << "built only when disabled";
  label.CreateChild(&parent_, 10, 10, 20, 4);
  EnableWindow(label.GetHandle(), FALSE);
  const Image& grey = label.GetGreyImage();
  ASSERT_NE(nullptr, grey.GetPixels());
  EXPECT_EQ(ui::kImageBgr, grey.GetFormat());
  EXPECT_EQ(12, grey.GetStride());
  for (int y = 0; y < 4; ++y) {
    const uint8_t l = ExpectedGrey(kColours[y].r, kColours[y].g, kColours[y].b);
    const uint8_t* p = grey.GetPixels() + y * 12;
    EXPECT_EQ(l, p[0]) << "row " << y;
    EXPECT_EQ(l, p[1]) << "row " << y;
    EXPECT_EQ(l, p[2]) << "row " << y;
  }
  // On screen the disabled label shows exactly those greys.
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(label.GetHandle());
  for (int y = 0; y < 4; ++y) {
    const uint8_t l = ExpectedGrey(kColours[y].r, kColours[y].g, kColours[y].b);
    EXPECT_EQ(RGB(l, l, l), capture.At(1, y)) << "row " << y;
  }
  // Enabled again: the colours.
  EnableWindow(label.GetHandle(), TRUE);
  ui_window_tests::Settle();
  const ui::testing::Capture enabled = ui::testing::Capture::OfWindow(label.GetHandle());
  EXPECT_EQ(RGB(200, 100, 50), enabled.At(1, 0));
}

// Calls BuildGreyImage directly, without a window. Bytes 50, 100, 200 are B, G, R, so the formula
// gets them in reverse. Copies of an Image share their pixels, so grey values written in place
// would also change the caller's image; the check on its first byte guards against that.
TEST_F(LinkLabelTest, GreyCopyKeepsTheFourthByte) {
  uint8_t pixels[2 * 4] = {50, 100, 200, 77, 0, 0, 0, 255};
  Image image;
  image.Reset(ui::kImageBgra, 2, 1, 8, pixels, true);
  LinkLabel label;
  label.SetImage(image);
  label.BuildGreyImage();
  const uint8_t* grey = label.GetGreyImage().GetPixels();
  ASSERT_NE(nullptr, grey);
  const uint8_t l = ExpectedGrey(200, 100, 50);
  EXPECT_EQ(l, grey[0]);
  EXPECT_EQ(l, grey[2]);
  EXPECT_EQ(77, grey[3]) << "the alpha byte";
  EXPECT_EQ(255, grey[7]);
  EXPECT_EQ(50, image.GetPixels()[0]) << "the image itself is left alone";
  label.SetImage(Image());
  // Building from an empty image has to drop the grey copy made earlier; otherwise a disabled
  // label would go on showing the old picture.
  label.BuildGreyImage();
  EXPECT_EQ(nullptr, label.GetGreyImage().GetPixels()) << "no image, no grey copy";
}

TEST_F(LinkLabelTest, SetsTheHandCursor) {
  LinkLabel label;
  label.SetText(Text(L"Help"));
  label.CreateChild(&parent_, 10, 10, 60, 20);
  // Sends the message directly, so the test does not depend on where the mouse is. The low word of
  // the last parameter is the hit-test code and the high word the mouse message. TRUE tells
  // Windows that the cursor has been set and ends further processing.
  const LRESULT answer = SendMessageW(label.GetHandle(), WM_SETCURSOR,
                                      reinterpret_cast<WPARAM>(label.GetHandle()),
                                      MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(TRUE, answer);
  // LoadCursorW returns the same shared handle for a system cursor each time, so comparing handles
  // is enough.
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), GetCursor());
}

TEST_F(LinkLabelTest, SizesWithTheDefaultGuiFontAndLaysOutImageGapText) {
  const base::ResourceModule resources(GetModuleHandleW(nullptr), 0);
  const Image help = resources.LoadImage(IDB_HELP);
  ASSERT_EQ(16, help.GetWidth());
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  int textHeight = 0;
  // Measured at run time because the font's metrics depend on the system; the expected sizes below
  // are built from this width and height.
  const int textWidth = MeasureWidth(gui, L"Online help", &textHeight);

  struct Case {
    const char* what;
    bool image;
    const wchar_t* text;
    int width, height;
  };
  // The gap of 2 counts when image and text are both present, and the height is that of the taller
  // one. With neither, the size is 0 x 0.
  const Case kCases[] = {
      {"text only", false, L"Online help", textWidth, textHeight},
      {"image only", true, L"", 16, 16},
      {"image, gap and text", true, L"Online help", 16 + 2 + textWidth,
       textHeight > 16 ? textHeight : 16},
      {"nothing", false, L"", 0, 0},
  };
  for (const Case& c : kCases) {
    LinkLabel label;
    if (c.image) label.SetImage(help);
    label.SetText(Text(c.text));
    label.SizeToContent();
    const SIZE size = label.GetSize();
    EXPECT_EQ(c.width, size.cx) << c.what;
    EXPECT_EQ(c.height, size.cy) << c.what;
  }

  // On screen: the image at the left, the text from 2 pixels past it, drawn as DrawTextW
  // draws it there with the default font.
  LinkLabel label;
  label.SetImage(help);
  label.SetText(Text(L"Online help"));
  label.SizeToContent();
  // The default width and height let the label take the size that SizeToContent worked out, which
  // the captured width confirms.
  label.CreateChild(&parent_, 10, 10, CW_USEDEFAULT, CW_USEDEFAULT);
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(label.GetHandle());
  ASSERT_EQ(16 + 2 + textWidth, capture.Width());
  ui::testing::MemoryCanvas canvas(capture.Width(), capture.Height());
  {
    base::ScopedSelectObject select(canvas.Get(), gui);
    SetBkMode(canvas.Get(), TRANSPARENT);
    // The text starts at 18, the image's 16 pixels plus the gap of 2. The reference is drawn with
    // the same font and flags as the label should use, so the ink can be compared without fixed
    // glyph positions.
    RECT r{18, 0, capture.Width(), capture.Height()};
    DrawTextW(canvas.Get(), L"Online help", -1, &r,
              DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
  }
  // Starts at 16, not 18, so ink that strayed into the gap would move the left edge that is found
  // and fail the comparison.
  const RECT textArea{16, 0, capture.Width(), capture.Height()};
  const ui_control_tests::InkBox drawn = FindInk(capture, textArea);
  const ui_control_tests::InkBox expected = FindInk(canvas.ToCapture(), textArea);
  ASSERT_GE(expected.left, 18);
  EXPECT_EQ(expected.left, drawn.left);
  EXPECT_EQ(expected.right, drawn.right);
  EXPECT_EQ(expected.top, drawn.top);
  // Some white must remain in the image's 16 columns, where the parent shows through, but not
  // everywhere, as it would if the image had not been drawn.
  EXPECT_GT(capture.Count(RGB(255, 255, 255), RECT{0, 0, 16, capture.Height()}), 0)
      << "the help image's transparent corners show the parent";
  EXPECT_LT(capture.Count(RGB(255, 255, 255), RECT{0, 0, 16, capture.Height()}),
            16 * capture.Height())
      << "the help image is drawn";
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(
                   parent_.GetHandle(), "link_label" + ui_control_tests::RunSuffix())
                   .empty());
}

TEST_F(LinkLabelTest, StatesOutsideTheRangeAreIgnored) {
  LinkLabel label;
  label.SetText(Text(L"Link"));
  // The values lie just below the range, just above it and far above it. Red text or the fixed
  // font would reveal a setter that stored one of them in a state the label uses.
  for (int state : {-1, 4, 100}) {
    label.SetTextColor(state, RGB(255, 0, 0));
    label.SetFont(state, static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT)));
  }
  label.CreateChild(&parent_, 10, 10, 80, 20);
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(label.GetHandle());
  const RECT all{0, 0, capture.Width(), capture.Height()};
  // Ink has to be found first; a label that drew nothing would also contain no red and pass the
  // count below.
  EXPECT_GE(FindInk(capture, all).left, 0) << "drawn in the normal state's black";
  int red = 0;
  for (int y = 0; y < capture.Height(); ++y) {
    for (int x = 0; x < capture.Width(); ++x) {
      const COLORREF c = capture.At(x, y);
      // Thresholds are used because smoothed glyph edges mix the text colour with the background,
      // so red text would not be pure RGB(255, 0, 0) everywhere.
      if (GetRValue(c) > 200 && GetGValue(c) < 80) ++red;
    }
  }
  EXPECT_EQ(0, red);
}

}  // namespace
