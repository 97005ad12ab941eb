/*
 * Draws and runs a small progress strip as a plain Win32 window. Create registers the class, makes
 * the window and adds the logo and the tooltip tools; the numbers are stored by setters and picked
 * up by the next paint. OnPaint copies them once and draws text, bar and cells into a bitmap, each
 * step moving the left edge of the room that remains, and the logo goes where the cells end. The
 * window holds a pointer to its object from WM_NCCREATE to WM_NCDESTROY, so the object must
 * outlive the window.
 */
#include "windows/progress/phishing_progress_bar.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "foundation/base/locks.h"
#include "foundation/base/module_path.h"
#include "foundation/base/win32_error.h"
#include "ui/thread_ui_state.h"
#include "ui/tooltip.h"
#include "windows/about/host_access.h"
#include "windows/about/paint_scope.h"
#include "windows/about/specifier_text.h"
#include "windows/about/window_classes.h"

namespace windows {

namespace {

constexpr wchar_t kDefaultFormat[] = L"%u of %u";

// Geometry of the strip, in pixels.
constexpr int kBarWidth = 80;
constexpr int kBarHeight = 3;
constexpr int kTextColumnWidth = 40;
constexpr int kBarStep = kBarWidth + 2;          // room the bar takes, empty or not
// 40 + 4 * 80 + 10 = 370; the first paint that reaches PlaceLogo moves the logo to the end of the
// cells.
constexpr int kLogoLeft = kTextColumnWidth + 4 * kBarWidth + 10;  // before the first paint
constexpr int kIconSize = 8;
constexpr RECT kFirstToolRect = {0, 0, 50, 10};

constexpr COLORREF kTextColour = 0x818181;
constexpr COLORREF kOuterFrameColour = 0xFFFCFB;
constexpr COLORREF kInnerFrameColour = 0x818181;
// A COLORREF is 0x00BBGGRR, so the top row is red 0x70, green 0x86, blue 0xCA; the rows below it
// are darker.
constexpr COLORREF kBarRowColours[kBarHeight] = {0xCA8670, 0xBB7761, 0xA6624C};
constexpr COLORREF kCountColour = 0x786666;

// The cells that are drawn, in their order from the left.
constexpr int kDrawnCells[] = {0, 2, 3};

// Says that the class was registered, not that it still is: UnregisterWindowClasses does not touch
// the flag, so Create compares it with the system.
std::atomic<bool> g_class_registered{false};

// RegisterClassW once per process with the component's module; a failure is tried again on
// the next call.
bool RegisterProgressClass(WNDPROC procedure) {
  if (g_class_registered.load()) return true;
  WNDCLASSW wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = base::GetComponentModule();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = PhishingProgressBar::kClassName;
  if (RegisterClassW(&wc) == 0) return false;
  NoteWindowClass(wc.lpszClassName, wc.hInstance);
  g_class_registered.store(true);
  return true;
}

// FrameRect draws a border one pixel wide inside the box, so DrawBar shrinks the box by one pixel
// after each frame.
void FrameBox(HDC dc, const RECT& box, HBRUSH brush) { FrameRect(dc, &box, brush); }

void FrameBox(HDC dc, const RECT& box, COLORREF colour) {
  base::ScopedBrush brush(CreateSolidBrush(colour));
  if (!brush) throw base::win32::Error();
  FrameBox(dc, box, brush.Get());
}

}  // namespace

PhishingProgressBar::PhishingProgressBar()
    : painting_parent_(false),
      handle_(nullptr),
      maximum_(0),
      position_(0),
      last_logo_x_(0),
      last_logo_height_(0),
      icon_instance_(GetModuleHandleW(nullptr)),
      paint_count_(0),
      painted_maximum_(0),
      painted_position_(0) {
  for (int i = 0; i < kProgressCellCount; ++i) {
    cells_[i] = Cell{0, 0};
    tool_rects_[i] = RECT{0, 0, 0, 0};
  }
  LOGFONTW font{};
  // Positive, so this is the height of the whole character cell, unlike the negative height in
  // CreateUiFont.
  font.lfHeight = 12;
  font.lfWeight = FW_NORMAL;
  font.lfPitchAndFamily = FF_SWISS;
  std::wcscpy(font.lfFaceName, L"Tahoma");
  font_.Reset(CreateFontIndirectW(&font));
}

// Destroying the window in the body lets WM_DESTROY and WM_NCDESTROY reach an object whose members
// still exist.
PhishingProgressBar::~PhishingProgressBar() {
  // The owner destroys the window first; one still left goes here, before the logo object.
  if (handle_ != nullptr && IsWindow(handle_)) DestroyWindow(handle_);
}

bool PhishingProgressBar::Create(const ProgressBarParams& params) {
  if (handle_ != nullptr) return false;
  // A class unregistered at a shut-down is registered again.
  WNDCLASSW existing;
  if (g_class_registered.load() &&
      !GetClassInfoW(base::GetComponentModule(), kClassName, &existing)) {
    g_class_registered.store(false);
  }
  if (!RegisterProgressClass(&PhishingProgressBar::WindowProc)) return false;
  // Made without WS_VISIBLE and shown once logo, tools and format are in place. WM_NCCREATE
  // arrives inside this call and already sets handle_ from the last argument.
  HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS,
                                params.area.left, params.area.top,
                                params.area.right - params.area.left,
                                params.area.bottom - params.area.top, params.parent, nullptr,
                                base::GetComponentModule(), this);
  if (window == nullptr) return false;
  handle_ = window;
  try {
    ui::CreateParams logo;
    logo.parent = handle_;
    logo_.Create(logo);
    logo_.SetImage(params.logo);
    logo_.SetPosition(kLogoLeft, 0);
    AddTools(params.texts);
  } catch (...) {
    DestroyWindow(window);  // its WM_NCDESTROY clears the handle
    handle_ = nullptr;
    throw;
  }
  // Needed before UpdateWindow, whose immediate paint already uses the format.
  format_ = CopyText(params.texts.format.get());
  ShowWindow(handle_, SW_SHOWNORMAL);
  UpdateWindow(handle_);
  return true;
}

void PhishingProgressBar::AddTools(const ProgressBarTexts& texts) {
  ui::Tooltip* tooltip = ui::GetThreadTooltip(true);
  for (int i = 0; i < kProgressCellCount; ++i) {
    // All tools start on the same rectangle; DrawCells moves those of the drawn cells to their
    // icons.
    tool_rects_[i] = kFirstToolRect;
    tooltips_[i] = CopyText(texts.tooltips[i].get());
    if (tooltip == nullptr) continue;
    TOOLINFOW info{};
    info.cbSize = ui::Tooltip::kToolInfoSize;
    // The tooltip control subclasses the window to see its mouse messages, so WindowProc need not
    // relay them.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = handle_;
    // The cell index is the tool's id; together with handle_ it finds the tool again in
    // RemoveTools, SetTexts and DrawCells.
    info.uId = static_cast<UINT_PTR>(i);
    info.rect = kFirstToolRect;
    info.lpszText = texts.tooltips[i].get();
    tooltip->AddTool(&info);
  }
}

void PhishingProgressBar::RemoveTools() {
  // The thread's tooltip as it is now: a state released meanwhile has taken it along.
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  if (tooltip == nullptr) return;
  // Runs at WM_DESTROY, while handle_ is still set and can name the tools; WM_NCDESTROY clears it.
  for (int i = 0; i < kProgressCellCount; ++i) tooltip->DelTool(handle_, static_cast<UINT>(i));
}

void PhishingProgressBar::SetIcons(HINSTANCE instance, uint16_t icon0, uint16_t icon3,
                                   uint16_t icon1, uint16_t icon2) {
  icon_instance_ = instance;
  cells_[0].icon = icon0;
  cells_[3].icon = icon3;
  cells_[1].icon = icon1;
  cells_[2].icon = icon2;
}

void PhishingProgressBar::SetCounts(uint32_t count0, uint32_t count3, uint32_t count1,
                                    uint32_t count2, bool redraw) {
  cells_[0].count = count0;
  cells_[3].count = count3;
  cells_[1].count = count1;
  cells_[2].count = count2;
  // The paint runs inside this call and enters the counters lock on the window's thread. A worker
  // holding that lock must pass false, or the two threads would wait for each other.
  if (redraw) Redraw();
}

void PhishingProgressBar::SetTexts(const ProgressBarTexts& texts) {
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  for (int i = 0; i < kProgressCellCount; ++i) {
    // A cell without a new text keeps its old one.
    if (!texts.tooltips[i]) continue;
    tooltips_[i] = CopyText(texts.tooltips[i].get());
    if (tooltip == nullptr || handle_ == nullptr) continue;
    // Read with a null text pointer: the control copies the whole old text into any buffer.
    TOOLINFOW info{};
    info.cbSize = ui::Tooltip::kToolInfoSize;
    info.lpszText = nullptr;
    try {
      tooltip->GetToolInfo(handle_, static_cast<UINT>(i), &info);
    } catch (...) {
      continue;  // a tool that is not there keeps no text
    }
    // The structure goes back as it was read except for the text, so the tool keeps the rectangle
    // that DrawCells gave it.
    info.cbSize = ui::Tooltip::kToolInfoSize;
    info.lpszText = texts.tooltips[i].get();
    tooltip->SetToolInfo(&info);
  }
  format_ = CopyText(texts.format.get());
  Redraw();
}

void PhishingProgressBar::Redraw() {
  if (handle_ != nullptr)
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

void PhishingProgressBar::Invalidate() {
  // Read once, so the handle tested is the handle used: RedrawWindow takes a null handle to mean
  // the desktop window.
  HWND window = handle_;
  if (window != nullptr) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

void PhishingProgressBar::UnregisterWindowClass() {
  windows::UnregisterWindowClasses();
  WNDCLASSW existing;
  // The flag is cleared only when the class is really gone. While a window keeps it registered, a
  // second RegisterClassW would fail.
  if (!GetClassInfoW(base::GetComponentModule(), kClassName, &existing))
    g_class_registered.store(false);
}

PhishingProgressBar::Numbers PhishingProgressBar::CopyNumbers() const {
  Numbers numbers;
  {
    base::CriticalSection* lock = HostCountersLock();
    // Only plain copies stand between Enter and Leave, so nothing can throw past Leave and a
    // worker waits only briefly.
    if (lock != nullptr) lock->Enter();
    for (int i = 0; i < kProgressCellCount; ++i) numbers.counts[i] = cells_[i].count;
    numbers.maximum = maximum_;
    numbers.position = position_;
    if (lock != nullptr) lock->Leave();
  }
  // Above the maximum the fill would run over the cells; negative or NaN would truncate
  // to anything.
  const double maximum = static_cast<double>(numbers.maximum);
  // Written as "not greater" because NaN fails every comparison and so becomes 0 too.
  if (!(numbers.position > 0)) numbers.position = 0;
  if (numbers.position > maximum) numbers.position = maximum;
  return numbers;
}

void PhishingProgressBar::OnPaint() {
  bool parentFailed = false;
  // A paint that arrives while the host's background is being painted skips this step instead of
  // starting it again.
  if (!painting_parent_) {
    painting_parent_ = true;
    try {
      // Must come before the BitBlt into the buffer, which takes what then stands on the screen as
      // the strip's background.
      ui::Window::PaintParentBackground(handle_, nullptr, nullptr);
    } catch (...) {
      parentFailed = true;
    }
    painting_parent_ = false;
  }
  // Text, bar and cells all draw from this one copy, so they agree even when the worker changes
  // the numbers during the paint.
  const Numbers numbers = CopyNumbers();
  painted_maximum_ = numbers.maximum;
  painted_position_ = numbers.position;
  RECT client;
  ::GetClientRect(handle_, &client);
  {
    PaintScope paint(handle_);
    if (paint.Get() == nullptr) return;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    base::ScopedCreatedDC buffer(CreateCompatibleDC(paint.Get()));
    if (!buffer) throw base::win32::Error();
    base::ScopedBitmap bitmap(CreateCompatibleBitmap(paint.Get(), width, height));
    if (!bitmap) throw base::win32::Error();
    {
      // Ends before the bitmap does, as GDI does not delete an object that is still selected into
      // a DC.
      base::ScopedSelectObject selected(buffer.Get(), bitmap.Get());
      // The buffer starts with what the host painted under the control.
      BitBlt(buffer.Get(), 0, 0, width, height, paint.Get(), 0, 0, SRCCOPY);
      // Keeps the copied background visible between the letters and digits.
      SetBkMode(buffer.Get(), TRANSPARENT);
      if (parentFailed)
        FillRect(buffer.Get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      PaintStrip(buffer.Get(), client, numbers);
      BitBlt(paint.Get(), 0, 0, width, height, buffer.Get(), 0, 0, SRCCOPY);
    }
  }
  // Not reached when BeginPaint fails or a step throws, so such a paint is not counted.
  paint_count_.fetch_add(1);
  // The strip was drawn over the logo (the control does not clip its child): the logo paints
  // itself again on top.
  if (HWND logo = logo_.GetHandle())
    RedrawWindow(logo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PhishingProgressBar::PaintStrip(HDC dc, const RECT& client, const Numbers& numbers) {
  base::ScopedSelectObject font(dc, font_.Get());
  RECT r = client;
  const int clientHeight = client.bottom - client.top;
  if (numbers.maximum > 0) {
    // The order is the order on the screen. A step without enough room returns false and ends the
    // chain, so nothing to its right is drawn and the logo stays where it was.
    if (DrawProgressText(dc, &r, numbers) && DrawBar(dc, &r, numbers) &&
        DrawCells(dc, &r, clientHeight, numbers)) {
      PlaceLogo(r);
    }
  } else {
    // The same left edge that a short text gives, so the bar does not jump when a run starts.
    r.left = kTextColumnWidth;  // the text column stays empty
    if (DrawEmptyBar(dc, &r) && DrawCells(dc, &r, clientHeight, numbers)) PlaceLogo(r);
  }
}

bool PhishingProgressBar::DrawProgressText(HDC dc, RECT* r, const Numbers& numbers) {
  // The cast drops the fraction, so 3.7 shows as 3. CopyNumbers has limited the position to the
  // maximum, so it fits the type.
  const std::wstring done = std::to_wstring(static_cast<uint32_t>(numbers.position));
  const std::wstring maximum = std::to_wstring(numbers.maximum);
  const std::wstring text =
      ReplaceSpecifiers(format_ ? format_.get() : kDefaultFormat, {done.c_str(), maximum.c_str()});
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  const int height = r->bottom - r->top;
  if (height < size.cy || r->right - r->left < size.cx + 16) return false;
  // A short text gets the fixed column, so the bar stays put while digits change; a long one
  // widens it. With r->left 0, a text 30 pixels wide gives limit 40 and starts at 40 - 2 - 30 = 8,
  // while one 50 wide gives limit 54.
  const int limit = size.cx + 4 < kTextColumnWidth ? r->left + kTextColumnWidth
                                                    : r->left + size.cx + 4;
  SetTextColor(dc, kTextColour);
  TextOutW(dc, limit - 2 - size.cx, r->top + height / 2 - size.cy / 2, text.c_str(),
           static_cast<int>(text.size()));
  r->left = limit;
  return true;
}

bool PhishingProgressBar::DrawBar(HDC dc, RECT* r, const Numbers& numbers) {
  const int height = r->bottom - r->top;
  if (height < kBarHeight + 7 || r->right - r->left < kBarWidth + 2) return false;
  RECT box;
  // The box is 79 by 7 pixels. The two frames take two pixels each way apiece, which leaves 75 by
  // 3: one line for each entry of kBarRowColours.
  box.left = r->left + 1;
  box.right = r->left + kBarWidth;
  box.top = r->top + height / 2 - 1 - 2;
  box.bottom = box.top + 7;
  FrameBox(dc, box, kOuterFrameColour);
  InflateRect(&box, -1, -1);
  FrameBox(dc, box, kInnerFrameColour);
  InflateRect(&box, -1, -1);
  if (numbers.maximum > 0) {
    const int width = box.right - box.left;
    // The unfinished share is cut off at the right: 3 of 10 takes 75 * 0.7, truncated to 52, and
    // leaves 23 pixels filled.
    box.right -= static_cast<int>(width * (1 - numbers.position / numbers.maximum));
  }
  for (int row = 0; row < kBarHeight; ++row) {
    // At position 0 the cut takes the full width and no row is drawn.
    if (box.right <= box.left) break;
    base::ScopedBrush brush(CreateSolidBrush(kBarRowColours[row]));
    if (!brush) throw base::win32::Error();
    const RECT line = {box.left, box.top + row, box.right, box.top + row + 1};
    FillRect(dc, &line, brush.Get());
  }
  r->left += kBarStep;
  return true;
}

bool PhishingProgressBar::DrawEmptyBar(HDC dc, RECT* r) {
  const int height = r->bottom - r->top;
  RECT box;
  // Stands where DrawBar draws its inner frame, five rows high but one pixel narrower at the
  // right.
  box.left = r->left + 2;
  box.right = r->left + 78;
  box.top = r->top + height / 2 - 1 - 1;
  box.bottom = box.top + 5;
  // The brush belongs to the system and must not be deleted, hence the overload that takes a ready
  // brush.
  FrameBox(dc, box, GetSysColorBrush(COLOR_GRAYTEXT));
  r->left += kBarStep;
  return true;
}

bool PhishingProgressBar::DrawCells(HDC dc, RECT* r, int clientHeight, const Numbers& numbers) {
  SetTextColor(dc, kCountColour);
  int x = r->left + 6;
  const int y = (clientHeight - kIconSize) / 2;
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  for (int cell : kDrawnCells) {
    // Loaded without LR_SHARED, so this paint owns the icon and has to destroy it. If loading
    // fails, the cell keeps the icon's room and still shows its count.
    HICON icon = static_cast<HICON>(
        LoadImageW(icon_instance_, MAKEINTRESOURCEW(cells_[cell].icon), IMAGE_ICON, kIconSize,
                   kIconSize, LR_LOADMAP3DCOLORS));
    RECT& tool = tool_rects_[cell];
    // A wider count pushes the cells after it to the right. The tooltip is told only when the icon
    // has moved, not on every paint.
    if (tool.left != x || tool.top != y) {
      tool = RECT{x, y, x + kIconSize, y + kIconSize};
      if (tooltip != nullptr) tooltip->SetToolRect(tool, handle_, static_cast<UINT>(cell));
    }
    if (icon != nullptr) {
      DrawIconEx(dc, x, y + 1, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
      DestroyIcon(icon);
    }
    // Icon 8, gap 2, count, gap 4: after a count 6 pixels wide the next icon starts 20 pixels
    // further on.
    x += kIconSize + 2;
    const std::wstring count = std::to_wstring(numbers.counts[cell]);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, count.c_str(), static_cast<int>(count.size()), &size);
    TextOutW(dc, x, (r->bottom - r->top - size.cy) / 2, count.c_str(),
             static_cast<int>(count.size()));
    x += size.cx + 4;
  }
  // Stopped at the right edge, so r never turns inside out; PlaceLogo reads left equal to right as
  // no room.
  r->left = x < r->right ? x : r->right;
  return true;
}

bool PhishingProgressBar::PlaceLogo(const RECT& r) {
  const int height = r.bottom - r.top;
  if (r.left == r.right) return false;
  // Most repaints change neither value, and the logo window is then not moved.
  if (r.left == last_logo_x_ && height == last_logo_height_) return true;
  last_logo_x_ = r.left;
  last_logo_height_ = height;
  // Centred when there is room: height 20 with a logo of 16 gives an offset of 2. A logo as high
  // as the strip or higher starts at the top.
  const int half = (height - logo_.GetSize().cy) / 2;
  logo_.SetPosition(r.left + 8, half < 1 ? r.top : r.top + half);
  return true;
}

LRESULT CALLBACK PhishingProgressBar::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  PhishingProgressBar* self = nullptr;
  try {
    // This message brings the pointer given to CreateWindowExW. One that arrives earlier finds
    // null in the user data and gets default handling.
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      self = static_cast<PhishingProgressBar*>(create->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      if (self != nullptr) self->handle_ = window;
    } else {
      self = reinterpret_cast<PhishingProgressBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    switch (message) {
      case WM_PAINT:
        if (self == nullptr) break;
        self->OnPaint();
        return 0;
      case WM_ERASEBKGND:
        // Claims the background as erased, since OnPaint supplies it; erasing here would flicker.
        return 1;
      case WM_DESTROY:
        if (self != nullptr) self->RemoveTools();
        break;
      case WM_NCDESTROY:
        if (self != nullptr) {
          // Later messages find no object and get default handling, so the object may be deleted
          // once the window is gone.
          SetWindowLongPtrW(window, GWLP_USERDATA, 0);
          self->handle_ = nullptr;
        }
        break;
      default:
        break;
    }
  } catch (...) {
    // Nothing unwinds into the host's loop; a paint that failed is not asked for again.
    if (message == WM_PAINT) {
      if (self != nullptr) self->painting_parent_ = false;
      ValidateRect(window, nullptr);
      return 0;
    }
  }
  // Also reached when a message other than WM_PAINT threw, so its default handling is not lost.
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace windows
