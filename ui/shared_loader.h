// One process-wide instance of a loader object (ThemeApi, AlphaBlendApi), built on first use
// under a lock and destroyed by Unload. Get after Unload builds a new one. The instance is
// never built from DllMain: its constructor loads libraries, which must not happen under the
// loader lock.
#pragma once

#include <atomic>

#include "foundation/base/locks.h"

namespace ui {

template <typename T>
class SharedLoader {
 public:
  const T& Get() {
    T* instance = instance_.load(std::memory_order_acquire);
    if (instance) return *instance;
    base::ScopedLock lock(&lock_);
    instance = instance_.load(std::memory_order_relaxed);
    if (!instance) {
      instance = new T();
      instance_.store(instance, std::memory_order_release);
    }
    return *instance;
  }

  void Unload() noexcept {
    base::ScopedLock lock(&lock_);
    delete instance_.exchange(nullptr);
  }

 private:
  base::CriticalSection lock_;
  std::atomic<T*> instance_{nullptr};
};

}  // namespace ui
