#include "foundation/base/thread.h"

#include <process.h>

#include <atomic>

#include "foundation/base/win32_error.h"

namespace base {

namespace {

std::atomic<ThreadEndHook> g_threadEndHook{nullptr};

// Handed from Start to the new thread. It lives on Start's stack: the new thread copies what
// it needs and signals started; after that the record may be gone.
struct StartRecord {
  Thread* thread;
  HANDLE started;
  uint32_t argument;
};

}  // namespace

void SetThreadEndHook(ThreadEndHook hook) { g_threadEndHook.store(hook); }

Thread::Thread() : id_(0) {}

Thread::~Thread() = default;

void Thread::Start(uint32_t argument) {
  ScopedKernelHandle started(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!started) throw win32::Error();

  StartRecord record{this, started.Get(), argument};
  unsigned id = 0;
  uintptr_t thread = ::_beginthreadex(nullptr, 0, &Thread::Entry, &record, CREATE_SUSPENDED, &id);
  if (thread == 0) throw win32::Error();
  handle_.Reset(reinterpret_cast<HANDLE>(thread));
  id_ = id;

  if (::ResumeThread(handle_.Get()) == static_cast<DWORD>(-1)) {
    handle_.Reset();
    id_ = 0;
    return;
  }

  if (::WaitForSingleObject(started.Get(), INFINITE) == WAIT_FAILED) {
    handle_.Reset();
    id_ = 0;
  }
  started.Reset();
  ::Sleep(1);
}

unsigned __stdcall Thread::Entry(void* startRecord) {
  const StartRecord* record = static_cast<const StartRecord*>(startRecord);
  Thread* thread = record->thread;
  uint32_t argument = record->argument;
  ::SetEvent(record->started);  // the record is not touched after this

  try {
    thread->Run(argument);
  } catch (...) {
    // Nothing can unwind past the thread start: the thread ends quietly.
  }

  try {
    ThreadEndHook hook = g_threadEndHook.load();
    if (hook != nullptr) hook();
  } catch (...) {
  }
  return 0;
}

bool Thread::Join(uint32_t timeoutMs) {
  const DWORD firstWait = ::GetTickCount();
  DWORD remaining = timeoutMs;
  for (;;) {
    switch (::WaitForSingleObjectEx(handle_.Get(), remaining, TRUE)) {
      case WAIT_OBJECT_0:
      case WAIT_ABANDONED:
        return true;
      case WAIT_TIMEOUT:
        return false;
      case WAIT_IO_COMPLETION: {
        if (timeoutMs == kInfinite) continue;
        // Unsigned difference: right across the wrap of the tick count.
        const DWORD elapsed = ::GetTickCount() - firstWait;
        if (elapsed > timeoutMs) return false;
        remaining = timeoutMs - elapsed;
        continue;
      }
      default:
        throw win32::Error();
    }
  }
}

}  // namespace base
