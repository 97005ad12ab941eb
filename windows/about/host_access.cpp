/*
 * Two atomics hold the installed function pointers, and each getter calls through whatever it
 * finds there, answering null when nothing is installed.
 */
#include "windows/about/host_access.h"

#include <atomic>

namespace windows {

namespace {

std::atomic<HostMainWindowFunction> g_main_window{nullptr};
std::atomic<HostCountersLockFunction> g_counters_lock{nullptr};

}  // namespace

void SetHostAccess(HostMainWindowFunction mainWindow, HostCountersLockFunction countersLock) {
  g_main_window.store(mainWindow);
  g_counters_lock.store(countersLock);
}

HWND HostMainWindow() {
  // One load serves the test and the call, so a removal in between cannot lead to a call through
  // null.
  HostMainWindowFunction function = g_main_window.load();
  return function ? function() : nullptr;
}

base::CriticalSection* HostCountersLock() {
  HostCountersLockFunction function = g_counters_lock.load();
  return function ? function() : nullptr;
}

}  // namespace windows
