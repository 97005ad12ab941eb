// The records behind the command window's HostCommand messages. Posting queues a record
// {id, argument} and posts the WM_COMMAND under one lock, so a message's record is always
// queued before the message can arrive; the window's procedure takes the records one at a
// time, oldest first. A HostCommand message that finds no record came from somewhere else (a
// command of the mail client's own, another process) and runs nothing.
//
// Threads: Post on any thread (the worker posts 721 and 740); Take, Clear and the command
// window on the user-interface thread. The lock is the innermost of the plug-in core: nothing
// but the queue and PostMessageW runs under it.
#pragma once

#include <cstdint>
#include <deque>

#include "foundation/base/locks.h"
#include "foundation/base/platform.h"

namespace host {

struct HostCommandRecord {
  uint16_t id;
  uint16_t argument;
};

class HostCommandQueue {
 public:
  HostCommandQueue() = default;
  HostCommandQueue(const HostCommandQueue&) = delete;
  HostCommandQueue& operator=(const HostCommandQueue&) = delete;

  // Sets the window that gets the messages; NULL (detached) also drops the waiting records.
  void SetWindow(HWND window);
  HWND GetWindow();
  // Queues the record and posts its message. False without a window, when memory runs out
  // or the post fails; nothing is queued then.
  [[nodiscard]] bool Post(uint16_t id, uint16_t argument);
  // The oldest record; false when none waits.
  [[nodiscard]] bool Take(HostCommandRecord* record);
  void Clear();
  size_t GetCount();

 private:
  base::CriticalSection lock_;
  HWND window_ = nullptr;
  std::deque<HostCommandRecord> records_;
};

}  // namespace host
