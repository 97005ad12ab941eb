/*
 * Pumps the thread's messages until the given window has lost its handle. A guard on the stack
 * remembers the code of a WM_QUIT and, on leaving, destroys the window before it posts the code
 * again.
 */
#include "windows/about/modal_loop.h"

#include "ui/dispatch_ui_message.h"

namespace windows {

namespace {

// Puts a taken WM_QUIT back after the window is gone, also when a dispatch throws.
class QuitRepost {
 public:
  explicit QuitRepost(ui::Window& window) : window_(window) {}
  ~QuitRepost() {
    if (!taken_) return;
    HWND handle = window_.GetHandle();
    if (handle != nullptr && IsWindow(handle)) DestroyWindow(handle);
    PostQuitMessage(code_);
  }
  QuitRepost(const QuitRepost&) = delete;
  QuitRepost& operator=(const QuitRepost&) = delete;

  void Take(WPARAM code) {
    taken_ = true;
    code_ = static_cast<int>(code);
  }

 private:
  ui::Window& window_;
  bool taken_ = false;
  int code_ = 0;
};

}  // namespace

void RunModalLoop(ui::Window& window) {
  QuitRepost quit(window);
  while (window.GetHandle() != nullptr) {
    MSG msg;
    // The null filter takes thread messages as well as those of every window of the thread, which
    // is how WakeModalLoop's WM_NULL ends the wait.
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit.Take(msg.wParam);
      return;
    }
    if (got == -1) return;
    TranslateMessage(&msg);
    ui::DispatchUiMessage(msg);
  }
}

void WakeModalLoop() { PostMessageW(nullptr, WM_NULL, 0, 0); }

}  // namespace windows
