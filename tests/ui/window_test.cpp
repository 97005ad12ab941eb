// Toolkit windows as a person meets them: real windows under the display, their procedures,
// texts, fonts, layout and parents, the parent-background copy, and nested dispatch.
#include "ui/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/base/module_path.h"
#include "foundation/base/win32_error.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/memory_canvas.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/window_test_support.h"
#include "ui/thread_ui_state.h"
#include "ui/tooltip.h"
#include "ui/window_class.h"
#include "ui/windowless_element.h"

using ui::CreateParams;
using ui::Window;
using ui_window_tests::FilledWindow;
using ui_window_tests::Params;
using ui_window_tests::Settle;

namespace {

WNDPROC ProcOf(HWND hwnd) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
}

std::wstring WindowText(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// As the native control wrappers do: the system class paints and erases itself.
class SystemPaintedWindow : public Window {
 public:
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == WM_PAINT || msg == WM_ERASEBKGND) return false;
    return Window::WindowProc(msg, wParam, lParam, result);
  }
};

TEST(WindowTest, OwnClassAndSystemClassProcedures) {
  FilledWindow frame(RGB(230, 230, 250));
  frame.Create(Params(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 40, 40, 260, 90));
  HWND hwnd = frame.GetHandle();
  ASSERT_NE(nullptr, hwnd);
  // "System.ui.Window" runs the common procedure as its class procedure, registered with the
  // component's module.
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  EXPECT_EQ(std::wstring(L"System.ui.Window"), name);
  EXPECT_EQ(ui::CommonWindowProc, ProcOf(hwnd));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ui::CommonWindowProc),
            GetClassLongPtrW(hwnd, GCLP_WNDPROC));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(base::GetComponentModule()),
            GetClassLongPtrW(hwnd, GCLP_HMODULE));

  // An "EDIT" keeps the system procedure behind the common one; a text and a font set before
  // creation are there at once.
  base::ScopedFont font(CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                    L"Tahoma"));
  SystemPaintedWindow edit;
  edit.SetText(L"Before creation");
  edit.SetFont(font.Get(), false);
  CreateParams p = Params(WS_VISIBLE | WS_BORDER, 10, 10, 230, 28, hwnd);
  p.className = L"EDIT";
  edit.Create(p);
  HWND editHwnd = edit.GetHandle();
  EXPECT_EQ(ui::CommonWindowProc, ProcOf(editHwnd));
  EXPECT_NE(reinterpret_cast<ULONG_PTR>(ui::CommonWindowProc),
            GetClassLongPtrW(editHwnd, GCLP_WNDPROC));
  EXPECT_TRUE(GetWindowLongW(editHwnd, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(L"Before creation", WindowText(editHwnd));
  EXPECT_EQ(reinterpret_cast<LRESULT>(font.Get()), SendMessageW(editHwnd, WM_GETFONT, 0, 0));
  EXPECT_EQ(font.Get(), edit.GetFont());
  EXPECT_EQ(&frame, edit.GetParent());
  // The edit still edits: its own procedure gets what the toolkit leaves.
  SendMessageW(editHwnd, EM_SETSEL, 15, 15);
  SendMessageW(editHwnd, WM_CHAR, L'!', 0);
  EXPECT_EQ(std::wstring(L"Before creation!"), edit.GetText().GetString());
  edit.SetText(L"Set later");
  EXPECT_EQ(L"Set later", WindowText(editHwnd));

  Settle();
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(hwnd, "window_edit").empty());

  // Detaching gives the edit its own procedure back; the window lives on.
  EXPECT_EQ(editHwnd, edit.Detach());
  EXPECT_NE(ui::CommonWindowProc, ProcOf(editHwnd));
  EXPECT_TRUE(IsWindow(editHwnd));
  EXPECT_EQ(nullptr, edit.GetHandle());
  DestroyWindow(editHwnd);
}

class RefusingWindow : public Window {
 public:
  bool OnCreate(const CreateParams&) override { return false; }
};

TEST(WindowTest, FailedCreationsLeaveNoWindowAndNoHook) {
  {
    RefusingWindow refused;
    EXPECT_THROW(refused.Create(Params(WS_POPUP, 0, 0, 50, 50, nullptr, L"Refused window")),
                 base::win32::Error);
    EXPECT_EQ(nullptr, refused.GetHandle());
    EXPECT_EQ(nullptr, FindWindowW(nullptr, L"Refused window"));
    EXPECT_EQ(nullptr, ui::GetThreadUiState(false)->hook);
  }
  {
    Window unknown;
    CreateParams p = Params(WS_POPUP, 0, 0, 50, 50);
    p.className = L"Baitward.No.Such.Class";
    try {
      unknown.Create(p);
      ADD_FAILURE() << "created a window of an unknown class";
    } catch (const base::win32::Error& e) {
      EXPECT_TRUE(e.GetCode() == ERROR_CANNOT_FIND_WND_CLASS || e.GetCode() == ERROR_CLASS_DOES_NOT_EXIST)
          << e.GetCode();
    }
    EXPECT_EQ(nullptr, ui::GetThreadUiState(false)->hook);
    EXPECT_EQ(nullptr, ui::GetThreadUiState(false)->creating);
  }
  {
    Window bound;
    bound.Create(Params(WS_POPUP, 0, 0, 50, 50));
    HWND kept = bound.GetHandle();
    bool plain = false;
    try {
      bound.Create(Params(WS_POPUP, 0, 0, 50, 50));
    } catch (const base::win32::Error&) {
    } catch (const base::core::Exception&) {
      plain = true;
    }
    EXPECT_TRUE(plain) << "a second Create must throw base::core::Exception";
    EXPECT_EQ(kept, bound.GetHandle());
    EXPECT_TRUE(IsWindow(kept));
  }
}

TEST(WindowTest, PreCreateCompletesOnlyWhatIsMissing) {
  Window w;
  w.SetBounds(-1, 7, 90, -1, ui::kLayoutY | ui::kLayoutW);
  CreateParams p(L"EDIT", 0, 0, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                 CW_USEDEFAULT, nullptr, nullptr, nullptr);
  w.PreCreate(p);
  EXPECT_EQ(std::wstring(L"EDIT"), p.className);
  EXPECT_EQ(CW_USEDEFAULT, p.x);  // no x in the layout
  EXPECT_EQ(7, p.y);
  EXPECT_EQ(90, p.cx);
  EXPECT_EQ(CW_USEDEFAULT, p.cy);
  EXPECT_EQ(0u, p.style & WS_CHILD);

  CreateParams zeroed;
  EXPECT_EQ(0, zeroed.x);
  zeroed.parent = GetDesktopWindow();
  w.PreCreate(zeroed);
  EXPECT_EQ(std::wstring(L"System.ui.Window"), zeroed.className);
  EXPECT_TRUE(zeroed.style & WS_CHILD);
  EXPECT_EQ(0, zeroed.y);  // only CW_USEDEFAULT is replaced
}

void ExpectLayoutMatchesWindow(const Window& w, HWND coordinatesOf) {
  HWND hwnd = w.GetHandle();
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  POINT clientOrigin{0, 0};
  ClientToScreen(hwnd, &clientOrigin);
  const POINT windowOrigin{window.left, window.top};
  if (coordinatesOf != nullptr) MapWindowPoints(HWND_DESKTOP, coordinatesOf, reinterpret_cast<POINT*>(&window), 2);
  ui::ElementLayout l;
  w.GetLayout(&l);
  EXPECT_EQ(15, l.mask);
  EXPECT_EQ(1, l.clientValid);
  EXPECT_EQ(window.left, l.x);
  EXPECT_EQ(window.top, l.y);
  EXPECT_EQ(window.right - window.left, l.w);
  EXPECT_EQ(window.bottom - window.top, l.h);
  EXPECT_EQ(clientOrigin.x - windowOrigin.x, l.clientX);
  EXPECT_EQ(clientOrigin.y - windowOrigin.y, l.clientY);
  EXPECT_EQ(client.right, l.clientW);
  EXPECT_EQ(client.bottom, l.clientH);
}

TEST(WindowTest, LayoutFollowsTheRealWindowAndSetBoundsMovesIt) {
  FilledWindow frame(RGB(250, 240, 200));
  frame.Create(Params(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 60, 70, 320, 220, nullptr,
                      L"Layout of a captioned window"));
  Settle();
  ExpectLayoutMatchesWindow(frame, nullptr);
  int cx, cy, cw, ch;
  frame.GetClientBounds(&cx, &cy, &cw, &ch);
  EXPECT_GT(cy, cx) << "the caption lies above the client area";

  frame.SetBounds(80, 90, 340, 230, 15);
  RECT moved;
  GetWindowRect(frame.GetHandle(), &moved);
  EXPECT_EQ(80, moved.left);
  EXPECT_EQ(90, moved.top);
  EXPECT_EQ(420, moved.right);
  EXPECT_EQ(320, moved.bottom);
  ExpectLayoutMatchesWindow(frame, nullptr);

  // A size set before creation is taken for CW_USEDEFAULT; a child lives in its parent's
  // client coordinates and moves there.
  FilledWindow child(RGB(40, 120, 200));
  child.SetSize(120, 40);
  child.CreateChild(&frame, 10, 12, CW_USEDEFAULT, CW_USEDEFAULT);
  EXPECT_EQ(&frame, child.GetParent());
  ExpectLayoutMatchesWindow(child, frame.GetHandle());
  EXPECT_EQ(120, child.GetSize().cx);
  child.SetPosition(30, 40);
  RECT childRect;
  GetWindowRect(child.GetHandle(), &childRect);
  MapWindowPoints(HWND_DESKTOP, frame.GetHandle(), reinterpret_cast<POINT*>(&childRect), 2);
  EXPECT_EQ(30, childRect.left);
  EXPECT_EQ(40, childRect.top);
  EXPECT_EQ(150, childRect.right);

  // The system's own moves reach the layout.
  SetWindowPos(child.GetHandle(), nullptr, 50, 60, 100, 30,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ExpectLayoutMatchesWindow(child, frame.GetHandle());

  Settle();
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(frame.GetHandle(), "window_caption").empty());
}

// An owned popup: a parent handle without WS_CHILD.
class OwnedPopup : public FilledWindow {
 public:
  OwnedPopup() : FilledWindow(RGB(200, 60, 60)) {}
  void PreCreate(CreateParams& params) override {
    FilledWindow::PreCreate(params);
    params.style = (params.style & ~WS_CHILD) | WS_POPUP;
  }
};

TEST(WindowTest, AnOwnedPopupIsNeitherLinkedNorMappedUnderItsOwner) {
  FilledWindow owner(RGB(220, 220, 220));
  owner.Create(Params(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150));
  OwnedPopup popup;
  popup.Create(Params(WS_VISIBLE | WS_BORDER, 420, 300, 120, 80, owner.GetHandle()));
  ASSERT_EQ(owner.GetHandle(), GetWindow(popup.GetHandle(), GW_OWNER));
  Settle();
  EXPECT_EQ(nullptr, popup.GetParent());
  EXPECT_EQ(nullptr, owner.GetFirstChild());
  int x, y;
  popup.GetPosition(&x, &y);
  EXPECT_EQ(420, x);  // screen coordinates, not the owner's client coordinates
  EXPECT_EQ(300, y);
  ExpectLayoutMatchesWindow(popup, nullptr);
  // Moving it keeps it on the screen where it is put.
  popup.SetPosition(440, 310);
  RECT r;
  GetWindowRect(popup.GetHandle(), &r);
  EXPECT_EQ(440, r.left);
  EXPECT_EQ(310, r.top);
}

TEST(WindowTest, TooltipTextSetBeforeCreationIsRegistered) {
  FilledWindow w;
  w.SetTooltipText(base::RefStringW(L"Early tip", 9));
  w.Create(Params(WS_POPUP | WS_VISIBLE, 10, 10, 60, 30));
  EXPECT_TRUE(w.IsTooltipRegistered());
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  ASSERT_NE(nullptr, tooltip);
  EXPECT_EQ(1, SendMessageW(tooltip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0));

  w.SetTooltipText(base::RefStringW());
  EXPECT_FALSE(w.IsTooltipRegistered());
  EXPECT_EQ(0, SendMessageW(tooltip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0));
  w.SetTooltipText(base::RefStringW(L"Again", 5));
  w.EnableTooltip(false);
  EXPECT_EQ(0, SendMessageW(tooltip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0));
  w.EnableTooltip(true);
  EXPECT_EQ(1, SendMessageW(tooltip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0));
  // Destroying the window takes its tool away.
  DestroyWindow(w.GetHandle());
  EXPECT_EQ(nullptr, w.GetHandle());
  EXPECT_EQ(0, SendMessageW(tooltip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0));
}

// Each client row of its own colour, so a copy from a shifted origin cannot match.
class RowsWindow : public Window {
 public:
  static COLORREF RowColour(int y) { return RGB((y * 5) & 0xFF, (y * 3 + 40) & 0xFF, 200); }
  void Paint(HDC hdc, const RECT*) override {
    RECT client;
    ::GetClientRect(GetHandle(), &client);
    for (int y = 0; y < client.bottom; ++y) {
      base::ScopedBrush brush(CreateSolidBrush(RowColour(y)));
      RECT row{0, y, client.right, y + 1};
      FillRect(hdc, &row, brush.Get());
    }
    PaintChildren(hdc, nullptr);
  }
};

TEST(WindowTest, ParentBackgroundIsCopiedFromTheParentsClientArea) {
  RowsWindow parent;
  parent.Create(Params(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 200, 100, 260, 200,
                       nullptr, L"Parent background"));
  FilledWindow control(RGB(255, 255, 0));
  control.CreateChild(&parent, 30, 25, 60, 50);
  ShowWindow(control.GetHandle(), SW_SHOW);
  Settle();

  // Copy the parent's picture under the control into a bitmap of the control's size.
  constexpr int kW = 60, kH = 50;
  ui::testing::MemoryCanvas canvas(kW, kH);
  const RECT area{0, 0, kW, kH};
  ASSERT_TRUE(Window::PaintParentBackground(control.GetHandle(), canvas.Get(), &area));
  const ui::testing::Capture copy = canvas.ToCapture();
  int matching = 0;
  for (int y = 0; y < kH; ++y) {
    if (copy.At(kW / 2, y) == RowsWindow::RowColour(25 + y)) ++matching;
  }
  EXPECT_EQ(kH, matching) << "the copy comes from the parent's client row 25 onwards";
  EXPECT_TRUE(GetWindowLongW(parent.GetHandle(), GWL_STYLE) & WS_CLIPCHILDREN)
      << "the parent gets WS_CLIPCHILDREN back";
  // A top-level window has no parent to paint; the guard of the member form stops at once.
  EXPECT_FALSE(Window::PaintParentBackground(parent.GetHandle(), nullptr, nullptr));

  EXPECT_FALSE(ui::testing::SaveScreenshot(copy, "window_parent_background_copy").empty());
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(parent.GetHandle(), "window_parent_background").empty());
}

TEST(WindowTest, WindowlessChildIsPaintedRedAndInvalidatedAtItsSummedOffset) {
  FilledWindow host(RGB(255, 255, 255));
  host.Create(Params(WS_POPUP | WS_VISIBLE, 300, 300, 120, 100));
  ui::WindowlessElement outer, inner;
  host.AddChild(&outer);
  outer.AddChild(&inner);
  outer.SetBounds(10, 20, 80, 60, 15);
  Settle();
  ValidateRect(host.GetHandle(), nullptr);
  inner.SetBounds(5, 6, 30, 20, 15);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(host.GetHandle(), &update, FALSE));
  EXPECT_EQ(15, update.left);
  EXPECT_EQ(26, update.top);
  EXPECT_EQ(45, update.right);
  EXPECT_EQ(46, update.bottom);

  // The host paints its windowless child (the outer one) red; the nested one is the outer
  // element's to paint, and an Element paints its windowless children at its own origin.
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(host.GetHandle());
  EXPECT_EQ(RGB(255, 0, 0), capture.At(10, 20));
  EXPECT_EQ(RGB(255, 0, 0), capture.At(89, 79));
  EXPECT_EQ(RGB(255, 255, 255), capture.At(9, 20));
  EXPECT_EQ(RGB(255, 255, 255), capture.At(90, 80));
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(host.GetHandle(), "window_windowless_child").empty());
}

// A plain window class whose procedure records what it gets, to attach to.
struct Received {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received> g_received;
const UINT kOuter = WM_APP + 10, kNested = WM_APP + 11;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    if (msg == kOuter || msg == kNested) g_received.push_back(Received{msg, wParam, lParam});
  } catch (...) {
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Handles the outer message by sending itself a nested one, then hands the outer one on.
class NestingWindow : public Window {
 public:
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == kOuter) {
      ::SendMessageW(GetHandle(), kNested, 7, 8);
      *result = DefaultProc();
      return true;
    }
    return Window::WindowProc(msg, wParam, lParam, result);
  }
};

TEST(WindowTest, DefaultProcAfterANestedMessagePassesItsOwnMessage) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BaitwardRecordingPrevious";
  RegisterClassExW(&wc);
  HWND plain = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, plain);
  NestingWindow attached;
  EXPECT_EQ(nullptr, attached.Attach(plain));
  EXPECT_EQ(ui::CommonWindowProc, ProcOf(plain));
  g_received.clear();
  SendMessageW(plain, kOuter, 1, 2);
  ASSERT_EQ(2u, g_received.size());
  EXPECT_EQ(kNested, g_received[0].msg);
  EXPECT_EQ(kOuter, g_received[1].msg);
  EXPECT_EQ(1u, g_received[1].wParam);
  EXPECT_EQ(2, g_received[1].lParam);
  EXPECT_EQ(plain, attached.Detach());
  EXPECT_EQ(RecordingProc, ProcOf(plain));
  DestroyWindow(plain);
}

}  // namespace

namespace {

TEST(WindowTest, BadInputAndWindowsAlreadyGone) {
  // A child window destroyed with its parent detaches its object; the object's destructor
  // then has nothing left to do.
  auto parent = std::make_unique<FilledWindow>();
  parent->Create(Params(WS_POPUP, 0, 0, 80, 80));
  auto child = std::make_unique<FilledWindow>();
  child->CreateChild(parent.get(), 0, 0, 20, 20);
  HWND childHwnd = child->GetHandle();
  parent.reset();
  EXPECT_FALSE(IsWindow(childHwnd));
  EXPECT_EQ(nullptr, child->GetHandle());
  EXPECT_EQ(nullptr, child->GetParent());
  child.reset();

  FilledWindow w;
  w.Create(Params(WS_POPUP, 0, 0, 80, 80));
  EXPECT_EQ(0, w.SendMessage(WM_NOTIFY, 0, 0)) << "WM_NOTIFY without a header is left alone";
  EXPECT_EQ(0, w.GetText().GetLength());
  w.SetText(L"Title");
  EXPECT_EQ(std::wstring(L"Title"), w.GetText().GetString());
  Window unbound;
  EXPECT_EQ(0, unbound.SendMessage(WM_NULL, 0, 0));
  EXPECT_EQ(nullptr, unbound.Detach());

  // Without the thread's state there is no tooltip to register with.
  ui::ReleaseThreadUiState();
  w.SetTooltipText(base::RefStringW(L"No state", 8));
  EXPECT_FALSE(w.IsTooltipRegistered());
  EXPECT_EQ(nullptr, ui::GetThreadUiState(false));
}

}  // namespace
