#include "tests/support/gtest_main/thread_start_watch.h"

#include <tlhelp32.h>

#include <algorithm>

#include "foundation/base/scoped_handle.h"

namespace test_support {
namespace {

// Ids of the threads between their attach and detach notifications. Allocated on first use and
// never freed: notifications come until the last thread has ended, after static destructors.
SRWLOCK g_lock = SRWLOCK_INIT;
std::vector<DWORD>* g_running = nullptr;

void NTAPI OnThreadNotification(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_PROCESS_ATTACH && reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH)
    return;
  const DWORD id = ::GetCurrentThreadId();
  ::AcquireSRWLockExclusive(&g_lock);
  try {
    if (!g_running) g_running = new std::vector<DWORD>();
    if (reason == DLL_THREAD_DETACH) {
      g_running->erase(std::remove(g_running->begin(), g_running->end(), id), g_running->end());
    } else {
      g_running->push_back(id);
    }
  } catch (...) {
    // Out of memory: the thread is reported as not running, so the wait ends at its bound.
  }
  ::ReleaseSRWLockExclusive(&g_lock);
}

bool IsRunning(DWORD id) {
  ::AcquireSRWLockShared(&g_lock);
  const bool running =
      g_running && std::find(g_running->begin(), g_running->end(), id) != g_running->end();
  ::ReleaseSRWLockShared(&g_lock);
  return running;
}

}  // namespace
}  // namespace test_support

// The loader calls every callback between the C runtime's .CRT$XLA and .CRT$XLZ markers of the
// program for each thread that starts or ends.
extern "C" __attribute__((section(".CRT$XLT"), used))
const PIMAGE_TLS_CALLBACK baitward_thread_start_watch = &test_support::OnThreadNotification;

namespace test_support {

std::vector<DWORD> ThreadsNotRunning() {
  std::vector<DWORD> notRunning;
  base::ScopedKernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return notRunning;
  const DWORD process = ::GetCurrentProcessId();
  const DWORD self = ::GetCurrentThreadId();
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more;
       more = ::Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self) continue;
    if (!IsRunning(entry.th32ThreadID)) notRunning.push_back(entry.th32ThreadID);
  }
  return notRunning;
}

std::vector<DWORD> WaitUntilThreadsRun(DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    std::vector<DWORD> notRunning = ThreadsNotRunning();
    // Unsigned difference: right across the wrap of the tick count.
    if (notRunning.empty() || ::GetTickCount() - start >= timeoutMs) return notRunning;
    ::Sleep(1);
  }
}

}  // namespace test_support
