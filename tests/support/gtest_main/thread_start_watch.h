// Which threads of this process are not (or no longer) running their own code: created but
// still being started, or past their thread-detach work and on their way out.
//
// Under Wine a process that ends while one of its threads is still being started can die of
// SIGSEGV inside Wine (seen under load: the thread, still in Wine's start-up before any code of
// its own, takes the signal that stops it and crashes in Wine's signal handler). GoogleTest starts such threads itself: on Windows its
// thread-local values (SCOPED_TRACE, a failure's reporter, gmock's sequences) start a watcher
// thread per thread that uses them, the first time they are used, so a case whose last act is a
// SCOPED_TRACE ends the program moments after a thread was created. The test main therefore
// waits, once the results are written, until every thread has started before it returns.
//
// A thread counts as running from its thread-attach notification (a TLS callback of the
// program, called on the new thread once Wine has set it up) to its thread-detach notification;
// the thread that started the program counts as running from the start. Threads are listed
// with a Toolhelp snapshot. The notifications may come on any thread; the functions may be
// called from any thread and never count the calling thread.
#pragma once

#include <vector>

#include "foundation/base/platform.h"

namespace test_support {

// Ids of this process's threads, other than the caller, that are not running their own code.
// Empty when no snapshot can be taken.
std::vector<DWORD> ThreadsNotRunning();

// Waits until ThreadsNotRunning() is empty or timeoutMs have passed; returns the ids that were
// still not running at the end (empty: every thread runs).
[[nodiscard]] std::vector<DWORD> WaitUntilThreadsRun(DWORD timeoutMs);

}  // namespace test_support
