// Window's painting operations: the default paint handlers, the parent-background repaint of
// controls that draw only part of their area, snapshots and showing the child windows.
#include "ui/window.h"

#include "foundation/base/scoped_handle.h"
#include "foundation/base/win32_error.h"

namespace ui {

bool Window::OnPaint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(handle_, &ps);
  if (hdc == nullptr) throw base::win32::Error();
  // Ends the painting even when Paint throws; a BeginPaint without its EndPaint would keep the
  // display context.
  struct PaintEnd {
    HWND hwnd;
    PAINTSTRUCT* ps;
    ~PaintEnd() { EndPaint(hwnd, ps); }
  } end{handle_, &ps};
  Paint(hdc, &ps.rcPaint);
  return true;
}

bool Window::OnPrint(HDC hdc, uint32_t flags) {
  CallPrevious(WM_PRINT, reinterpret_cast<WPARAM>(hdc), static_cast<LPARAM>(flags));
  return true;
}

bool Window::OnPrintClient(HDC hdc, uint32_t) {
  // There is no update rectangle here, so Paint overrides must accept a null clip.
  Paint(hdc, nullptr);
  return true;
}

// Makes the parent draw the area beneath hwnd, marks that area of hwnd for repainting and, given
// an hdc, copies the parent's pixels into it. Without an area the pending update rectangle is
// used. False means that there is no parent.
bool Window::PaintParentBackground(HWND hwnd, HDC hdc, const RECT* area) {
  HWND parent = ParentWindowOf(hwnd);
  if (parent == nullptr) return false;
  RECT own;
  if (area != nullptr) {
    own = *area;
  } else if (!GetUpdateRect(hwnd, &own, FALSE)) {
    return true;  // nothing to repaint
  }
  if (IsRectEmpty(&own)) return true;
  RECT mapped = own;
  // Converts both corners at once: for a child at (20, 30) in the parent's client area, (0, 0, 50,
  // 10) becomes (20, 30, 70, 40).
  MapWindowPoints(hwnd, parent, reinterpret_cast<POINT*>(&mapped), 2);

  {
    // The parent (often the host's window) paints without clipping its children for the
    // redraw, and gets its style back afterwards.
    const LONG style = GetWindowLongW(parent, GWL_STYLE);
    const bool clipped = (style & WS_CLIPCHILDREN) != 0;
    // With WS_CLIPCHILDREN set, the parent could not draw beneath the child at all.
    if (clipped) SetWindowLongW(parent, GWL_STYLE, style & ~WS_CLIPCHILDREN);
    const BOOL redrawn = RedrawWindow(parent, &mapped, nullptr,
                                      RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
    // Saved at once, because the style calls that follow may overwrite the last error.
    const DWORD error = GetLastError();
    // The style is read again rather than restored from the saved value, so other style changes
    // made while the parent painted survive.
    if (clipped) SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    if (!redrawn) throw base::win32::Error(error);
  }
  if (!InvalidateRect(hwnd, &own, FALSE)) throw base::win32::Error();
  if (hdc != nullptr) {
    // The mapped area is in the parent's client coordinates: copy from its client DC.
    base::ScopedWindowDC parentDC(parent);
    if (!parentDC) throw base::win32::Error();
    if (!BitBlt(hdc, own.left, own.top, own.right - own.left, own.bottom - own.top,
                parentDC.Get(), mapped.left, mapped.top, SRCCOPY)) {
      throw base::win32::Error();
    }
  }
  return true;
}

bool Window::PaintParentBackground(HDC hdc, const RECT* area) {
  // RDW_UPDATENOW paints the parent synchronously, and that may lead back to this window. The flag
  // ends such a recursion with false, and the guard clears it even when the repaint throws.
  if (parent_painting_) return false;
  struct Guard {
    bool* flag;
    explicit Guard(bool* f) : flag(f) { *flag = true; }
    ~Guard() { *flag = false; }
  } guard(&parent_painting_);
  return PaintParentBackground(handle_, hdc, area);
}

void Window::ShowChildren(bool show) {
  for (HWND child = GetWindow(handle_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Showing does not activate the child, so the focus stays where it is. The walk covers direct
    // children; deeper windows follow the visibility of their parents.
    ShowWindow(child, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
}

// Has the window print itself into a new bitmap, which the caller owns and must delete. The size
// comes from the client area, or from the whole window with its frame.
HBITMAP Window::CreateSnapshot(HWND hwnd, bool wholeWindow) {
  RECT bounds;
  if (!(wholeWindow ? GetWindowRect(hwnd, &bounds) : ::GetClientRect(hwnd, &bounds))) {
    throw base::win32::Error();
  }
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  base::ScopedWindowDC screen(hwnd);
  if (!screen) throw base::win32::Error();
  base::ScopedCreatedDC memory(CreateCompatibleDC(screen.Get()));
  if (!memory) throw base::win32::Error();
  // Made from the window's context, because a fresh memory context holds a monochrome bitmap and
  // would give a monochrome result.
  base::ScopedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
  if (!bitmap) throw base::win32::Error();
  {
    // The inner block deselects the bitmap before it is handed out; a bitmap still selected in one
    // context cannot be selected into another.
    base::ScopedSelectObject select(memory.Get(), bitmap.Get());
    if (!select.Selected()) throw base::win32::Error();
    LPARAM flags = PRF_CLIENT | PRF_CHILDREN;
    if (wholeWindow) flags |= PRF_NONCLIENT;
    ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(memory.Get()), flags);
  }
  return bitmap.Release();
}

}  // namespace ui
