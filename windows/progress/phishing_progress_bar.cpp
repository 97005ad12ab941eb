#include "windows/progress/phishing_progress_bar.h"

#include <cwchar>
#include <new>
#include <string>

#include "foundation/base/locks.h"
#include "foundation/base/module_path.h"
#include "windows/about/host_access.h"

namespace windows {

namespace {

constexpr wchar_t kDefaultFormat[] = L"%u of %u";

std::atomic<bool> g_class_registered{false};

std::unique_ptr<wchar_t[]> CopyText(const wchar_t* text) {
  if (!text) return nullptr;
  const size_t length = std::wcslen(text);
  std::unique_ptr<wchar_t[]> copy(new (std::nothrow) wchar_t[length + 1]);
  if (copy) std::wmemcpy(copy.get(), text, length + 1);
  return copy;
}

// The format with its first "%u" replaced by done and its second by maximum; the text is
// never used as a printf format.
std::wstring FormatProgress(const wchar_t* format, uint32_t done, uint32_t maximum) {
  std::wstring text;
  int replaced = 0;
  for (const wchar_t* p = format; *p; ++p) {
    if (p[0] == L'%' && p[1] == L'u' && replaced < 2) {
      text += std::to_wstring(replaced++ == 0 ? done : maximum);
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

bool RegisterProgressClass() {
  if (g_class_registered.load()) return true;
  WNDCLASSW wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = base::GetComponentModule();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = PhishingProgressBar::kClassName;
  if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  g_class_registered.store(true);
  return true;
}

}  // namespace

PhishingProgressBar::PhishingProgressBar() = default;

PhishingProgressBar::~PhishingProgressBar() {
  if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
}

bool PhishingProgressBar::Create(const ProgressBarParams& params) {
  if (handle_ || !RegisterProgressClass()) return false;
  // The procedure is the class's DefWindowProcW until the object is bound: WM_NCCREATE
  // carries no object here, so the window is subclassed right after creation.
  HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, params.area.left,
                                params.area.top, params.area.right - params.area.left,
                                params.area.bottom - params.area.top, params.parent, nullptr,
                                base::GetComponentModule(), nullptr);
  if (!window) return false;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  handle_ = window;
  format_ = CopyText(params.texts.format.get());
  for (int i = 0; i < kProgressCellCount; ++i)
    tooltips_[i] = CopyText(params.texts.tooltips[i].get());
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return true;
}

void PhishingProgressBar::SetIcons(HINSTANCE instance, uint16_t icon0, uint16_t icon3,
                                   uint16_t icon1, uint16_t icon2) {
  icon_instance_ = instance;
  icons_[0] = icon0;
  icons_[3] = icon3;
  icons_[1] = icon1;
  icons_[2] = icon2;
}

void PhishingProgressBar::SetCounts(uint32_t count0, uint32_t count3, uint32_t count1,
                                    uint32_t count2, bool redraw) {
  counts_[0] = count0;
  counts_[3] = count3;
  counts_[1] = count1;
  counts_[2] = count2;
  if (redraw) Redraw();
}

void PhishingProgressBar::SetTexts(const ProgressBarTexts& texts) {
  for (int i = 0; i < kProgressCellCount; ++i) tooltips_[i] = CopyText(texts.tooltips[i].get());
  format_ = CopyText(texts.format.get());
  Redraw();
}

void PhishingProgressBar::Redraw() {
  if (handle_) RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

void PhishingProgressBar::Invalidate() {
  if (handle_) RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

void PhishingProgressBar::UnregisterWindowClass() {
  if (!g_class_registered.load()) return;
  if (UnregisterClassW(kClassName, base::GetComponentModule())) g_class_registered.store(false);
}

void PhishingProgressBar::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle_, &ps);
  if (!dc) return;
  uint32_t maximum;
  double position;
  uint32_t counts[kProgressCellCount];
  {
    // The numbers are written by the core (on either thread) under its counters lock.
    base::CriticalSection* lock = HostCountersLock();
    if (lock) lock->Enter();
    maximum = maximum_;
    position = position_;
    for (int i = 0; i < kProgressCellCount; ++i) counts[i] = counts_[i];
    if (lock) lock->Leave();
  }
  painted_maximum_ = maximum;
  painted_position_ = position;
  if (maximum > 0) {
    const uint32_t done = position < 0 ? 0u : static_cast<uint32_t>(position);
    const std::wstring text = FormatProgress(format_ ? format_.get() : kDefaultFormat, done, maximum);
    TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
  }
  const std::wstring cells = std::to_wstring(counts[0]) + L"  " + std::to_wstring(counts[2]) +
                             L"  " + std::to_wstring(counts[3]);
  TextOutW(dc, 120, 2, cells.c_str(), static_cast<int>(cells.size()));
  EndPaint(handle_, &ps);
  paint_count_.fetch_add(1);
}

LRESULT CALLBACK PhishingProgressBar::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  try {
    auto* self = reinterpret_cast<PhishingProgressBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
      case WM_PAINT:
        if (self) {
          self->Paint();
          return 0;
        }
        break;
      case WM_ERASEBKGND:
        return 1;
      case WM_NCDESTROY:
        if (self) self->handle_ = nullptr;
        break;
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace windows
