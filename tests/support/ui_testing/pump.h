// The calling thread's message loop for tests, always with a deadline, so that a window that
// never answers fails the test instead of hanging it. Messages are dispatched with
// DispatchMessageW; WM_QUIT is taken off the queue and reported.
#pragma once

#include <functional>

#include "foundation/base/platform.h"

namespace ui {
namespace testing {

enum class PumpResult { kDone, kTimedOut, kQuit };

// Dispatches messages until done() is true (checked before waiting and after each message),
// WM_QUIT arrives or timeoutMs have passed.
PumpResult PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Dispatches every message that arrives during the given time.
void PumpFor(DWORD ms);

}  // namespace testing
}  // namespace ui
