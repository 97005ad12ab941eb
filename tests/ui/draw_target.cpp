/*
 * Runs the same drawing callback on a memory surface or in a real window and lets the test read
 * the pixels back. The window target parks the callback, the colour and any failure in its fields,
 * because the drawing happens inside the window procedure, which finds the target through the
 * window's user data. All window targets share one window, so one must be destroyed before the
 * next is made.
 */
#include "tests/ui/draw_target.h"

#include <stdexcept>

#include "foundation/base/scoped_handle.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/dib_surface.h"
#include "tests/ui/graphics_mode.h"

namespace ui {
namespace testing {

namespace {

void FillBackground(HDC dc, int width, int height, COLORREF colour) {
  base::ScopedBrush brush(CreateSolidBrush(colour));
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, brush.Get());
}

class MemoryTarget : public DrawTarget {
 public:
  MemoryTarget(int width, int height) : surface_(width, height, RGB(255, 255, 255)) {}
  void Paint(COLORREF background, const std::function<void(HDC)>& draw) override {
    surface_.Fill(background);
    draw(surface_.Dc());
  }
  COLORREF At(int x, int y) const override { return surface_.At(x, y); }
  void Save(const std::string&) const override {}

 private:
  DibSurface surface_;
};

const wchar_t kClassName[] = L"BaitwardImageTestWindow";

// One window per process, made on first use and never destroyed: hiding or destroying a
// visible window makes Wine wait 2 s for the X server, and the process's end takes it down
// at no cost. Each target resizes it to its own size.
class WindowTarget : public DrawTarget {
 public:
  WindowTarget(int width, int height) : width_(width), height_(height) {
    // Stays null when Create throws, so the next target tries again.
    static HWND shared = nullptr;
    if (!shared) shared = Create();
    window_ = shared;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The popup has no border, so the window's size is also the size of its client area.
    SetWindowPos(window_, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The window outlives the target, so its messages must no longer find this object.
  ~WindowTarget() override { SetWindowLongPtrW(window_, GWLP_USERDATA, 0); }

  void Paint(COLORREF background, const std::function<void(HDC)>& draw) override {
    background_ = background;
    draw_ = draw;
    failure_ = nullptr;
    InvalidateRect(window_, nullptr, FALSE);
    // Sends WM_PAINT straight to the window procedure, so the drawing is finished, or has failed,
    // when this returns.
    UpdateWindow(window_);
    // A later WM_PAINT then fills only the background and does not run a callback whose captured
    // variables may be gone.
    draw_ = nullptr;
    // Thrown before the capture, so after a failure At and Save still show the previous picture.
    if (failure_) std::rethrow_exception(failure_);
    capture_ = Capture::OfWindow(window_);
  }

  COLORREF At(int x, int y) const override { return capture_.At(x, y); }
  void Save(const std::string& name) const override { SaveScreenshot(capture_, name); }

 private:
  static HWND Create() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);  // fails harmlessly when registered already
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"image test",
                                  WS_POPUP | WS_VISIBLE, 40, 40, 16, 16, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) throw std::runtime_error("the test window was not created");
    return window;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null while the window is being created and between two targets; WM_PAINT then goes to
    // DefWindowProcW, which validates the window.
    auto* self = reinterpret_cast<WindowTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Reports the background as erased, since the paint below fills it.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT && self) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      try {
        FillBackground(dc, self->width_, self->height_, self->background_);
        if (self->draw_) self->draw_(dc);
      } catch (...) {
        // The exception must not pass through the system code that called this procedure, and
        // EndPaint still has to run to validate the window.
        self->failure_ = std::current_exception();
      }
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  int width_;
  int height_;
  HWND window_ = nullptr;
  COLORREF background_ = RGB(255, 255, 255);
  std::function<void(HDC)> draw_;
  std::exception_ptr failure_;
  Capture capture_;
};

}  // namespace

std::unique_ptr<DrawTarget> DrawTarget::Make(Kind kind, int width, int height) {
  if (kind == Kind::kMemory) return std::make_unique<MemoryTarget>(width, height);
  return std::make_unique<WindowTarget>(width, height);
}

std::string RunModeName() {
  // Tested first, so a run that lacks both alpha blending and themes is named "no_alphablend".
  if (!RunHasAlphaBlend()) return "no_alphablend";
  if (!RunHasThemes()) return "no_themes";
  return "default";
}

}  // namespace testing
}  // namespace ui
