// Acting inside a modal loop: a thread timer runs the steps of a script, one after the other,
// from within whatever loop dispatches the thread's messages (the About or settings window's
// own loop included). A step returns true when it is done, false to be called again on the
// next tick. A watchdog ends a script that has not finished in time: it runs the script's
// rescue (which closes the modal window) and marks the script as timed out, so a window that
// never closes fails its test instead of hanging it. One script at a time per thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/base/platform.h"

namespace windows {
namespace testing {

class ModalScript {
 public:
  using Step = std::function<bool()>;

  ModalScript(std::vector<Step> steps, std::function<void()> rescue, DWORD timeoutMs = 10000,
              UINT intervalMs = 50);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  bool Finished() const { return next_ >= steps_.size(); }
  bool TimedOut() const { return timed_out_; }
  // Which step was running when the watchdog struck.
  size_t StepReached() const { return next_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  void Tick();

  std::vector<Step> steps_;
  std::function<void()> rescue_;
  DWORD deadline_;
  size_t next_;
  bool timed_out_;
  bool in_step_;
  UINT_PTR timer_;
};

}  // namespace testing
}  // namespace windows
