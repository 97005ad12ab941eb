#include "ui/custom_control.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ui/cursor_position.h"
#include "ui/event_args.h"

namespace ui {

namespace {

constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr UINT kButtonUpRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Posted by a control created under the cursor to itself: it starts the leave tracking once the
// window is shown.
UINT TrackAfterCreationMessage() {
  static const UINT id = RegisterWindowMessageW(L"System.ui.CustomControl.TrackAfterCreation");
  return id;
}

// The window at the cursor is hwnd.
bool UnderCursor(HWND hwnd) {
  POINT cursor;
  return ReadCursorPos(&cursor) && WindowFromPoint(cursor) == hwnd;
}

}  // namespace

UI_DEFINE_CLASS_ID(CustomControl)

CustomControl::CustomControl()
    : back_color_(RGB(255, 255, 255)), transparent_(true), hover_(false), pressed_(false) {}

CustomControl::~CustomControl() = default;

bool CustomControl::IsKindOf(ClassId id) const {
  return id == StaticClassId() || Window::IsKindOf(id);
}

ClassId CustomControl::GetClassId() const { return StaticClassId(); }

void CustomControl::Paint(HDC, const RECT*) {}

void CustomControl::PreCreate(CreateParams& params) {
  Window::PreCreate(params);
  params.style = kControlStyle;
}

bool CustomControl::OnCreate(const CreateParams& params) {
  if (!Window::OnCreate(params)) return false;
  HWND hwnd = GetHandle();
  if (!IsWindowEnabled(hwnd)) return true;
  // The new window is not shown yet, so the window found at the point is the one it is about
  // to cover: the control counts as under the cursor when the point lies in its rectangle and
  // the window there is the control or one of its ancestors.
  POINT cursor;
  if (!ReadCursorPos(&cursor)) return true;
  RECT bounds;
  if (!GetWindowRect(hwnd, &bounds) || !PtInRect(&bounds, cursor)) return true;
  HWND there = WindowFromPoint(cursor);
  if (there != hwnd && (there == nullptr || !IsChild(there, hwnd))) return true;
  // Leave tracking cannot start yet: the system reports (or, under Wine, ignores) a window that
  // is not under the cursor at once. It starts from a message that comes after the showing.
  if (TrackAfterCreationMessage() != 0 &&
      PostMessageW(hwnd, TrackAfterCreationMessage(), 0, 0)) {
    hover_ = true;
  }
  return true;
}

void CustomControl::OnTrackAfterCreation() {
  if (!hover_ || pressed_) return;
  if (UnderCursor(GetHandle()) && TrackLeave()) return;
  hover_ = false;
  Invalidate();
}

void CustomControl::SetBackColor(COLORREF colour) {
  if (colour == back_color_) return;
  back_brush_.Reset();
  back_color_ = colour;
  if (!transparent_) Invalidate();
}

void CustomControl::Invalidate() {
  HWND hwnd = GetHandle();
  if (hwnd != nullptr && IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
}

ControlState CustomControl::GetState() const {
  HWND hwnd = GetHandle();
  if (hwnd == nullptr || !IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return kStateDisabled;
  if (pressed_ && hover_) return kStatePressed;
  if (pressed_ || hover_) return kStateHot;
  return kStateNormal;
}

void CustomControl::Click() { click_.Raise(this, &DefaultEventArgs()); }

LRESULT CustomControl::BaseHandling(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!Window::WindowProc(msg, wParam, lParam, &result)) {
    result = CallPrevious(msg, wParam, lParam);
  }
  return result;
}

bool CustomControl::TrackLeave() {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = GetHandle();
  return _TrackMouseEvent(&track) != FALSE;
}

bool CustomControl::HitTest(LPARAM lParam) const {
  RECT client;
  if (!::GetClientRect(GetHandle(), &client)) return false;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, point) != FALSE;
}

bool CustomControl::HoldsCapture() const {
  return GetHandle() != nullptr && GetCapture() == GetHandle();
}

void CustomControl::EndPress() {
  pressed_ = false;
  // Cleared first: the WM_CAPTURECHANGED that the release sends finds no press left.
  if (HoldsCapture()) ReleaseCapture();
}

void CustomControl::OnMouseMove(WPARAM wParam, LPARAM lParam, LRESULT* result, bool* handled) {
  BaseHandling(WM_MOUSEMOVE, wParam, lParam);
  *result = 0;
  *handled = true;
  if (pressed_) {
    // The capture sends every move here: hover is where the point is.
    const bool over = HitTest(lParam);
    if (over == hover_) return;
    hover_ = over && TrackLeave();
    Invalidate();
    return;
  }
  if (hover_) return;
  if (!TrackLeave()) {
    *handled = false;
    return;
  }
  hover_ = true;
  Invalidate();
}

void CustomControl::OnButtonUp(LPARAM lParam) {
  if (!pressed_) return;
  EndPress();
  const bool over = HitTest(lParam);
  HWND hwnd = GetHandle();
  RedrawWindow(hwnd, nullptr, nullptr, kButtonUpRedraw);
  // The redraw may have destroyed the window through a handler of its own paint.
  if (over && GetHandle() == hwnd) Click();
}

void CustomControl::FillBackground(HDC hdc) {
  if (!back_brush_) back_brush_.Reset(CreateSolidBrush(back_color_));
  if (!back_brush_) return;
  RECT client;
  if (::GetClientRect(GetHandle(), &client)) FillRect(hdc, &client, back_brush_.Get());
}

void CustomControl::OnPaintMessage() {
  bool parentShown = false;
  if (transparent_) {
    try {
      parentShown = PaintParentBackground(nullptr, nullptr);
    } catch (...) {
      parentShown = false;  // the brush stands in for the parent's picture
    }
  }
  HWND hwnd = GetHandle();
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr) return;
  // Ended on every path: a paint left open keeps the region invalid, and WM_PAINT would come
  // back forever.
  struct PaintEnd {
    HWND hwnd;
    PAINTSTRUCT* ps;
    ~PaintEnd() { EndPaint(hwnd, ps); }
  } end{hwnd, &ps};
  if (!transparent_ || !parentShown) FillBackground(hdc);
  Paint(hdc, &ps.rcPaint);
}

bool CustomControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      bool handled = false;
      OnMouseMove(wParam, lParam, result, &handled);
      return handled;
    }
    case WM_MOUSELEAVE:
      hover_ = false;
      Invalidate();
      *result = 0;
      return true;
    case WM_LBUTTONDOWN:
      if (IsWindowEnabled(GetHandle())) {
        pressed_ = true;
        SetCapture(GetHandle());
        Invalidate();
      }
      *result = 0;
      return true;
    case WM_LBUTTONUP:
      OnButtonUp(lParam);
      *result = 0;
      return true;
    case WM_LBUTTONDBLCLK:
      *result = 0;
      return true;
    case WM_CAPTURECHANGED:
      if (pressed_ && reinterpret_cast<HWND>(lParam) != GetHandle()) {
        pressed_ = false;
        Invalidate();
      }
      return Window::WindowProc(msg, wParam, lParam, result);
    case WM_CANCELMODE:
      BaseHandling(msg, wParam, lParam);
      if (pressed_) {
        EndPress();
        Invalidate();
      }
      *result = 0;
      return true;
    case WM_ENABLE:
      BaseHandling(msg, wParam, lParam);
      Invalidate();
      *result = 0;
      return true;
    case WM_PAINT:
      OnPaintMessage();
      *result = 0;
      return true;
    case WM_ERASEBKGND:
      *result = 0;
      return true;
    case WM_NCDESTROY:
      back_brush_.Reset();
      return Window::WindowProc(msg, wParam, lParam, result);
    default:
      if (msg == TrackAfterCreationMessage() && msg != 0) {
        OnTrackAfterCreation();
        *result = 0;
        return true;
      }
      return Window::WindowProc(msg, wParam, lParam, result);
  }
}

}  // namespace ui
