// Subclassing the command window: messages pass on to the saved procedure, the procedure is
// put back only while ours is current, a pass-through left in a later subclasser's chain is
// reused instead of a second subclassing, and a destroyed window's record goes.
#include <gtest/gtest.h>

#include "foundation/base/platform.h"
#include "host/thunderbird/host_window_subclass.h"

namespace {

using host::HostWindowSubclass;

constexpr UINT kProbe = WM_APP + 7;
int g_original_calls = 0;
int g_ours_calls = 0;
int g_later_calls = 0;
WNDPROC g_later_saved = nullptr;

LRESULT CALLBACK OriginalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    ++g_original_calls;
    return 42;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK OurProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    // Recursion through a chain that saved us twice would end the test here.
    if (++g_ours_calls > 10) return -1;
  }
  return HostWindowSubclass::CallSaved(window, message, wParam, lParam);
}

LRESULT CALLBACK LaterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) ++g_later_calls;
  return CallWindowProcW(g_later_saved, window, message, wParam, lParam);
}

class HostWindowSubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OriginalProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SubclassTestWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window_);
    g_original_calls = g_ours_calls = g_later_calls = 0;
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    HostWindowSubclass::Forget(window_);
  }
  WNDPROC Current() const {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC));
  }
  // One probe message: who saw it, and what came back.
  void Probe(int original, int ours, int later) {
    g_original_calls = g_ours_calls = g_later_calls = 0;
    EXPECT_EQ(42, SendMessageW(window_, kProbe, 0, 0));
    EXPECT_EQ(original, g_original_calls);
    EXPECT_EQ(ours, g_ours_calls);
    EXPECT_EQ(later, g_later_calls);
  }

  HWND window_ = nullptr;
};

TEST_F(HostWindowSubclassTest, PassesOnAndPutsBackWhileCurrent) {
  ASSERT_TRUE(HostWindowSubclass::Install(window_, &OurProc));
  EXPECT_EQ(&OurProc, Current());
  EXPECT_EQ(&OriginalProc, HostWindowSubclass::GetSaved(window_));
  Probe(1, 1, 0);
  EXPECT_TRUE(HostWindowSubclass::Remove(window_, &OurProc));
  EXPECT_EQ(&OriginalProc, Current());
  EXPECT_EQ(nullptr, HostWindowSubclass::GetSaved(window_));
  Probe(1, 0, 0);
  EXPECT_FALSE(HostWindowSubclass::Install(nullptr, &OurProc));
}

TEST_F(HostWindowSubclassTest, LaterSubclasserKeepsItsChainAndIsNotSavedTwice) {
  ASSERT_TRUE(HostWindowSubclass::Install(window_, &OurProc));
  g_later_saved = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterProc)));
  ASSERT_EQ(&OurProc, g_later_saved);

  // Detaching while the later one is current: ours stays in as a pass-through.
  EXPECT_FALSE(HostWindowSubclass::Remove(window_, &OurProc));
  EXPECT_EQ(&LaterProc, Current());
  Probe(1, 1, 1);

  // Attaching again reuses the link in the chain: nothing is saved a second time, so no
  // message runs in a circle.
  EXPECT_TRUE(HostWindowSubclass::Install(window_, &OurProc));
  EXPECT_EQ(&LaterProc, Current());
  EXPECT_EQ(&OriginalProc, HostWindowSubclass::GetSaved(window_));
  Probe(1, 1, 1);
}

TEST_F(HostWindowSubclassTest, DestroyedWindowIsForgotten) {
  ASSERT_TRUE(HostWindowSubclass::Install(window_, &OurProc));
  DestroyWindow(window_);
  HostWindowSubclass::Forget(window_);
  EXPECT_EQ(nullptr, HostWindowSubclass::GetSaved(window_));
  EXPECT_FALSE(HostWindowSubclass::Remove(window_, &OurProc));
}

}  // namespace
