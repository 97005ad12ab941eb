/*
 * Runs the thread's messages in turns: test the condition, dispatch what is queued, then sleep
 * until new input or the deadline. The condition is tested first, so one that already holds
 * returns before any message is dispatched.
 */
#include "tests/support/ui_testing/pump.h"

namespace ui {
namespace testing {

namespace {

// Dispatches what is queued now; false when WM_QUIT came.
bool DispatchQueued(const std::function<bool()>& done, bool* finished) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // Stops at the message that met the condition and leaves the rest queued for the next pump.
    if (done && done()) {
      *finished = true;
      return true;
    }
  }
  return true;
}

}  // namespace

PumpResult PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (done && done()) return PumpResult::kDone;
    bool finished = false;
    if (!DispatchQueued(done, &finished)) return PumpResult::kQuit;
    if (finished) return PumpResult::kDone;
    const ULONGLONG now = GetTickCount64();
    // A last test at the deadline, and the guard that keeps the unsigned subtraction below from
    // wrapping.
    if (now >= deadline) return done && done() ? PumpResult::kDone : PumpResult::kTimedOut;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                              QS_ALLINPUT);
  }
}

// With no condition, only the deadline or WM_QUIT ends the loop.
void PumpFor(DWORD ms) { PumpUntil(nullptr, ms); }

}  // namespace testing
}  // namespace ui
