// The state-image button in both alpha runs: each state's image, the normal image standing in
// for a state without its own, nothing drawn without images, and its size from its images.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/base/resource_module.h"
#include "resources/image_ids.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/control_test_support.h"
#include "tests/ui/drawn_control_test_support.h"
#include "ui/image.h"
#include "ui/state_image_button.h"

using ui::Image;
using ui::StateImageButton;
using ui_control_tests::ParentWindow;
using ui_control_tests::PointParam;

namespace {

constexpr int kParentX = 860;
constexpr int kParentY = 760;
// Differs from every solid picture in these tests, so counting it shows where nothing was drawn.
const COLORREF kParentColour = RGB(0, 128, 0);

// A solid 24-bit picture, drawn exactly.
Image Solid(int width, int height, COLORREF colour) {
  // Rows are padded to a multiple of 4 bytes: a width of 10 needs 30 bytes and gets 32, a width of
  // 4 needs exactly 12.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[y * stride + x * 3];
      // The bytes go in as blue, green, red, matching the kImageBgr format passed below.
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  }
  Image image;
  image.Reset(ui::kImageBgr, width, height, stride, pixels.data(), true);
  return image;
}

// Both points lie inside even the smallest button used here, 17 x 15. The normal state needs no
// message, and a pressed button stays pressed until the test sends WM_LBUTTONUP.
void Enter(StateImageButton* button, ui::ControlState state) {
  HWND hwnd = button->GetHandle();
  if (state == ui::kStateHot) SendMessageW(hwnd, WM_MOUSEMOVE, 0, PointParam(2, 2));
  if (state == ui::kStatePressed) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(2, 2));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PointParam(3, 3));
  }
  if (state == ui::kStateDisabled) EnableWindow(hwnd, FALSE);
}

class StateImageButtonTest : public ::testing::Test {
 protected:
  StateImageButtonTest() : parent_(kParentX, kParentY, 200, 60, kParentColour) {}
  ParentWindow parent_;
};

// Gives every case its own button with solid pictures, so the colour found in the capture tells
// which image was chosen. The disabled state never gets an image here and so falls back in both
// groups of cases.
TEST_F(StateImageButtonTest, DrawsTheStatesImageOrTheNormalOne) {
  const COLORREF kNormal = RGB(255, 0, 0), kHot = RGB(0, 0, 255), kPressed = RGB(255, 255, 0);
  struct Case {
    const char* what;
    bool withOthers;  // hot and pressed images besides the normal one
    ui::ControlState state;
    COLORREF shown;
  };
  const Case kCases[] = {
      {"normal", true, ui::kStateNormal, kNormal},
      {"hot", true, ui::kStateHot, kHot},
      {"pressed", true, ui::kStatePressed, kPressed},
      {"disabled without an image of its own", true, ui::kStateDisabled, kNormal},
      {"only the normal image, hot", false, ui::kStateHot, kNormal},
      {"only the normal image, pressed", false, ui::kStatePressed, kNormal},
      {"only the normal image, disabled", false, ui::kStateDisabled, kNormal},
  };
  for (const Case& c : kCases) {
    // Lives for one round: its destructor runs before the next button is created at the same
    // place.
    StateImageButton button;
    button.SetImage(ui::kStateNormal, Solid(10, 8, kNormal));
    if (c.withOthers) {
      button.SetImage(ui::kStateHot, Solid(10, 8, kHot));
      button.SetImage(ui::kStatePressed, Solid(10, 8, kPressed));
    }
    // Larger than the 10 x 8 picture on purpose, so that a border of 5 and 4 pixels shows the
    // centring.
    button.CreateChild(&parent_, 10, 10, 20, 16);
    Enter(&button, c.state);
    ASSERT_EQ(c.state, button.GetState()) << c.what;
    ui_window_tests::Settle();
    const ui::testing::Capture capture = ui::testing::Capture::OfWindow(button.GetHandle());
    // Centred: the 10 x 8 picture at (5, 4) in the 20 x 16 button, the parent around it.
    EXPECT_EQ(80, capture.Count(c.shown, RECT{5, 4, 15, 12})) << c.what;
    // The count alone would miss a wrong parent pixel beside the picture. Column 4 is the last
    // before it, and column 15 the first after it on its bottom row, 11.
    EXPECT_EQ(c.shown, capture.At(5, 4)) << c.what;
    EXPECT_EQ(kParentColour, capture.At(4, 4)) << c.what;
    EXPECT_EQ(kParentColour, capture.At(15, 11)) << c.what;
    if (c.state == ui::kStatePressed) {
      // Releases the mouse button before this round's button is destroyed.
      SendMessageW(button.GetHandle(), WM_LBUTTONUP, 0, PointParam(3, 3));
    }
  }
}

TEST_F(StateImageButtonTest, WithoutImagesDrawsNothingAndHasNoSize) {
  StateImageButton button;
  // Works before the window exists, and without images the size comes out as 0 x 0.
  button.SizeToContent();
  EXPECT_EQ(0, button.GetSize().cx);
  EXPECT_EQ(0, button.GetSize().cy);
  button.CreateChild(&parent_, 10, 10, 20, 16);
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(button.GetHandle());
  EXPECT_EQ(20 * 16, capture.Count(kParentColour)) << "only the parent shows";
  // Neither index names a state, so both pictures must be dropped. The width then stays 0 instead
  // of becoming their 4.
  button.SetImage(7, Solid(4, 4, RGB(1, 2, 3)));
  button.SetImage(-1, Solid(4, 4, RGB(1, 2, 3)));
  button.SizeToContent();
  EXPECT_EQ(0, button.GetSize().cx) << "states outside 0 to 3 are ignored";
}

// Uses the real pictures from the program's resources, whose pixels are not known here, so it
// checks their size and that something was drawn, not the colours.
TEST_F(StateImageButtonTest, TheCloseButtonsImagesInEveryState) {
  // A null name stands for the running executable, so the images have to be linked into the test
  // program itself.
  const base::ResourceModule resources(GetModuleHandleW(nullptr), 0);
  const Image images[] = {resources.LoadImage(IDB_CLOSE_NORMAL), resources.LoadImage(IDB_CLOSE_HOT),
                          resources.LoadImage(IDB_CLOSE_PRESSED)};
  StateImageButton buttons[4];
  const ui::ControlState kStates[] = {ui::kStateNormal, ui::kStateHot, ui::kStatePressed,
                                      ui::kStateDisabled};
  for (int i = 0; i < 4; ++i) {
    buttons[i].SetImage(ui::kStateNormal, images[0]);
    buttons[i].SetImage(ui::kStateHot, images[1]);
    buttons[i].SetImage(ui::kStatePressed, images[2]);
    // Comes before the creation, which names no size of its own: with CW_USEDEFAULT the window
    // takes the 17 x 15 set here, as the captured width confirms below.
    buttons[i].SizeToContent();
    EXPECT_EQ(17, buttons[i].GetSize().cx);
    EXPECT_EQ(15, buttons[i].GetSize().cy);
    // The buttons start at 10, 40, 70 and 100, which leaves 13 pixels between them.
    buttons[i].CreateChild(&parent_, 10 + 30 * i, 20, CW_USEDEFAULT, CW_USEDEFAULT);
    Enter(&buttons[i], kStates[i]);
  }
  ui_window_tests::Settle();
  for (int i = 0; i < 4; ++i) {
    const ui::testing::Capture capture = ui::testing::Capture::OfWindow(buttons[i].GetHandle());
    EXPECT_EQ(17, capture.Width());
    // Of the 255 pixels at least one must differ from the parent. The fourth button is disabled
    // without an image of its own and shows the normal one.
    EXPECT_LT(capture.Count(kParentColour), 17 * 15) << "image drawn in state " << i;
  }
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(
                   parent_.GetHandle(), "state_image_button" + ui_control_tests::RunSuffix())
                   .empty());
  // Ends the press on the third button after the captures and the screenshot.
  SendMessageW(buttons[2].GetHandle(), WM_LBUTTONUP, 0, PointParam(3, 3));
}

}  // namespace
