// The wrappers of the system's controls: their classes and styles, the combo box operations
// with their argument and result rules, check and radio states, and the system classes'
// own painting inside toolkit windows.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/exception.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/memory_canvas.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/control_test_support.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/radio_button.h"
#include "ui/static_control.h"

using ui_control_tests::ParentWindow;

namespace {

// The tests that need a parent window share this left edge and stack the parents downwards by
// adding an offset to kParentY: 80 to 280, 300 to 360, 380 to 580, 600 to 730, 760 to 950. Making
// a parent taller means moving the ones below it, or they overlap.
constexpr int kParentX = 1000;
constexpr int kParentY = 80;

// The size passed counts characters including the terminator. When the call fails, the zeroed
// array yields an empty string, which matches no expected class name.
std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// The rightmost column of the rectangle that holds a pixel darker than mid grey.
int RightmostInk(const ui::testing::Capture& capture, const RECT& area) {
  // Stays -1 when the area holds no ink, so a blank capture fails the callers' lower bounds
  // instead of passing as column 0.
  int right = -1;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF c = capture.At(x, y);
      // The limit applies to the sum of the channels: grey 99 gives 297 and counts as ink, grey
      // 100 gives 300 and does not. A pure red or blue pixel sums to 255 and counts too.
      if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100 && x > right) {
        right = x;
      }
    }
  }
  return right;
}

// Measures the text in a single line without drawing it: DT_CALCRECT only widens the empty
// rectangle, whose right edge is then the width. The format decides how ampersands are read:
// DT_NOPREFIX keeps them, 0 takes them as prefix marks and leaves them out.
int TextWidth(HFONT font, const wchar_t* text, UINT format) {
  base::ScopedWindowDC screen(nullptr);
  HGDIOBJ old = SelectObject(screen.Get(), font);
  RECT r{0, 0, 0, 0};
  DrawTextW(screen.Get(), text, -1, &r, format | DT_CALCRECT | DT_SINGLELINE);
  // The caller keeps the font, so it has to leave the device context before that is released at
  // the end of the scope.
  SelectObject(screen.Get(), old);
  return r.right;
}

// Creates one control per table row and compares what the system reports with the row. The
// controls are declared after the parent, so they are destroyed before it.
TEST(NativeControlTest, ClassesAndStyles) {
  ParentWindow parent(kParentX, kParentY, 360, 200);
  ui::ComboBox combo;
  ui::Edit edit;
  ui::Static label;
  ui::RadioButton radio;
  ui::CheckBox check;
  struct Case {
    const char* what;
    ui::Window* window;
    DWORD givenStyle;
    const wchar_t* className;
    DWORD style;  // the whole style after creation
    ui::ClassId id;
  };
  // The given style and the expected one together show the rule of each class. Four classes add
  // their bits to the caller's, whereas the static control drops all of them: none of WS_BORDER,
  // SS_CENTER and WS_TABSTOP is expected back.
  const Case kCases[] = {
      // The class takes WS_BORDER off and draws its own frame.
      {"combo box adds its style", &combo, WS_TABSTOP, L"ComboBox",
       WS_TABSTOP | WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
       ui::ComboBox::StaticClassId()},
      {"edit adds its style", &edit, ES_AUTOHSCROLL, L"Edit",
       ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
       ui::Edit::StaticClassId()},
      {"static replaces the style", &label, WS_BORDER | SS_CENTER | WS_TABSTOP, L"Static",
       WS_CHILD | WS_VISIBLE | SS_NOPREFIX, ui::Static::StaticClassId()},
      {"radio button adds its style", &radio, WS_GROUP, L"Button",
       WS_GROUP | WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, ui::RadioButton::StaticClassId()},
      {"check box adds its style", &check, WS_TABSTOP, L"Button",
       WS_TABSTOP | WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, ui::CheckBox::StaticClassId()},
  };
  // The rows start at 5, 35, 65, 95 and 125 and are 24 high, so the last ends at 149, inside the
  // parent's 200.
  int y = 5;
  for (const Case& c : kCases) {
    c.window->Create(ui_window_tests::Params(c.givenStyle, 5, y, 150, 24, parent.GetHandle()));
    y += 30;
    HWND hwnd = c.window->GetHandle();
    // Stops the test here, because the checks below would query a null handle.
    ASSERT_NE(nullptr, hwnd) << c.what;
    // Window class names are compared without regard to case, as the system itself treats them.
    EXPECT_EQ(0, _wcsicmp(c.className, ClassOf(hwnd).c_str())) << c.what;
    // The whole style is compared and not just the expected bits, so a bit too many fails as well
    // as a missing one.
    EXPECT_EQ(c.style, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE))) << c.what;
    // IsKindOf has to accept the control's own class and its base ui::Window, while GetClassId
    // must name exactly the control's own class.
    EXPECT_TRUE(c.window->IsKindOf(c.id)) << c.what;
    EXPECT_TRUE(c.window->IsKindOf(ui::Window::StaticClassId())) << c.what;
    EXPECT_EQ(c.id, c.window->GetClassId()) << c.what;
  }
}

// Tells by the width of the drawn text whether the ampersands were drawn. The same string is
// measured in both readings, and the ink in the capture must end near the wider one. If the
// readings were 90 and 76 pixels wide, the ink would have to reach past 83 and end by 92.
TEST(NativeControlTest, StaticShowsTheAmpersandAsItIs) {
  ParentWindow parent(kParentX, kParentY + 220, 300, 60);
  ui::Static label;
  label.SetText(L"Tom & Jerry &Co");
  label.Create(ui_window_tests::Params(0, 5, 5, 280, 30, parent.GetHandle()));
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(label.GetHandle());
  HFONT font = label.GetFont();
  const int plain = TextWidth(font, L"Tom & Jerry &Co", DT_NOPREFIX);
  const int prefixed = TextWidth(font, L"Tom & Jerry &Co", 0);
  ASSERT_NE(plain, prefixed) << "the two readings must differ for the test to mean something";
  const int ink = RightmostInk(capture, RECT{0, 0, capture.Width(), capture.Height()});
  // Where the dark ink ends depends on how the font smooths its last glyph: it must end past
  // the middle between the two readings, and not past the text with both ampersands.
  EXPECT_GT(ink + 1, (plain + prefixed) / 2) << "ink reaches past the text without ampersands";
  // The ink is a column counted from 0, so adding 1 makes it a width. The 2 extra pixels leave
  // room for the smoothed edge of the last glyph.
  EXPECT_LE(ink + 1, plain + 2) << "ink ends where the text with both ampersands ends";
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(parent.GetHandle(), "static_ampersand").empty());
}

// Runs through the operations on a single list, so the steps depend on their order: the indices
// used further down are those left by the four insertions at the start.
TEST(NativeControlTest, ComboBoxOperations) {
  ParentWindow parent(kParentX, kParentY + 300, 260, 200);
  ui::ComboBox combo;
  // For a combo box the height of 150 covers the dropped list as well, which the check of the
  // dropped rectangle below relies on.
  combo.CreateChild(&parent, 5, 5, 200, 150);
  ASSERT_NE(nullptr, combo.GetHandle());

  EXPECT_EQ(0, combo.AddString(L"Alpha"));
  EXPECT_EQ(1, combo.AddString(L"Ten chars!"));  // 10 characters
  // Two items are present, so appending returns index 2. The next insertion at 0 then moves Alpha
  // to 1, the ten-character item to 2 and this one to 3.
  EXPECT_EQ(2, combo.InsertString(L"appended", -7)) << "an index below -1 appends";
  EXPECT_EQ(0, combo.InsertString(L"Zeta", 0));
  EXPECT_EQ(4, combo.GetCount());
  // Zeta, Alpha, Ten chars!, appended

  EXPECT_EQ(1, combo.FindString(L"alpha", 0, true)) << "exact, without regard to case";
  EXPECT_EQ(-1, combo.FindString(L"Alp", 0, true)) << "a prefix is no exact match";
  EXPECT_EQ(1, combo.FindString(L"Alp", 0, false)) << "prefix";
  // No other item begins with these letters in either case, so 3 is the sole possible match.
  EXPECT_EQ(3, combo.FindString(L"ap", 2, false)) << "from item 2 on";
  EXPECT_EQ(-1, combo.FindString(L"nothing", 0, false));

  // Adding items selects none of them.
  EXPECT_EQ(-1, combo.GetCurSel());
  EXPECT_EQ(2, combo.SetCurSel(2));
  EXPECT_EQ(2, combo.GetCurSel());
  // The system's message answers CB_ERR when it clears a selection, even though it worked, so the
  // outcome is read back and the return value is not checked.
  combo.SetCurSel(-5);
  EXPECT_EQ(-1, combo.GetCurSel()) << "SetCurSel(-5) clears the selection";
  // Finds the item by its prefix and selects it in one step, hence the second check of the
  // selection.
  EXPECT_EQ(1, combo.SelectString(L"Al", 0));
  EXPECT_EQ(1, combo.GetCurSel());

  // GetText of the 10-character item with buffers of every kind.
  struct TextCase {
    const char* what;
    // The buffer's size in characters, with room for the terminator counted in; it may be 0 or
    // negative.
    int size;
    // The number of characters copied without the terminator, except for size 0, where it is the
    // size needed: 10 characters and the terminator make 11.
    int result;
    const wchar_t* text;  // the buffer afterwards; NULL: untouched
  };
  const TextCase kTexts[] = {
      {"size 0 asks for the size with the terminator", 0, 11, nullptr},
      {"size 1 holds only the terminator", 1, 0, L""},
      {"size 4 gets 3 characters, terminated", 4, 3, L"Ten"},
      {"a negative size writes nothing", -1, 0, nullptr},
      {"a buffer one longer than the item gets it whole", 11, 10, L"Ten chars!"},
      {"a buffer of exactly the item's length gets all but one", 10, 9, L"Ten chars"},
  };
  for (const TextCase& t : kTexts) {
    wchar_t buffer[32];
    // The filler shows which characters were written. The zero at the end keeps the string
    // comparison inside the array should a terminator be lacking.
    wmemset(buffer, L'#', 32);
    buffer[31] = 0;
    EXPECT_EQ(t.result, combo.GetText(2, buffer, t.size)) << t.what;
    if (t.text == nullptr) {
      EXPECT_EQ(L'#', buffer[0]) << t.what;
    } else {
      EXPECT_EQ(std::wstring(t.text), std::wstring(buffer)) << t.what;
      // Index size is the first character past the buffer the call was told about: with size 4 the
      // text fills 0 to 2, the terminator takes 3, and the filler at 4 must remain.
      EXPECT_EQ(L'#', buffer[t.size]) << t.what << ": nothing past the buffer";
    }
  }
  EXPECT_EQ(std::wstring(L"Ten chars!"), combo.GetText(2).GetString());
  EXPECT_EQ(0, combo.GetText(9).GetLength()) << "a bad index gives an empty text";
  // A bad index returns 0 but still writes the terminator, so callers that ignore the result read
  // an empty string and not the old contents.
  wchar_t small[4] = {L'#', L'#', L'#', 0};
  EXPECT_EQ(0, combo.GetText(9, small, 4)) << "a bad index";
  EXPECT_EQ(L'\0', small[0]);
  // Without the terminator, unlike the 11 that GetText gives for size 0.
  EXPECT_EQ(10, combo.GetTextLength(2));
  EXPECT_EQ(4, combo.GetFirstTextLength()) << "Zeta";
  EXPECT_EQ(0, combo.GetTextLength(9)) << "CB_ERR gives 0";

  EXPECT_NE(CB_ERR, combo.SetItemData(1, 0x1234));
  EXPECT_EQ(0x1234, combo.GetItemData(1));
  // Callers cannot tell a bad index from an item whose data is 0.
  EXPECT_EQ(0, combo.GetItemData(9)) << "CB_ERR gives 0";
  EXPECT_GT(combo.GetItemHeight(0), 0);

  EXPECT_EQ(0, combo.InitStorage(0, 100)) << "nothing sent for a count below 1";
  EXPECT_GT(combo.InitStorage(10, 100), 0);

  // Left uninitialised, as the wrapper itself has to fill in cbSize. The 52 holds for a 32-bit
  // build: 4 for the size, two rectangles of 16, 4 for the button state and three handles of 4.
  COMBOBOXINFO info;
  EXPECT_TRUE(combo.GetComboBoxInfo(&info));
  EXPECT_EQ(52u, info.cbSize);
  EXPECT_NE(nullptr, info.hwndList);
  RECT dropped;
  EXPECT_TRUE(combo.GetDroppedControlRect(&dropped));
  EXPECT_GT(dropped.bottom - dropped.top, 30) << "the list's height as created";
  EXPECT_FALSE(combo.GetDroppedState());
  // The result is the number of items left, here 4 less 1, and not the index deleted.
  EXPECT_EQ(3, combo.DeleteString(0));
  EXPECT_EQ(3, combo.GetCount());
  combo.ResetContent();
  EXPECT_EQ(0, combo.GetCount());
  EXPECT_EQ(std::wstring(), combo.GetText(0).GetString());
}

// Sets the rule for a combo box before its window is created: adding items throws, while queries
// return zeros or empty values and overwrite their output arguments.
TEST(NativeControlTest, ComboBoxWithoutWindow) {
  ui::ComboBox combo;
  EXPECT_THROW(combo.AddString(L"x"), base::core::Exception);
  EXPECT_THROW(combo.InsertString(L"x", 0), base::core::Exception);
  EXPECT_EQ(0, combo.GetCount());
  // This is 0 and not the -1 of an empty selection, so without a window the result does not tell
  // whether an item is selected.
  EXPECT_EQ(0, combo.GetCurSel());
  EXPECT_EQ(0, combo.GetTextLength(0));
  wchar_t buffer[8] = {L'#', 0};
  EXPECT_EQ(0, combo.GetText(0, buffer, 8));
  EXPECT_EQ(0, combo.GetText(0).GetLength());
  EXPECT_EQ(0, combo.GetItemData(0));
  EXPECT_FALSE(combo.GetDroppedState());
  // Values that differ from the expected results, so the checks prove both outputs were written.
  int start = 5, length = 5;
  combo.GetEditSel(&start, &length);
  EXPECT_EQ(-1, start);
  EXPECT_EQ(0, length);
  COMBOBOXINFO info;
  info.cbSize = 99;
  EXPECT_FALSE(combo.GetComboBoxInfo(&info));
  EXPECT_EQ(0u, info.cbSize) << "zeroed";
  RECT rect{1, 2, 3, 4};
  EXPECT_FALSE(combo.GetDroppedControlRect(&rect));
  EXPECT_EQ(0, rect.right);
}

// Covers the edit field's text limit and the states the system's buttons change by themselves when
// clicked.
TEST(NativeControlTest, EditLimitAndCheckAndRadioStates) {
  ParentWindow parent(kParentX, kParentY + 520, 300, 130);
  ui::Edit field;
  field.Create(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, &parent, 5, 5, 140, 22);
  ASSERT_NE(nullptr, field.GetHandle());
  EXPECT_TRUE(GetWindowLongW(field.GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  field.SetLimitText(5);
  EXPECT_EQ(5, field.SendMessage(EM_GETLIMITTEXT, 0, 0));
  field.SetLimitText(-3);
  EXPECT_GT(field.SendMessage(EM_GETLIMITTEXT, 0, 0), 65535) << "0 sent: the largest limit";

  ui::CheckBox check;
  check.SetText(L"Check me");
  check.CreateChild(&parent, 5, 35, 140, 22);
  EXPECT_EQ(BST_UNCHECKED, check.SendMessage(BM_GETCHECK, 0, 0));
  // BM_CLICK acts as a press and a release, and the automatic style makes the control change its
  // own state. The test never sets the check itself.
  check.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(BST_CHECKED, check.SendMessage(BM_GETCHECK, 0, 0)) << "an automatic check box";
  check.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(BST_UNCHECKED, check.SendMessage(BM_GETCHECK, 0, 0));

  ui::RadioButton first, second;
  first.SetText(L"First");
  second.SetText(L"Second");
  // WS_GROUP starts a new group at this button, and the second one joins it by lacking the style.
  // Clicking one then clears the other, which is the system's doing.
  first.Create(ui_window_tests::Params(WS_GROUP, 5, 65, 140, 22, parent.GetHandle()));
  second.CreateChild(&parent, 5, 95, 140, 22);
  first.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(BST_CHECKED, first.SendMessage(BM_GETCHECK, 0, 0));
  second.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(BST_CHECKED, second.SendMessage(BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_UNCHECKED, first.SendMessage(BM_GETCHECK, 0, 0)) << "one of the group";
}

TEST(NativeControlTest, SystemClassesPaintInsideToolkitWindows) {
  ParentWindow parent(kParentX, kParentY + 680, 320, 190, RGB(255, 255, 255));
  ui::Static label;
  label.SetText(L"Label & text");
  label.CreateChild(&parent, 10, 10, 200, 20);
  ui::Edit field;
  field.SetText(L"typed text");
  field.Create(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, &parent, 10, 40, 200, 24);
  ui::ComboBox combo;
  // The 120 is the height with the list dropped. The closed box takes only the top part of it, so
  // the check box at 110 can follow.
  combo.CreateChild(&parent, 10, 75, 200, 120);
  combo.AddString(L"English");
  combo.AddString(L"Deutsch");
  // A drop-down list shows the selected item in its closed box, so selecting one gives the box
  // text to draw.
  combo.SetCurSel(1);
  ui::CheckBox check;
  check.SetText(L"A check box");
  check.CreateChild(&parent, 10, 110, 200, 22);
  check.SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  ui::RadioButton radio;
  radio.SetText(L"A radio button");
  radio.CreateChild(&parent, 10, 140, 200, 22);
  radio.SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  ui_window_tests::Settle();

  struct Case {
    const char* what;
    ui::Window* window;
  };
  const Case kCases[] = {{"static", &label}, {"edit", &field}, {"combo box", &combo},
                         {"check box", &check}, {"radio button", &radio}};
  for (const Case& c : kCases) {
    const ui::testing::Capture capture = ui::testing::Capture::OfWindow(c.window->GetHandle());
    ASSERT_FALSE(capture.Empty()) << c.what;
    const RECT all{0, 0, capture.Width(), capture.Height()};
    // A control that drew nothing dark gives -1 here, and the limit of 5 also rejects one with ink
    // merely at its left edge.
    EXPECT_GE(RightmostInk(capture, all), 5) << c.what << ": text or frame drawn by the class";
  }
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(parent.GetHandle(), "native_controls").empty());
}

}  // namespace
