// The toolkit's window: an Element tied to a Win32 window, the base class of every own window
// and control. All toolkit windows run one window procedure, CommonWindowProc, which finds the
// object of the handle in the thread's registry, keeps the element's layout in step with what
// the system does to the window, and passes each message to the object's WindowProc; what that
// leaves unhandled goes to the previous procedure, or to DefWindowProcW.
//
// An object gets its handle by Create (bound during CreateWindowExW under a thread-local WH_CBT
// hook, so it sees WM_NCCREATE and WM_CREATE) or by Attach (subclassing an existing window).
//
// Exceptions: the window procedure and the hook catch everything. The first exception caught
// on a thread is kept while a toolkit call waits on that thread (Create, SendMessage,
// DispatchUiMessage) and rethrown by that call once its Win32 call has returned; one caught
// while none waits (a message dispatched by the host's own loop) is dropped.
//
// Threads and ownership: a window object belongs to the thread that created or attached its
// window and is used without locks. Owners hold window objects as members; destroying an object
// destroys the window it created and detaches from one it attached. The font is never owned.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "foundation/base/ref_string.h"
#include "ui/create_params.h"
#include "ui/element.h"

namespace ui {

LRESULT CALLBACK CommonWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class Window : public Element {
 public:
  Window();
  ~Window() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  // Moves the real window to a notified layout (SetWindowPos without its change messages
  // reaching the previous procedure). Throws base::win32::Error when the move fails.
  void OnBoundsChanged(const ElementLayout* oldLayout, const ElementLayout* newLayout) override;

  // Completes the creation parameters: the toolkit's class "System.ui.Window" when none is
  // named, WS_CHILD under a parent, and CW_USEDEFAULT coordinates from the layout.
  virtual void PreCreate(CreateParams& params);
  virtual void OnAttached(HWND hwnd);
  // After WM_NCDESTROY, the object already detached.
  virtual void OnFinalMessage(HWND hwnd);
  // False makes the creation fail.
  virtual bool OnCreate(const CreateParams& params);
  virtual bool OnPaint();
  virtual bool OnPrint(HDC hdc, uint32_t flags);
  virtual bool OnPrintClient(HDC hdc, uint32_t flags);
  virtual LRESULT OnNotify(NMHDR* header);
  // The object's handling of a message: true when handled, with *result (preset to 0).
  virtual bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Creates the window and binds this object to it. Throws base::core::Exception when the
  // object already has a window (which it keeps), base::win32::Error when the hook, the class
  // or the window fails or OnCreate refuses, and rethrows what the object's own handlers threw
  // during the creation. No hook is left installed.
  void Create(const CreateParams& params);
  void CreateChild(Window* parent, int32_t x, int32_t y, int32_t cx, int32_t cy);
  // Subclasses an existing window; returns the handle held before.
  HWND Attach(HWND hwnd);
  // Gives the window back to its previous procedure; returns the handle, NULL when none.
  HWND Detach();
  HWND GetHandle() const { return handle_; }

  // SendMessageW to the window (0 when there is none); rethrows what the window's handlers
  // threw meanwhile.
  LRESULT SendMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT CallPrevious(UINT msg, WPARAM wParam, LPARAM lParam);
  // CallPrevious with the message that CommonWindowProc is dispatching on this thread.
  LRESULT DefaultProc();

  base::RefStringW GetText();
  void SetText(const wchar_t* text);
  void SetFont(HFONT font, bool redraw);
  HFONT GetFont() const { return font_; }

  void SetTooltipText(const base::RefStringW& text);
  const base::RefStringW& GetTooltipText() const { return tooltip_text_; }
  void EnableTooltip(bool enable);
  // Registers the window with the thread's tooltip (add, with a non-empty text) or removes it.
  void UpdateTooltip(bool add);
  bool IsTooltipRegistered() const { return tooltip_registered_; }

  // Repaints the parent under the area of hwnd (its update rectangle when area is NULL) at
  // once and, with hdc, copies the parent's picture of it into hdc. False without a parent
  // window. Throws base::win32::Error when the redraw, the invalidation or the copy fails.
  static bool PaintParentBackground(HWND hwnd, HDC hdc, const RECT* area);
  // The same for this window; false while it runs already.
  bool PaintParentBackground(HDC hdc, const RECT* area);
  void ShowChildren(bool show);
  // A bitmap of the window (or its client area) drawn by WM_PRINT; the caller owns it.
  static HBITMAP CreateSnapshot(HWND hwnd, bool wholeWindow);

  // The parent window whose client coordinates a window's position is given in: the parent of
  // a WS_CHILD window; NULL for a top-level or owned popup window.
  static HWND ParentWindowOf(HWND hwnd);

 protected:
  static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
  // Puts CommonWindowProc in front of the window and registers the object. Throws
  // base::win32::Error when the procedure cannot be set; a failed registration detaches.
  void Subclass(HWND hwnd);

 private:
  friend LRESULT CALLBACK CommonWindowProc(HWND, UINT, WPARAM, LPARAM);

  // The first message after binding: links the element under its parent's object and takes
  // the real window's placement.
  void SetUpFromWindow();
  void RecordWindowPos(const WINDOWPOS& pos);
  LRESULT HandleNcCalcSize(WPARAM wParam, LPARAM lParam);
  void OnCreateMessage(LPARAM lParam, LRESULT* result);

  HWND handle_;
  bool created_here_;
  WNDPROC previous_proc_;
  bool first_message_pending_;
  bool parent_painting_;
  bool moving_;
  HFONT font_;
  base::RefStringW text_;
  bool tooltip_enabled_;
  bool tooltip_registered_;
  base::RefStringW tooltip_text_;
};

}  // namespace ui
