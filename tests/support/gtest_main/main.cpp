// The main of every test program: GoogleTest's own, and before the process ends, the thread
// that GoogleTest keeps watching the main thread is ended and waited for.
//
// GoogleTest on Windows watches every thread that holds one of its thread-local values
// (SCOPED_TRACE makes one) with a thread of its own, which waits for that thread to end.
// The main thread's watcher is still waiting when the process exits, and under Wine 8.0 a
// thread that the exit stops while it waits in the server can take the process down with
// SIGSEGV inside Wine's exit (seen: about one run in forty under load, after every test had
// passed). The watcher holds no lock while it waits, so ending it is safe; nothing else is
// touched. Runs on the main thread only.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

#include <tlhelp32.h>

namespace {

std::vector<DWORD> OtherThreads() {
  std::vector<DWORD> ids;
  base::ScopedKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot.IsValid()) return ids;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  const DWORD process = GetCurrentProcessId();
  const DWORD self = GetCurrentThreadId();
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self)
      ids.push_back(entry.th32ThreadID);
  }
  return ids;
}

// The watcher of the main thread: the thread that its first thread-local value starts.
std::vector<DWORD> StartMainThreadWatcher() {
  const std::vector<DWORD> before = OtherThreads();
  { SCOPED_TRACE("test program start"); }
  std::vector<DWORD> started;
  for (DWORD id : OtherThreads()) {
    bool old = false;
    for (DWORD b : before) old = old || b == id;
    if (!old) started.push_back(id);
  }
  return started;
}

void EndThreads(const std::vector<DWORD>& ids) {
  // Bounded: a watcher that does not end within this time is left to the exit.
  constexpr DWORD kEndWaitMs = 2000;
  for (DWORD id : ids) {
    base::ScopedKernelHandle thread(OpenThread(THREAD_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!thread.IsValid()) continue;
    if (TerminateThread(thread.Get(), 0)) WaitForSingleObject(thread.Get(), kEndWaitMs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("Running main() from %s\n", __FILE__);
  testing::InitGoogleTest(&argc, argv);
  const std::vector<DWORD> watchers = StartMainThreadWatcher();
  const int result = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  EndThreads(watchers);
  return result;
}
