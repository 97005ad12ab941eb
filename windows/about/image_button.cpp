/*
 * Turns one image into a clickable child window. SetImage sizes the window to the picture,
 * PreCreate hands the registered class to the toolkit's creation, and WindowProc handles painting
 * and the release of the left button, leaving other messages to the base class. A click does not
 * return until ShowAboutModal does.
 */
#include "windows/about/image_button.h"

#include "foundation/base/module_path.h"
#include "foundation/messages/error_report.h"
#include "ui/window_class.h"
#include "windows/about/about_window.h"
#include "windows/about/host_access.h"
#include "windows/about/paint_scope.h"
#include "windows/about/window_classes.h"

namespace windows {

namespace {

const ui::WindowClass& ImageButtonClass() {
  static const ui::WindowClass descriptor(
      ImageButton::kClassName, 0, nullptr, LoadCursorW(nullptr, IDC_HAND),
      static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, base::GetComponentModule());
  return descriptor;
}

}  // namespace

ImageButton::ImageButton() = default;

ImageButton::~ImageButton() = default;  // Window's destructor destroys the window

void ImageButton::SetImage(const ui::Image& image) {
  image_ = image;
  SetSize(image_.GetWidth(), image_.GetHeight());
  if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void ImageButton::PreCreate(ui::CreateParams& params) {
  const ui::WindowClass& own = ImageButtonClass();
  own.Register();
  // Runs for each button created; NoteWindowClass drops the repeats.
  NoteWindowClass(own.GetName(), own.GetInstance());
  params.className = own.GetName();
  params.instance = own.GetInstance();
  params.style |= WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
}

bool ImageButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_PAINT:
      OnPaintMessage();
      *result = 0;
      return true;
    case WM_LBUTTONUP:
      OnClick();
      *result = 0;
      return true;
    default:
      return ui::Window::WindowProc(msg, wParam, lParam, result);
  }
}

void ImageButton::OnPaintMessage() {
  // BeginPaint also validates the update region; without it Windows would go on sending WM_PAINT.
  PaintScope paint(GetHandle());
  if (paint.Get() == nullptr) return;
  RECT client;
  ::GetClientRect(GetHandle(), &client);
  image_.DrawCentred(paint.Get(), 0, 0, client.right, client.bottom, 0, 0, -1, -1);
}

void ImageButton::OnClick() {
  base::CloseReportWindows(false);
  // Asked once, so the window enabled at the end is the one disabled here, even if the accessor is
  // removed while the About window is open.
  HWND mainWindow = HostMainWindow();
  if (mainWindow != nullptr) EnableWindow(mainWindow, FALSE);
  ShowAboutModal(mainWindow);
  if (mainWindow != nullptr) {
    EnableWindow(mainWindow, TRUE);
    SetForegroundWindow(mainWindow);
  }
}

}  // namespace windows
