#include "foundation/base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/scoped_handle.h"
#include "foundation/base/win32_error.h"

namespace {

using base::ScopedKernelHandle;
using base::Thread;

using Clock = std::chrono::steady_clock;

long MillisecondsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

ScopedKernelHandle ManualEvent() {
  return ScopedKernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

// A real handle to the calling thread, for QueueUserAPC from other threads.
ScopedKernelHandle CurrentThreadHandle() {
  HANDLE h = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &h, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
  return ScopedKernelHandle(h);
}

std::atomic<int> g_apcCount{0};
void __stdcall CountApc(ULONG_PTR) { ++g_apcCount; }

// The end hook records the thread it ran on.
std::atomic<DWORD> g_hookThread{0};
std::atomic<int> g_hookCalls{0};
void RecordThreadEnd() {
  g_hookThread = ::GetCurrentThreadId();
  ++g_hookCalls;
}

// Records its argument and thread, then holds until the gate opens (when one is given).
class RecordingThread : public Thread {
 public:
  explicit RecordingThread(HANDLE gate = nullptr) : gate_(gate) {}
  void Run(uint32_t argument) override {
    seen_ = argument;
    run_thread_ = ::GetCurrentThreadId();
    if (gate_ != nullptr) ::WaitForSingleObject(gate_, INFINITE);
  }
  uint32_t seen_ = 0xDEADBEEF;
  DWORD run_thread_ = 0;

 private:
  HANDLE gate_;
};

TEST(ThreadTest, EachStartHandsItsOwnArgumentToItsThread) {
  // One loop variable, many threads alive at once: Start's record lives on Start's stack and
  // is rewritten by the next Start, so a thread that took its argument late would see another.
  constexpr uint32_t kThreads = 24;
  ScopedKernelHandle gate = ManualEvent();
  std::vector<std::unique_ptr<RecordingThread>> threads;
  for (uint32_t i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<RecordingThread>(gate.Get()));
    threads.back()->Start(i);
    EXPECT_NE(nullptr, threads.back()->GetHandle());
    EXPECT_FALSE(threads.back()->Join(0)) << "Start waits for the argument, not for Run";
  }
  ::SetEvent(gate.Get());
  for (uint32_t i = 0; i < kThreads; ++i) {
    ASSERT_TRUE(threads[i]->Join(Thread::kInfinite));
    EXPECT_EQ(i, threads[i]->seen_);
    EXPECT_EQ(threads[i]->GetId(), threads[i]->run_thread_);
  }
}

// Throws what it is told to once it has recorded its thread.
class ThrowingThread : public Thread {
 public:
  enum class Throw { kNothing, kBaseException, kWin32Error, kInt };
  explicit ThrowingThread(Throw what) : what_(what) {}
  void Run(uint32_t) override {
    run_thread_ = ::GetCurrentThreadId();
    switch (what_) {
      case Throw::kNothing: return;
      case Throw::kBaseException: throw base::core::Exception();
      case Throw::kWin32Error: throw base::win32::Error(ERROR_ACCESS_DENIED);
      case Throw::kInt: throw 42;
    }
  }
  DWORD run_thread_ = 0;

 private:
  Throw what_;
};

TEST(ThreadTest, RunEndsQuietlyWhateverItThrowsAndTheEndHookRunsOnItsThread) {
  struct Case {
    const char* what;
    ThrowingThread::Throw thrown;
  };
  const Case cases[] = {
      {"Run returns", ThrowingThread::Throw::kNothing},
      {"Run throws base::core::Exception", ThrowingThread::Throw::kBaseException},
      {"Run throws base::win32::Error", ThrowingThread::Throw::kWin32Error},
      {"Run throws an int", ThrowingThread::Throw::kInt},
  };
  base::SetThreadEndHook(RecordThreadEnd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_hookThread = 0;
    g_hookCalls = 0;
    ThrowingThread thread(c.thrown);
    thread.Start(0);
    EXPECT_TRUE(thread.Join(Thread::kInfinite));
    EXPECT_EQ(1, g_hookCalls.load());
    EXPECT_EQ(thread.run_thread_, g_hookThread.load());
    EXPECT_NE(::GetCurrentThreadId(), g_hookThread.load());
  }
  base::SetThreadEndHook(nullptr);

  // Without a hook a thread simply ends.
  g_hookCalls = 0;
  ThrowingThread thread(ThrowingThread::Throw::kInt);
  thread.Start(0);
  EXPECT_TRUE(thread.Join(Thread::kInfinite));
  EXPECT_EQ(0, g_hookCalls.load());
}

// Queues an APC to a target thread, then waits a period, until stopped or done; so the last
// APC comes a period before the end.
class ApcPump : public Thread {
 public:
  ApcPump(HANDLE target, DWORD periodMs, HANDLE stop)
      : target_(target), period_(periodMs), stop_(stop) {}
  void Run(uint32_t maxApcs) override {
    for (uint32_t n = 0; n < maxApcs; ++n) {
      ::QueueUserAPC(&CountApc, target_, 0);
      if (::WaitForSingleObject(stop_, period_) != WAIT_TIMEOUT) return;
    }
  }

 private:
  HANDLE target_;
  DWORD period_;
  HANDLE stop_;
};

TEST(ThreadTest, JoinKeepsItsTimeOutAcrossApcs) {
  ScopedKernelHandle self = CurrentThreadHandle();
  ASSERT_TRUE(self);

  {
    SCOPED_TRACE("time-out 0 on a running thread: false at once");
    ScopedKernelHandle gate = ManualEvent();
    RecordingThread running(gate.Get());
    running.Start(0);
    // A call may be held up by the machine (a Wine server call on a loaded machine took 19 ms);
    // a Join that waited would be slow every time: the fastest of a few calls must be at once.
    long fastest = 0;
    for (int call = 0; call < 5; ++call) {
      Clock::time_point start = Clock::now();
      EXPECT_FALSE(running.Join(0));
      long took = MillisecondsSince(start);
      if (call == 0 || took < fastest) fastest = took;
    }
    EXPECT_LT(fastest, 20);
    std::printf("Join(0) on a running thread: %ld ms (fastest of 5)\n", fastest);
    ::SetEvent(gate.Get());
    EXPECT_TRUE(running.Join(Thread::kInfinite));
  }
  {
    SCOPED_TRACE("infinite time-out: APCs restart the wait, true when the thread ends");
    // The pump is the joined thread itself: five APCs 50 ms apart, then it ends.
    ScopedKernelHandle never = ManualEvent();
    ApcPump pump(self.Get(), 50, never.Get());
    g_apcCount = 0;
    Clock::time_point start = Clock::now();
    pump.Start(5);
    EXPECT_TRUE(pump.Join(Thread::kInfinite));
    long took = MillisecondsSince(start);
    EXPECT_EQ(5, g_apcCount.load());
    EXPECT_GE(took, 240);
    std::printf("Join(INFINITE) across %d APCs: %ld ms\n", g_apcCount.load(), took);
  }
  {
    SCOPED_TRACE("300 ms with an APC every 50 ms: false after about 300 ms");
    // The pump gives up after 40 APCs (2 s or more), so a wait that restarted its full time-out
    // on every APC ends after the last of them, 300 ms after the pump ended, instead of hanging.
    // A wait that keeps its time-out ends while APCs still come, whatever the machine's load.
    ScopedKernelHandle gate = ManualEvent();
    RecordingThread running(gate.Get());
    running.Start(0);
    ScopedKernelHandle stop = ManualEvent();
    ApcPump pump(self.Get(), 50, stop.Get());
    pump.Start(40);
    g_apcCount = 0;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(running.Join(300));
    long took = MillisecondsSince(start);
    int apcs = g_apcCount.load();
    EXPECT_GE(took, 270);  // tick counts may step by 16 ms
    EXPECT_LT(apcs, 40) << "the wait must end while APCs still come, not restart on each";
    EXPECT_LT(took, 2000) << "the wait must end before the pump could give up";
    EXPECT_GE(apcs, 3) << "the APCs must have come during the wait";
    std::printf("Join(300) with an APC every 50 ms: false after %ld ms, %d APCs\n", took, apcs);
    ::SetEvent(stop.Get());
    ::SetEvent(gate.Get());
    EXPECT_TRUE(pump.Join(Thread::kInfinite));
    EXPECT_TRUE(running.Join(Thread::kInfinite));
    ::SleepEx(0, TRUE);  // APCs still queued run here, while their counter lives
  }
}

TEST(ThreadTest, JoinWithoutAThreadThrows) {
  RecordingThread never;
  try {
    (void)never.Join(0);
    ADD_FAILURE() << "no exception";
  } catch (const base::win32::Error& e) {
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INVALID_HANDLE), e.GetCode());
  }
}

TEST(ThreadTest, DestroyingTheObjectNeitherWaitsForNorStopsTheThread) {
  // Run touches nothing of the object after the gate, so the object may go first.
  static HANDLE gate;
  static std::atomic<bool> finished;
  class Detached : public Thread {
    void Run(uint32_t) override {
      ::WaitForSingleObject(gate, INFINITE);
      finished = true;
    }
  };
  ScopedKernelHandle gateEvent = ManualEvent();
  gate = gateEvent.Get();
  finished = false;

  HANDLE copy = nullptr;
  {
    auto thread = std::make_unique<Detached>();
    thread->Start(0);
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), thread->GetHandle(),
                                  ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
    Clock::time_point start = Clock::now();
    thread.reset();
    // The thread waits on the gate until the end of the test: a destructor that waited for it
    // would not return at all, and one that waited with a time-out would take far longer than
    // this bound, which only leaves room for a loaded machine.
    EXPECT_LT(MillisecondsSince(start), 1000);
  }
  ScopedKernelHandle threadCopy(copy);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(threadCopy.Get(), 50));
  ::SetEvent(gate);
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(threadCopy.Get(), 5000));
  EXPECT_TRUE(finished.load());
}

}  // namespace
