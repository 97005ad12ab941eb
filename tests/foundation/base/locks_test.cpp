/*
 * Checks the scoped and the counted lock on one critical section, by asking from a second thread
 * whether the section is free after each step. The last test shows that the lock really keeps
 * threads apart.
 */
#include "foundation/base/locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using base::CountedLock;
using base::CriticalSection;
using base::ScopedLock;

namespace {

// True when another thread can take the section right now.
bool FreeForOthers(CriticalSection& section) {
  // The question needs another thread, because the owner of a critical section can enter it again
  // and would get a yes while holding it. The join comes before the result is read.
  std::atomic<bool> got{false};
  std::thread other([&] {
    if (TryEnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(&section))) {
      got = true;
      section.Leave();
    }
  });
  other.join();
  return got;
}

}  // namespace

TEST(LocksTest, ScopedLockHoldsAndLeavesOnce) {
  CriticalSection section;
  {
    ScopedLock lock(&section);
    EXPECT_FALSE(FreeForOthers(section));
    lock.Unlock();
    EXPECT_TRUE(FreeForOthers(section));
    lock.Unlock();  // a second unlock leaves nothing
    lock.Lock();
    lock.Lock();  // already held: enters nothing more
    EXPECT_FALSE(FreeForOthers(section));
  }
  EXPECT_TRUE(FreeForOthers(section));
  {
    ScopedLock early(&section);
    early.Unlock();
  }  // the destructor does not leave again
  EXPECT_TRUE(FreeForOthers(section));
}

TEST(LocksTest, CountedLockLeavesAsOftenAsItEntered) {
  CriticalSection section;
  { CountedLock idle(&section, false); }
  EXPECT_TRUE(FreeForOthers(section));
  {
    CountedLock lock(&section, true);
    lock.Lock();
    // Two entries are counted, so the destructor must leave twice; leaving once would keep the
    // section closed to others.
    EXPECT_EQ(2, lock.GetCount());
    {
      ScopedLock nested(&section);  // re-entrant for the owning thread
    }
    EXPECT_FALSE(FreeForOthers(section));
  }
  EXPECT_TRUE(FreeForOthers(section));
}

TEST(LocksTest, ExcludesOtherThreads) {
  CriticalSection section;
  long counter = 0;
  std::thread threads[4];
  for (auto& t : threads) {
    t = std::thread([&] {
      for (int i = 0; i < 50000; ++i) {
        ScopedLock lock(&section);
        // Read and write are separate steps, so two threads inside at once would lose an increment
        // and the sum would fall below 4 x 50000.
        long seen = counter;
        counter = seen + 1;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(200000, counter);
}
