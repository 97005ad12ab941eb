/*
 * Binds a C++ object to a Win32 window and routes the window's messages to it. Create parks the
 * object in the thread state, where the CBT hook takes it and calls Subclass; Attach calls
 * Subclass directly. From then on CommonWindowProc finds the object in the thread's registry, runs
 * SetUpFromWindow on the first message, and offers each message to WindowProc and, if unhandled,
 * to CallPrevious. System moves are recorded in the layout, while layout changes move the window
 * with moving_ set, which silences the position messages. WM_NCDESTROY or Detach ends the binding.
 */
#include "ui/window.h"

#include <commctrl.h>

#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"
#include "ui/thread_ui_state.h"
#include "ui/tooltip.h"
#include "ui/window_class.h"

namespace ui {

namespace {

// WM_GETTEXTLENGTH answers above this are taken as this many.
constexpr LRESULT kMaxTextLength = 0x7FFFFFFE;

// Sets the thread's current message for one dispatch and puts the one before it back
// afterwards, so that DefaultProc after a nested message still sees its own.
class CurrentMessageScope {
 public:
  // The initialisers save the outer message before the body overwrites it. If a WM_NOTIFY handler
  // sends WM_SETTEXT to a toolkit window, DefaultProc sees WM_SETTEXT inside and WM_NOTIFY again
  // afterwards.
  CurrentMessageScope(ThreadUiState* state, UINT msg, WPARAM wParam, LPARAM lParam)
      : state_(state), msg_(state->msg), wParam_(state->wParam), lParam_(state->lParam) {
    state->msg = msg;
    state->wParam = wParam;
    state->lParam = lParam;
  }
  ~CurrentMessageScope() {
    // A state released during the dispatch is gone.
    if (GetThreadUiState(false) != state_) return;
    state_->msg = msg_;
    state_->wParam = wParam_;
    state_->lParam = lParam_;
  }
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  ThreadUiState* state_;
  UINT msg_;
  WPARAM wParam_;
  LPARAM lParam_;
};

// What a window procedure answers for a message whose handling threw: creation fails, every
// other message reads as unhandled.
LRESULT ResultAfterException(UINT msg) {
  if (msg == WM_NCCREATE) return FALSE;
  if (msg == WM_CREATE) return -1;
  return 0;
}

WNDPROC CurrentProc(HWND hwnd) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
}

}  // namespace

UI_DEFINE_CLASS_ID(Window)

Window::Window()
    : handle_(nullptr),
      created_here_(false),
      previous_proc_(nullptr),
      first_message_pending_(false),
      parent_painting_(false),
      moving_(false),
      font_(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))),
      tooltip_enabled_(true),
      tooltip_registered_(false) {}

// DestroyWindow sends its messages while this destructor runs, so virtual calls reach Window's own
// versions, not a derived class's OnFinalMessage. WM_NCDESTROY clears handle_ through Detach, and
// the second block is then skipped.
Window::~Window() {
  try {
    if (handle_ != nullptr && created_here_ && IsWindow(handle_)) {
      UpdateTooltip(false);
      DestroyWindow(handle_);  // its WM_NCDESTROY detaches
    }
    // An attached window, or one that is already gone (destroyed with its parent) or could not
    // be destroyed here, is only let go.
    if (handle_ != nullptr) {
      if (IsWindow(handle_)) {
        Detach();
      } else {
        ThreadUiState* state = GetThreadUiState(false);
        if (state != nullptr) state->registry.Remove(this);
        handle_ = nullptr;
      }
    }
  } catch (...) {
  }
}

bool Window::IsKindOf(ClassId id) const { return id == StaticClassId() || Element::IsKindOf(id); }

ClassId Window::GetClassId() const { return StaticClassId(); }

// Fills only what was left open. A CW_USEDEFAULT x becomes 10 when the layout has x = 10 marked in
// its mask; an explicit 0 stays 0, and an unmarked value stays CW_USEDEFAULT.
void Window::PreCreate(CreateParams& params) {
  if (params.className == nullptr) {
    const WindowClass& own = SystemWindowClass();
    own.Register();
    params.className = own.GetName();
    if (params.instance == nullptr) params.instance = own.GetInstance();
  }
  if (params.parent != nullptr) params.style |= WS_CHILD;
  ElementLayout layout;
  GetLayout(&layout);
  if (params.x == CW_USEDEFAULT && (layout.mask & kLayoutX)) params.x = layout.x;
  if (params.y == CW_USEDEFAULT && (layout.mask & kLayoutY)) params.y = layout.y;
  if (params.cx == CW_USEDEFAULT && (layout.mask & kLayoutW)) params.cx = layout.w;
  if (params.cy == CW_USEDEFAULT && (layout.mask & kLayoutH)) params.cy = layout.h;
}

void Window::OnAttached(HWND) {}
void Window::OnFinalMessage(HWND) {}
bool Window::OnCreate(const CreateParams&) { return true; }

void Window::Create(const CreateParams& params) {
  if (handle_ != nullptr) throw base::core::Exception();  // bound already: keeps its window
  CreateParams p = params;
  PreCreate(p);
  ThreadUiState* state = GetThreadUiState(true);
  // Children made in OnCreate nest here: only the call that installed the hook removes it.
  HHOOK installed = nullptr;
  if (state->hook == nullptr) {
    installed = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    if (installed == nullptr) throw base::win32::Error();
    state->hook = installed;
  }
  state->creating = this;
  PendingExceptionScope wait;
  HWND hwnd = CreateWindowExW(p.exStyle, p.className, p.windowName, p.style, p.x, p.y, p.cx,
                              p.cy, p.parent, p.menu, p.instance, nullptr);
  const DWORD error = GetLastError();
  if (installed != nullptr) UnhookWindowsHookEx(installed);
  // A state released during the creation is gone with its fields.
  if (GetThreadUiState(false) == state) {
    state->creating = nullptr;
    if (installed != nullptr) state->hook = nullptr;
  }
  // Comes after the clean-up, so that a throw leaves no hook behind, and before the Win32 check,
  // so that the caller gets the handler's own exception instead of the general creation failure it
  // caused.
  wait.Rethrow();
  if (hwnd == nullptr) throw base::win32::Error(error != 0 ? error : ERROR_CAN_NOT_COMPLETE);
}

void Window::CreateChild(Window* parent, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  CreateParams p;
  p.x = x;
  p.y = y;
  p.cx = cx;
  p.cy = cy;
  if (parent != nullptr) p.parent = parent->GetHandle();
  Create(p);
}

// Binds the parked object while CreateWindowExW is still at work, before the window gets its first
// message. A non-zero answer to HCBT_CREATEWND refuses the window.
LRESULT CALLBACK Window::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  Window* taken = nullptr;
  try {
    ThreadUiState* state = GetThreadUiState(false);
    if (code == HCBT_CREATEWND && state != nullptr) {
      taken = state->creating;
      // Cleared at once so that further windows made during this creation, such as a control's
      // inner child windows, are not bound to the same object.
      state->creating = nullptr;
    }
    const LRESULT next = CallNextHookEx(nullptr, code, wParam, lParam);
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    if (taken != nullptr && next == 0 && IsWindow(hwnd)) {
      taken->created_here_ = true;
      taken->first_message_pending_ = true;
      taken->OnAttached(hwnd);
      taken->Subclass(hwnd);
    }
    return next;
  } catch (...) {
    KeepPendingException();
    if (taken != nullptr) {
      if (taken->handle_ != nullptr) taken->Detach();
      taken->created_here_ = false;
      taken->first_message_pending_ = false;
    }
    return 1;  // the window is refused
  }
}

void Window::Subclass(HWND hwnd) {
  WNDPROC previous = nullptr;
  // A window whose class already uses CommonWindowProc needs no swap, and previous_proc_ stays
  // NULL so that CallPrevious goes to DefWindowProcW. Storing CommonWindowProc as its own
  // predecessor would make unhandled messages call it again without end.
  if (CurrentProc(hwnd) != CommonWindowProc) {
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CommonWindowProc)));
    if (previous == nullptr) throw base::win32::Error();
  }
  // Both fields are set before Add, so that Detach can put the old procedure back if it throws.
  handle_ = hwnd;
  previous_proc_ = previous;
  try {
    GetThreadUiState(true)->registry.Add(this);
  } catch (...) {
    Detach();
    throw;
  }
  first_message_pending_ = true;
}

// Lets go of the window held before, even if binding the new one then throws. The WM_NULL serves
// only as a first message for CommonWindowProc, so that placement, font and text are taken over
// before Attach returns.
HWND Window::Attach(HWND hwnd) {
  HWND old = Detach();
  Subclass(hwnd);
  ::SendMessageW(hwnd, WM_NULL, 0, 0);
  return old;
}

HWND Window::Detach() {
  if (handle_ == nullptr) return nullptr;
  UpdateTooltip(false);
  HWND old = handle_;
  if (previous_proc_ != nullptr && IsWindow(old)) {
    SetWindowLongPtrW(old, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_proc_));
  }
  handle_ = nullptr;
  created_here_ = false;
  previous_proc_ = nullptr;
  first_message_pending_ = false;
  ThreadUiState* state = GetThreadUiState(false);
  if (state != nullptr) state->registry.Remove(this);
  return old;
}

LRESULT Window::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(handle_)) return 0;
  PendingExceptionScope wait;
  const LRESULT result = ::SendMessageW(handle_, msg, wParam, lParam);
  wait.Rethrow();
  return result;
}

LRESULT Window::CallPrevious(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (previous_proc_ != nullptr) {
    return CallWindowProcW(previous_proc_, handle_, msg, wParam, lParam);
  }
  return DefWindowProcW(handle_, msg, wParam, lParam);
}

// Lets a handler that did not receive the raw message, such as OnNotify, still pass it on, using
// the fields that CurrentMessageScope set.
LRESULT Window::DefaultProc() {
  ThreadUiState* state = GetThreadUiState(false);
  if (state == nullptr) return 0;
  return CallPrevious(state->msg, state->wParam, state->lParam);
}

HWND Window::ParentWindowOf(HWND hwnd) {
  if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
  HWND parent = GetAncestor(hwnd, GA_PARENT);
  return parent == GetDesktopWindow() ? nullptr : parent;
}

// Links to the parent only when this thread's registry has an object for it. Screen corners (110,
// 220) and (210, 250) under a parent whose client area starts at (100, 200) become (10, 20) and
// (110, 50), giving x 10, y 20, width 100, height 30.
void Window::SetUpFromWindow() {
  HWND parent = ParentWindowOf(handle_);
  if (parent != nullptr) {
    ThreadUiState* state = GetThreadUiState(false);
    Window* parentObject = state != nullptr ? state->registry.Find(parent) : nullptr;
    if (parentObject != nullptr) parentObject->AddChild(this);
  }
  RECT window, client;
  if (!GetWindowRect(handle_, &window)) throw base::win32::Error();
  if (!::GetClientRect(handle_, &client)) throw base::win32::Error();
  if (parent != nullptr) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&window), 2);
  ElementLayout rec;
  rec.x = window.left;
  rec.y = window.top;
  rec.w = window.right - window.left;
  rec.h = window.bottom - window.top;
  rec.mask = kLayoutComplete;
  rec.clientX = 0;
  rec.clientY = 0;
  rec.clientW = client.right;
  rec.clientH = client.bottom;
  rec.clientValid = 1;
  UpdateBounds(rec);
  // A window made here gets font_ and text_ from the object in OnCreateMessage; an attached one
  // already has its own, so they are read from it.
  if (!created_here_) {
    font_ = reinterpret_cast<HFONT>(::SendMessageW(handle_, WM_GETFONT, 0, 0));
    GetText();
  }
  // Also for a window created here: a text set before it existed is registered now.
  if (tooltip_enabled_) UpdateTooltip(tooltip_text_.GetLength() > 0);
}

LRESULT CALLBACK CommonWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    ThreadUiState* state = GetThreadUiState(false);
    Window* window = state != nullptr ? state->registry.Find(hwnd) : nullptr;
    if (window == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    CurrentMessageScope current(state, msg, wParam, lParam);
    if (window->first_message_pending_) {
      // Cleared first: SetUpFromWindow may send messages to this same window, and each of them
      // would otherwise start the set-up again.
      window->first_message_pending_ = false;
      window->SetUpFromWindow();
    }
    LRESULT result = 0;
    if (!window->WindowProc(msg, wParam, lParam, &result)) {
      result = window->CallPrevious(msg, wParam, lParam);
    }
    return result;
  } catch (...) {
    KeepPendingException();
    return ResultAfterException(msg);
  }
}

// The previous procedure runs first, so that a system control is initialised before OnCreate uses
// it; -1 from either side refuses the window. Font and text go last, as messages, so that the
// window receives what was set on the object before it existed.
void Window::OnCreateMessage(LPARAM lParam, LRESULT* result) {
  LRESULT r = CallPrevious(WM_CREATE, 0, lParam);
  if (r != -1) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (!OnCreate(CreateParams(*create))) {
      r = -1;
    } else {
      if (font_ != nullptr) ::SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
      if (text_.GetLength() > 0) {
        ::SendMessageW(handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.GetString()));
      }
    }
  }
  *result = r;
}

// Only the parts that changed enter the mask: with SWP_NOSIZE alone, x and y are recorded and the
// size is left out; with both flags set nothing is recorded.
void Window::RecordWindowPos(const WINDOWPOS& pos) {
  ElementLayout rec;
  if (!(pos.flags & SWP_NOMOVE)) {
    rec.x = pos.x;
    rec.y = pos.y;
    rec.mask |= kLayoutPosition;
  }
  if (!(pos.flags & SWP_NOSIZE)) {
    rec.w = pos.cx;
    rec.h = pos.cy;
    rec.mask |= kLayoutSize;
  }
  if (rec.mask != 0) UpdateBounds(rec);
}

// The previous procedure rewrites the window rectangle in place into the client rectangle, so the
// proposed one is copied first. For a proposal of (0, 0, 200, 100) that becomes (8, 31, 192, 92),
// the client area is recorded at offset (8, 31) with size 184 by 61.
LRESULT Window::HandleNcCalcSize(WPARAM wParam, LPARAM lParam) {
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                      : reinterpret_cast<RECT*>(lParam);
  RECT proposed = *rect;
  const LRESULT result = CallPrevious(WM_NCCALCSIZE, wParam, lParam);
  const RECT now = *rect;
  ElementLayout rec;
  rec.clientX = now.left - proposed.left;
  rec.clientY = now.top - proposed.top;
  rec.clientW = now.right - now.left;
  rec.clientH = now.bottom - now.top;
  rec.clientValid = 1;
  if (!wParam) {
    // Screen coordinates: a child's position is kept in its parent's client coordinates.
    HWND parent = ParentWindowOf(handle_);
    if (parent != nullptr) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&proposed), 2);
  }
  rec.x = proposed.left;
  rec.y = proposed.top;
  rec.w = proposed.right - proposed.left;
  rec.h = proposed.bottom - proposed.top;
  rec.mask = kLayoutComplete;
  UpdateBounds(rec);
  return result;
}

bool Window::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_CREATE:
      OnCreateMessage(lParam, result);
      return true;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const wchar_t*>(lParam);
      // OnCreateMessage sends text_'s own buffer; the pointer check keeps the string from being
      // assigned from itself. False lets the previous procedure store the text too.
      if (text != text_.GetString()) text_ = text != nullptr ? text : L"";
      return false;
    }
    case WM_PAINT:
      if (!OnPaint()) return false;
      *result = 0;
      return true;
    case WM_ERASEBKGND:
      *result = 0;
      return true;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      return false;
    case WM_WINDOWPOSCHANGING:
      if (!moving_) CallPrevious(msg, wParam, lParam);
      *result = 0;
      return true;
    case WM_WINDOWPOSCHANGED:
      // Recorded before the previous procedure runs, because DefWindowProcW sends WM_SIZE and
      // WM_MOVE from this message and their handlers then find the new layout. While moving_ is
      // set, both steps are left out.
      if (!moving_) {
        if (lParam != 0) RecordWindowPos(*reinterpret_cast<const WINDOWPOS*>(lParam));
        CallPrevious(msg, wParam, lParam);
      }
      *result = 0;
      return true;
    case WM_NOTIFY:
      if (lParam == 0) return false;
      *result = OnNotify(reinterpret_cast<NMHDR*>(lParam));
      return true;
    case WM_NCDESTROY: {
      // Must run while the binding is intact, since Detach clears previous_proc_ and handle_. The
      // old handle is kept for OnFinalMessage, and no member is used after that call.
      CallPrevious(msg, wParam, lParam);
      HWND old = Detach();
      OnFinalMessage(old);
      *result = 0;
      return true;
    }
    case WM_NCCALCSIZE:
      if (lParam == 0) return false;
      *result = HandleNcCalcSize(wParam, lParam);
      return true;
    case WM_PRINT:
      *result = 0;
      return OnPrint(reinterpret_cast<HDC>(wParam), static_cast<uint32_t>(lParam));
    case WM_PRINTCLIENT:
      *result = 0;
      return OnPrintClient(reinterpret_cast<HDC>(wParam), static_cast<uint32_t>(lParam));
    default:
      return false;
  }
}

// Without a window there is nothing to move. Parts missing from the mask become SWP_NOMOVE or
// SWP_NOSIZE, so their values are ignored; the flag object clears moving_ also when a failed move
// throws.
void Window::OnBoundsChanged(const ElementLayout*, const ElementLayout* newLayout) {
  if (handle_ == nullptr) return;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
               SWP_NOSENDCHANGING;
  if (!(newLayout->mask & kLayoutPosition)) flags |= SWP_NOMOVE;
  if (!(newLayout->mask & kLayoutSize)) flags |= SWP_NOSIZE;
  struct MovingFlag {
    bool* flag;
    explicit MovingFlag(bool* f) : flag(f) { *flag = true; }
    ~MovingFlag() { *flag = false; }
  } moving(&moving_);
  if (!SetWindowPos(handle_, nullptr, newLayout->x, newLayout->y, newLayout->w, newLayout->h,
                    flags)) {
    throw base::win32::Error();
  }
}

// Refreshes text_ from a live window, else returns the stored text. For "Save" the length is 4,
// the buffer takes 5 units with the terminator, and WM_GETTEXT must answer 4; another count leaves
// text_ empty.
base::RefStringW Window::GetText() {
  if (IsWindow(handle_)) {
    LRESULT length = ::SendMessageW(handle_, WM_GETTEXTLENGTH, 0, 0);
    // Keeps units + 1 within int: 0x7FFFFFFE + 1 is 0x7FFFFFFF, the largest int.
    if (length > kMaxTextLength) length = kMaxTextLength;
    if (length <= 0) {
      text_.Empty();
    } else {
      base::RefStringW read;
      const int units = static_cast<int>(length);
      wchar_t* buffer = read.GetBuffer(units + 1);
      const LRESULT copied =
          ::SendMessageW(handle_, WM_GETTEXT, static_cast<WPARAM>(units + 1),
                         reinterpret_cast<LPARAM>(buffer));
      if (copied != length) {
        read.ReleaseBuffer(0);
        text_.Empty();
      } else {
        read.ReleaseBuffer(units);
        text_ = read;
      }
    }
  }
  return text_;
}

// A live window gets the message, whose handling in WindowProc updates text_; otherwise the text
// waits for OnCreateMessage. NULL counts as empty.
void Window::SetText(const wchar_t* text) {
  if (IsWindow(handle_)) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  } else {
    text_ = text != nullptr ? text : L"";
  }
}

void Window::SetFont(HFONT font, bool redraw) {
  if (IsWindow(handle_)) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
  } else {
    font_ = font;
  }
}

void Window::SetTooltipText(const base::RefStringW& text) {
  tooltip_text_ = text;
  if (tooltip_enabled_) UpdateTooltip(text.GetLength() > 0);
}

void Window::EnableTooltip(bool enable) {
  // Runs before the flag is stored, so a refused registration throws and leaves the old setting.
  if (enable != tooltip_enabled_) UpdateTooltip(enable);
  tooltip_enabled_ = enable;
}

// The registered flag keeps a window from being added twice. It is set only after AddWindowTool
// returns, so a throw leaves the window unregistered. Removal asks for the tooltip without
// creating one.
void Window::UpdateTooltip(bool add) {
  if (!IsWindow(handle_)) return;
  if (!add) {
    if (!tooltip_registered_) return;
    Tooltip* tooltip = GetThreadTooltip(false);
    if (tooltip != nullptr) tooltip->RemoveWindowTool(this);
    tooltip_registered_ = false;
    return;
  }
  if (tooltip_registered_ || tooltip_text_.GetLength() == 0) return;
  Tooltip* tooltip = GetThreadTooltip(true);
  if (tooltip == nullptr) return;
  tooltip->AddWindowTool(this);
  tooltip_registered_ = true;
}

// Requests for this window's tip arrive here because AddWindowTool named the window as the tool's
// owner. Notifications from other windows that are not tip requests go on through DefaultProc.
LRESULT Window::OnNotify(NMHDR* header) {
  if (header->hwndFrom == handle_) return 0;
  if (tooltip_enabled_ && header->code == TTN_GETDISPINFOW) {
    // The tooltip copies the text from our buffer (bounded by its own size); nothing of ours
    // is handed to it to write into.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    info->lpszText = const_cast<wchar_t*>(tooltip_text_.GetString());
    info->szText[0] = 0;
    info->hinst = nullptr;
    return 0;
  }
  return DefaultProc();
}

}  // namespace ui
