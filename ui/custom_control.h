// The base of the toolkit's self-drawn controls (push button, link label, state-image button):
// a child window that tracks hovering and pressing with the mouse, lets its parent show through
// (or fills itself with its background colour), and raises Click for a press and a release over
// it.
//
// Mouse: hover follows moves and WM_MOUSELEAVE (comctl32's _TrackMouseEvent); a press takes the
// mouse capture and holds it until the button goes up, the mode is cancelled or the capture is
// taken away, so the release is seen wherever it happens; while the button is held a move sets
// hover by whether the point lies in the client area. A release over the control (by the
// message's point) is a Click. A cursor that cannot be read, or leave tracking that fails,
// leaves hover clear and nothing else.
//
// Painting: WM_PAINT repaints the parent under a transparent control and fills the client area
// with the background brush when the control is opaque or that repaint failed, then calls
// Paint; the paint is always ended, also when Paint throws (the exception goes on to the
// window procedure's caller).
//
// Threads and ownership: the thread of the window, without locks. The background brush is
// owned, made on the first fill and deleted at WM_NCDESTROY or destruction; the Click delegate
// holds one reference of its handler. A Click handler may destroy the control's window.
#pragma once

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"
#include "ui/control_state.h"
#include "ui/delegate.h"
#include "ui/window.h"

namespace ui {

class CustomControl : public Window {
 public:
  CustomControl();
  ~CustomControl() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  // Draws nothing.
  void Paint(HDC hdc, const RECT* clip) override;
  // The Window default, then the style WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
  // WS_CLIPCHILDREN in place of the caller's.
  void PreCreate(CreateParams& params) override;
  // Sets hover when the new window lies under the cursor; its leave tracking starts once the
  // window is shown. Never refuses the creation.
  bool OnCreate(const CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void SetClick(const Delegate& click) { click_ = click; }
  // A new colour drops the cached brush; an opaque control is repainted.
  void SetBackColor(COLORREF colour);
  COLORREF GetBackColor() const { return back_color_; }
  // InvalidateRect of the whole window, with erasing, when it exists.
  void Invalidate();

  // Disabled without a window or when the window is disabled; else pressed when pressed and
  // hot, hot when exactly one of them holds, normal otherwise.
  ControlState GetState() const;
  bool IsHot() const { return hover_; }
  bool IsPressed() const { return pressed_; }
  // Raises Click with this control and the default event arguments.
  void Click();

 private:
  // The whole handling of the base (Window, then the previous procedure).
  LRESULT BaseHandling(UINT msg, WPARAM wParam, LPARAM lParam);
  // _TrackMouseEvent with TME_LEAVE; false when it fails.
  bool TrackLeave();
  // The message's point (client coordinates) lies in the client area.
  bool HitTest(LPARAM lParam) const;
  bool HoldsCapture() const;
  // Ends a press: clears pressed and lets go of a capture held by this window.
  void EndPress();
  void OnMouseMove(WPARAM wParam, LPARAM lParam, LRESULT* result, bool* handled);
  void OnButtonUp(LPARAM lParam);
  // Hover set at creation: leave tracking starts now that the window is shown, or hover is
  // cleared when the cursor has gone.
  void OnTrackAfterCreation();
  void OnPaintMessage();
  void FillBackground(HDC hdc);

  COLORREF back_color_;
  base::ScopedBrush back_brush_;
  bool transparent_;
  bool hover_;
  bool pressed_;
  Delegate click_;
};

}  // namespace ui
