// Mutual exclusion. Every lock of the system is a CriticalSection taken through a guard:
// ScopedLock (enter once, may leave early and enter again) or CountedLock (may enter several
// times, leaves as often as it entered). Critical sections are re-entrant for the thread that
// holds them. A guard belongs to one thread and one scope and is never shared.
#pragma once

#include "foundation/base/platform.h"

#if !BAITWARD_WINDOWS
#include <mutex>
#endif

namespace base {

class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter();
  void Leave();

 private:
#if BAITWARD_WINDOWS
  CRITICAL_SECTION section_;
#else
  std::recursive_mutex section_;
#endif
};

class ScopedLock {
 public:
  explicit ScopedLock(CriticalSection* section);
  ~ScopedLock();
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

  void Unlock();  // leave early; nothing when not held
  void Lock();    // enter again; nothing when held

 private:
  CriticalSection* section_;
  bool held_;
};

class CountedLock {
 public:
  CountedLock(CriticalSection* section, bool lockNow);
  ~CountedLock();  // leaves as often as it entered
  CountedLock(const CountedLock&) = delete;
  CountedLock& operator=(const CountedLock&) = delete;

  void Lock();
  int GetCount() const { return count_; }

 private:
  CriticalSection* section_;
  int count_;
};

}  // namespace base
