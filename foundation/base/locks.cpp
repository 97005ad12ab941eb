/*
 * Wraps the system's lock, or a recursive mutex in a native build, and the two guards that pair
 * each entry with a leave. The guards hold a plain pointer, so the section must outlive them.
 */
#include "foundation/base/locks.h"

namespace base {

#if BAITWARD_WINDOWS
CriticalSection::CriticalSection() { InitializeCriticalSection(&section_); }
CriticalSection::~CriticalSection() { DeleteCriticalSection(&section_); }
void CriticalSection::Enter() { EnterCriticalSection(&section_); }
void CriticalSection::Leave() { LeaveCriticalSection(&section_); }
#else
CriticalSection::CriticalSection() = default;
CriticalSection::~CriticalSection() = default;
void CriticalSection::Enter() { section_.lock(); }
void CriticalSection::Leave() { section_.unlock(); }
#endif

ScopedLock::ScopedLock(CriticalSection* section) : section_(section), held_(false) { Lock(); }

ScopedLock::~ScopedLock() { Unlock(); }

void ScopedLock::Unlock() {
  if (held_) {
    section_->Leave();
    held_ = false;
  }
}

void ScopedLock::Lock() {
  if (!held_) {
    section_->Enter();
    held_ = true;
  }
}

CountedLock::CountedLock(CriticalSection* section, bool lockNow) : section_(section), count_(0) {
  if (lockNow) Lock();
}

CountedLock::~CountedLock() {
  for (; count_ > 0; --count_) section_->Leave();
}

void CountedLock::Lock() {
  // Counted only once entered, so that the destructor leaves no more often than this guard
  // entered.
  section_->Enter();
  ++count_;
}

}  // namespace base
