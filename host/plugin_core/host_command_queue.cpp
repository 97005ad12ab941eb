/*
 * Recognises the command messages and pairs each one posted with a record in a deque. Post appends
 * at the back and Take removes from the front under the same lock, so Take cannot see a record
 * whose message failed to post. SetWindow has to come first, because Post refuses without a
 * window.
 */
#include "host/plugin_core/host_command_queue.h"

#include <new>

#include "host/plugin_core/host_command.h"

namespace host {

bool IsHostCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0) return false;
  // Only the low word decides; the argument in the high word is not checked.
  switch (LOWORD(wParam)) {
    case kHostShowReport:
    case kHostStatus:
    case kHostRatePhishing:
    case kHostRateNotPhishing:
    case kHostRateAsk:
    case kHostDeleteMail:
    case kHostMassMove:
    case kHostRunFinished:
      return true;
    default:
      return false;
  }
}

void HostCommandQueue::SetWindow(HWND window) {
  base::ScopedLock hold(&lock_);
  window_ = window;
  if (!window) records_.clear();
}

HWND HostCommandQueue::GetWindow() {
  base::ScopedLock hold(&lock_);
  return window_;
}

bool HostCommandQueue::Post(uint16_t id, uint16_t argument) {
  base::ScopedLock hold(&lock_);
  // PostMessageW(NULL) would reach the posting thread's own queue.
  if (!window_) return false;
  try {
    records_.push_back({id, argument});
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!PostMessageW(window_, WM_COMMAND, MakeHostCommandParam(id, argument), 0)) {
    // The lock is still held, so the last record is the one just added.
    records_.pop_back();
    return false;
  }
  return true;
}

bool HostCommandQueue::Take(HostCommandRecord* record) {
  base::ScopedLock hold(&lock_);
  if (records_.empty()) return false;
  *record = records_.front();
  records_.pop_front();
  return true;
}

void HostCommandQueue::Clear() {
  base::ScopedLock hold(&lock_);
  records_.clear();
}

size_t HostCommandQueue::GetCount() {
  base::ScopedLock hold(&lock_);
  return records_.size();
}

}  // namespace host
