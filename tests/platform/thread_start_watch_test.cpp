/*
 * Checks the listing of threads that have not begun to run and the bounded wait for them. Threads
 * created suspended give a state the tests control: one is resumed and held on an event, the other
 * is never resumed.
 */
#include "tests/support/gtest_main/thread_start_watch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

using test_support::ThreadsNotRunning;
using test_support::WaitUntilThreadsRun;

namespace {

DWORD WINAPI WaitForGate(LPVOID gate) {
  ::WaitForSingleObject(static_cast<HANDLE>(gate), INFINITE);
  return 0;
}

bool Contains(const std::vector<DWORD>& ids, DWORD id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The wait of the test main: a thread counts as running only once Wine has started it, and not
// after it has ended.
TEST(ThreadStartWatchTest, AThreadRunsFromItsStartUntilItEnds) {
  // A manual-reset event, not set at first: the thread stays alive in its wait until SetEvent, so
  // the checks in between cannot race with its end.
  base::ScopedKernelHandle gate(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(gate);
  DWORD id = 0;
  base::ScopedKernelHandle thread(
      ::CreateThread(nullptr, 0, WaitForGate, gate.Get(), CREATE_SUSPENDED, &id));
  ASSERT_TRUE(thread);
  EXPECT_TRUE(Contains(ThreadsNotRunning(), id)) << "created, not yet started";

  ASSERT_NE(static_cast<DWORD>(-1), ::ResumeThread(thread.Get()));
  const std::vector<DWORD> notRunning = WaitUntilThreadsRun(10000);
  EXPECT_FALSE(Contains(notRunning, id)) << "started and waiting on its gate";
  EXPECT_FALSE(Contains(ThreadsNotRunning(), id));

  ::SetEvent(gate.Get());
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread.Get(), 10000));
  EXPECT_FALSE(Contains(ThreadsNotRunning(), id)) << "ended threads are not listed";
}

TEST(ThreadStartWatchTest, TheWaitEndsAtItsBoundAndNamesTheThreadNeverStarted) {
  DWORD id = 0;
  base::ScopedKernelHandle thread(
      ::CreateThread(nullptr, 0, WaitForGate, nullptr, CREATE_SUSPENDED, &id));
  ASSERT_TRUE(thread);
  const DWORD start = ::GetTickCount();
  const std::vector<DWORD> notRunning = WaitUntilThreadsRun(100);
  const DWORD took = ::GetTickCount() - start;
  EXPECT_TRUE(Contains(notRunning, id));
  EXPECT_GE(took, 100u - 16u);  // tick counts may step by 16 ms
  // The thread was never resumed and cannot end by itself; left alone, it would stay among the
  // threads not running. TerminateThread does not wait for the end, so the next line does.
  ASSERT_TRUE(::TerminateThread(thread.Get(), 0));
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread.Get(), 10000));
}
