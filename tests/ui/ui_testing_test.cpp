// The window test helpers on a plain Win32 window: pixels read back, a screenshot written as
// PNG, posted and real mouse input, the pump's deadline, and the DLL overrides of a variant run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/platform.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/support/ui_testing/screenshot.h"

using ui::testing::Capture;
using ui::testing::PumpResult;
using ui::testing::PumpUntil;

namespace {

const wchar_t kClassName[] = L"BaitwardUiTestingProbe";
const COLORREF kLeft = RGB(0, 0, 255);
const COLORREF kRight = RGB(0, 160, 0);
const UINT kPing = WM_APP + 1;

// Owned by the fixture and reached by the window procedure through GWLP_USERDATA, so it must
// outlive the window. TearDown destroys the window before the fixture's members go.
struct ProbeState {
  std::vector<POINT> downs;
  int pings = 0;
};

// Paints the left half blue and the right half green; records clicks and pings.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // push_back can throw, and a C++ exception must not leave a window procedure through the system
  // code that called it.
  try {
    // Null for messages that arrive before WM_NCCREATE has stored the pointer, hence the null
    // checks below.
    auto* state = reinterpret_cast<ProbeState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
      case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Goes on to DefWindowProcW, whose TRUE lets the creation continue; returning 0 for
        // WM_NCCREATE would refuse the window.
        break;
      }
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        RECT left = client, right = client;
        // FillRect leaves out the right and bottom edges, so a shared border neither overlaps nor
        // leaves a gap: at a width of 200, blue covers columns 0 to 99 and green 100 to 199.
        left.right = right.left = client.right / 2;
        HBRUSH blue = CreateSolidBrush(kLeft), green = CreateSolidBrush(kRight);
        FillRect(dc, &left, blue);
        FillRect(dc, &right, green);
        DeleteObject(blue);
        DeleteObject(green);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_ERASEBKGND:
        // Claims the background as erased, since WM_PAINT fills the whole client area anyway.
        return 1;
      case WM_LBUTTONDOWN:
        if (state != nullptr) {
          // The casts to short keep the sign: coordinates can be negative, and LOWORD alone would
          // turn -5 into 65531.
          state->downs.push_back(POINT{static_cast<short>(LOWORD(lParam)),
                                       static_cast<short>(HIWORD(lParam))});
        }
        return 0;
      case kPing:
        if (state != nullptr) ++state->pings;
        return 0;
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class UiTestingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // a second registration fails harmlessly
    // A popup without border or caption has a client area as large as the window, 200 by 100, so
    // captured pixels and client coordinates agree. Topmost keeps it above ordinary windows for
    // the real click. &state_ arrives in WM_NCCREATE as lpCreateParams.
    window_ = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"Probe", WS_POPUP | WS_VISIBLE, 100,
                              120, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), &state_);
    ASSERT_NE(nullptr, window_) << GetLastError();
    // Lets the first WM_PAINT be handled before a test reads pixels.
    ui::testing::PumpFor(50);
  }
  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }

  ProbeState state_;
  HWND window_ = nullptr;
};

TEST_F(UiTestingTest, CaptureReadsTheWindowsOwnPixels) {
  const Capture capture = Capture::OfWindow(window_);
  ASSERT_EQ(200, capture.Width());
  ASSERT_EQ(100, capture.Height());
  EXPECT_EQ(kLeft, capture.At(10, 50));
  EXPECT_EQ(kRight, capture.At(190, 50));
  // The blue half is 100 columns by 100 rows, so exactly 10000 pixels; a stray or blended pixel
  // would change the count.
  EXPECT_EQ(100 * 100, capture.Count(kLeft));
  // Valid columns are 0 to 199, so 200 is the first one outside; it gives CLR_INVALID instead of
  // an exception.
  EXPECT_EQ(CLR_INVALID, capture.At(200, 0));
  EXPECT_THROW(Capture::OfWindow(nullptr), base::core::Exception);
}

TEST_F(UiTestingTest, ScreenshotIsAPngOfTheWindow) {
  const std::wstring path = ui::testing::SaveWindowScreenshot(window_, "ui_testing_probe");
  ASSERT_FALSE(path.empty());
  FILE* file = _wfopen(path.c_str(), L"rb");
  ASSERT_NE(nullptr, file);
  // Just enough for the size fields: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
  // then width at offset 16 and height at 20. A width of 200 is stored as 00 00 00 C8.
  unsigned char head[24] = {};
  const size_t n = std::fread(head, 1, sizeof(head), file);
  std::fclose(file);
  ASSERT_EQ(sizeof(head), n);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_EQ(0, std::memcmp(signature, head, 8));
  // IHDR: width and height, big-endian.
  EXPECT_EQ(200u, (head[16] << 24u) | (head[17] << 16u) | (head[18] << 8u) | head[19]);
  EXPECT_EQ(100u, (head[20] << 24u) | (head[21] << 16u) | (head[22] << 8u) | head[23]);

  // An empty capture and a name that would leave the output folder are both refused with an empty
  // path, not an exception.
  EXPECT_TRUE(ui::testing::SaveScreenshot(Capture(), "empty").empty());
  EXPECT_TRUE(ui::testing::SaveScreenshot(Capture::OfWindow(window_), "..\\outside").empty());
}

TEST_F(UiTestingTest, PumpStopsAtItsConditionAtQuitOrAtTheDeadline) {
  PostMessageW(window_, kPing, 0, 0);
  EXPECT_EQ(PumpResult::kDone, PumpUntil([&] { return state_.pings == 1; }, 2000));

  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(PumpResult::kTimedOut, PumpUntil([] { return false; }, 200));
  const ULONGLONG spent = GetTickCount64() - start;
  // The tick counter advances in coarse steps, so a wait of 200 ms can measure slightly less. The
  // upper bound is wide to allow for a busy machine.
  EXPECT_GE(spent, 190u);
  EXPECT_LT(spent, 2000u);

  // Comes last because a pending quit would end the other pumps early. The condition is never
  // true, so only the quit or the deadline can end this one.
  PostQuitMessage(0);
  EXPECT_EQ(PumpResult::kQuit, PumpUntil([] { return false; }, 2000));
}

TEST_F(UiTestingTest, PostedClickReachesTheWindow) {
  ASSERT_TRUE(ui::testing::PostLeftClick(window_, POINT{30, 40}));
  // The assertion also guards the reads below: downs[0] exists only once the pump has delivered
  // the click.
  ASSERT_EQ(PumpResult::kDone, PumpUntil([&] { return !state_.downs.empty(); }, 2000));
  EXPECT_EQ(30, state_.downs[0].x);
  EXPECT_EQ(40, state_.downs[0].y);
}

TEST_F(UiTestingTest, RealClickReachesTheTopmostWindowUnderThePoint) {
  const POINT centre = ui::testing::ClientCentreOnScreen(window_);
  ASSERT_TRUE(ui::testing::SendLeftClick(centre));
  ASSERT_EQ(PumpResult::kDone, PumpUntil([&] { return !state_.downs.empty(); }, 3000));
  // The centre of the 200 by 100 client area is (100, 50); real input may land one pixel to either
  // side.
  EXPECT_NEAR(100, state_.downs[0].x, 1);
  EXPECT_NEAR(50, state_.downs[0].y, 1);
}

// Run once as it is and once more with "msimg32=d": the library loads exactly when the run's
// overrides leave it alone.
TEST(UiTestingVariantTest, DllOverridesOfTheRunApply) {
  // If the variable is unset the buffer stays empty and the run counts as not disabled, but the
  // last expectation still fails, because it needs the base overrides to be present.
  wchar_t overrides[512] = {};
  GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 512);
  const bool disabled = std::wstring(overrides).find(L"msimg32=d") != std::wstring::npos;
  HMODULE module = LoadLibraryW(L"msimg32.dll");
  // Read at once, before another call can replace the thread's last error. It only has meaning
  // when the load failed.
  const DWORD error = GetLastError();
  if (disabled) {
    EXPECT_EQ(nullptr, module);
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), error);
  } else {
    EXPECT_NE(nullptr, module) << error;
  }
  if (module != nullptr) FreeLibrary(module);
  // The base overrides stay in force in every run.
  EXPECT_NE(std::wstring::npos, std::wstring(overrides).find(L"mscoree,mshtml="))
      << testing::PrintToString(std::wstring(overrides));
}

}  // namespace
