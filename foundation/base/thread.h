// A thread base class: a derived class implements Run, Start launches it on a new thread and
// returns once that thread has taken its argument, and Join waits for the thread's end with a
// time-out.
//
// Threads: Start, Join and the destructor are called by the thread that owns the object; Run
// runs on the new thread. The object must outlive Run: the destructor closes the thread's
// handle but neither waits for the thread nor stops it.
//
// Every exception that escapes Run is dropped on the new thread (it cannot unwind through the
// thread start). When Run has returned, the thread-end hook runs on the same thread: the
// window toolkit installs its release of the thread's per-thread state there, so a thread
// that used toolkit windows leaves nothing behind.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace base {

// Called on every Thread's own thread after Run, before the thread ends; it must not throw.
// Null (the default) calls nothing. Installing it is atomic, so a thread that ends at the
// same time calls either the old or the new function.
using ThreadEndHook = void (*)();
void SetThreadEndHook(ThreadEndHook hook);

class Thread {
 public:
  // The time-out that never expires.
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs on the new thread with Start's argument.
  virtual void Run(uint32_t argument) = 0;

  // Starts a thread that calls Run(argument) and returns once that thread has the argument.
  // A failed creation throws base::win32::Error. When the new thread cannot be resumed, or
  // the wait for it fails, no thread is kept: the handle is null afterwards and Join throws.
  void Start(uint32_t argument);

  // Waits until the thread has ended (true) or timeoutMs have passed (false). The wait is
  // alertable: I/O completion routines and APCs of the calling thread run during it, and the
  // time they take counts against the time-out. Without a thread the wait fails and throws
  // base::win32::Error.
  [[nodiscard]] bool Join(uint32_t timeoutMs);

  HANDLE GetHandle() const { return handle_.Get(); }
  uint32_t GetId() const { return id_; }

 private:
  static unsigned __stdcall Entry(void* startRecord);

  ScopedKernelHandle handle_;  // null when no thread runs
  uint32_t id_;
};

}  // namespace base
