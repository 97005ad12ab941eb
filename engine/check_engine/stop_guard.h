// The stop guard: how a worker that is stuck in an outside call can be ended by force without
// dying where it holds a lock.
//
// The worker puts a StopGuard around each outside call that cannot be cancelled (a WHOIS
// query, a name lookup, a network request) and holds no lock of ours inside it. The thread
// that stops the worker may end it by force only after it has claimed the state, and it can
// claim it only while the worker is inside a guard. A worker that leaves its guard after the
// claim waits there to be ended, so it never runs on into code that takes a lock.
//
// States (one interlocked value): working (outside every guard) → inside (a guard is open) →
// working again, or inside → claimed (by the stopping thread; final until Reset).
//
// Threads: Enter and Leave (through StopGuard) on the worker thread only; TryClaim and Reset on
// the stopping thread. Guards may nest; only the outermost one changes the state.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class StopGuardState {
 public:
  enum State : int32_t { kWorking = 0, kInside = 1, kClaimed = 2 };

  StopGuardState() = default;
  StopGuardState(const StopGuardState&) = delete;
  StopGuardState& operator=(const StopGuardState&) = delete;

  // True when the worker is inside a guard and has now been claimed: it will not leave the
  // guard again, and may be ended.
  [[nodiscard]] bool TryClaim();
  // Back to working, for a new thread; only while no thread uses the state.
  void Reset() { state_.store(kWorking); }
  State Get() const { return static_cast<State>(state_.load()); }

 private:
  friend class StopGuard;
  // True when this call opened the guard (false for a nested one).
  bool Enter();
  void Leave();

  std::atomic<int32_t> state_{kWorking};
};

class StopGuard {
 public:
  explicit StopGuard(StopGuardState& state) : state_(state), outermost_(state.Enter()) {}
  ~StopGuard() {
    if (outermost_) state_.Leave();
  }
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;

 private:
  StopGuardState& state_;
  bool outermost_;
};

}  // namespace engine
