// The search for the mail client's main window and command window among decoys, on real
// windows of this process.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/base/platform.h"
#include "host/thunderbird/host_window_search.h"

namespace {

using host::FindHostCommandWindow;
using host::FindHostMainWindow;

constexpr wchar_t kMainClass[] = L"MozillaUIWindowClass";
constexpr wchar_t kChildClass[] = L"MozillaWindowClass";

// Runs before each test, while a class stays registered for the life of the process. The search
// goes by class name, so plain windows with the default procedure are enough.
void RegisterClasses() {
  for (const wchar_t* name : {kMainClass, kChildClass, L"OtherClass"}) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassW(&wc);  // a second registration fails harmlessly
  }
}

// Windows made by a test, destroyed at its end, top-level ones last.
class Windows {
 public:
  // Reverse order destroys children before their parents. The other way round, a parent would take
  // its children along and their handles would be dead when their turn came.
  ~Windows() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) DestroyWindow(*it);
  }
  HWND TopLevel(const wchar_t* className, const wchar_t* title, bool visible) {
    HWND window = CreateWindowExW(0, className, title,
                                  WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, 0, 400,
                                  300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return Keep(window);
  }
  // A child without a border has a client area as wide as the window, so the width given here is
  // the one the search compares. It may be far wider than the parent, which merely clips it.
  HWND Child(HWND parent, const wchar_t* className, int width, bool visible) {
    HWND window =
        CreateWindowExW(0, className, L"", WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, width,
                        50, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    return Keep(window);
  }

 private:
  HWND Keep(HWND window) {
    // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
    // returns a handle.
    EXPECT_NE(nullptr, window);
    made_.push_back(window);
    return window;
  }
  std::vector<HWND> made_;
};

// Puts the window first among its siblings (top of the z-order, what enumeration visits first).
void First(HWND window) {
  // The zeros for position and size are ignored because of the flags. The size has to stay, since
  // the command window is found by its width.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  // TRUE keeps the enumeration going, so the list holds the windows in the order in which they are
  // visited.
  return TRUE;
}

class HostWindowSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterClasses(); }
  // Goes with the fixture after each test, so windows of one test are not found by the next.
  Windows windows_;
};

TEST_F(HostWindowSearchTest, MainWindowAmongDecoys) {
  HWND main = windows_.TopLevel(kMainClass, L"Inbox - Mozilla Thunderbird", true);
  // A main window has to have a child to be accepted, as the childless decoy below shows.
  HWND pane = windows_.Child(main, L"OtherClass", 300, true);
  (void)pane;
  EXPECT_EQ(main, FindHostMainWindow());

  // Each decoy differs from the real window in one respect, named in what, so a failed case points
  // at the condition that let it through.
  struct Decoy {
    const char* what;
    const wchar_t* className;
    const wchar_t* title;
    bool visible;
    bool withChild;
  } decoys[] = {
      {"title in lower case", kMainClass, L"Inbox - Mozilla thunderbird", true, true},
      {"hidden", kMainClass, L"Inbox - Mozilla Thunderbird", false, true},
      {"childless", kMainClass, L"Inbox - Mozilla Thunderbird", true, false},
      {"another class", L"OtherClass", L"Inbox - Mozilla Thunderbird", true, true},
      {"the name not at the end", kMainClass, L"Thunderbird - Inbox", true, true},
  };
  for (const Decoy& d : decoys) {
    HWND decoy = windows_.TopLevel(d.className, d.title, d.visible);
    if (d.withChild) windows_.Child(decoy, L"OtherClass", 100, true);
    // Without this, a decoy might be passed over just because the real window came earlier.
    First(decoy);
    EXPECT_EQ(main, FindHostMainWindow()) << d.what;
  }

  // A second main window that comes first in enumeration order is taken.
  HWND second = windows_.TopLevel(kMainClass, L"Thunderbird", true);
  windows_.Child(second, L"OtherClass", 100, true);
  First(second);
  std::vector<HWND> order;
  // The expected window is read from the actual order and not assumed to be the second one, since
  // other programs can also change the z-order of top-level windows.
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&order));
  const auto firstOf = [&](HWND a, HWND b) {
    for (HWND w : order)
      if (w == a || w == b) return w;
    return static_cast<HWND>(nullptr);
  };
  EXPECT_EQ(firstOf(main, second), FindHostMainWindow());
}

TEST_F(HostWindowSearchTest, CommandWindowByClassVisibilityAndWidth) {
  HWND main = windows_.TopLevel(kMainClass, L"Inbox - Mozilla Thunderbird", true);
  HWND level1 = windows_.Child(main, L"OtherClass", 380, true);
  EXPECT_EQ(nullptr, FindHostCommandWindow(main));
  EXPECT_EQ(nullptr, FindHostCommandWindow(nullptr));

  // Both limits are excluded: 3000 and 3100 are refused, 3001 and 3099 taken. The invisible case
  // and the one with another class have a fitting width, so they fail by that one property.
  struct Case {
    const char* what;
    const wchar_t* className;
    int width;
    bool visible;
    bool taken;
  } cases[] = {
      {"3000 is too narrow", kChildClass, 3000, true, false},
      {"3100 is too wide", kChildClass, 3100, true, false},
      {"invisible", kChildClass, 3050, false, false},
      {"another class", L"OtherClass", 3050, true, false},
      {"3001", kChildClass, 3001, true, true},
      {"3099", kChildClass, 3099, true, true},
  };
  for (const Case& c : cases) {
    // Destroys the candidate at the end of each round, so one that was taken cannot answer for the
    // next case.
    Windows local;
    HWND candidate = local.Child(level1, c.className, c.width, c.visible);
    RECT client;
    GetClientRect(candidate, &client);
    // The left edge of a client rectangle is 0, so right is the width. If Windows had made the
    // child narrower, the limits would be tested with the wrong numbers.
    ASSERT_EQ(c.width, client.right) << c.what << ": the client width as made";
    EXPECT_EQ(c.taken ? candidate : nullptr, FindHostCommandWindow(main)) << c.what;
  }

  // Two levels down, behind decoys that come first.
  HWND level2 = windows_.Child(level1, L"OtherClass", 360, true);
  HWND command = windows_.Child(level2, kChildClass, 3050, true);
  // These are siblings of level2 and come before it, so the search meets the wrong widths first
  // and has to go on, down into level2.
  for (int width : {3000, 3100}) First(windows_.Child(level1, kChildClass, width, true));
  // The right class and width but hidden, and now first of all: visibility alone rules it out.
  First(windows_.Child(level1, kChildClass, 3050, false));
  EXPECT_EQ(command, FindHostCommandWindow(main));
}

}  // namespace
