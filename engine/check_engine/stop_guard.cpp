#include "engine/check_engine/stop_guard.h"

#include "foundation/base/platform.h"

namespace engine {
namespace {

// A claimed worker is about to be ended: it waits for that and never returns.
[[noreturn]] void WaitToBeEnded() {
  for (;;) Sleep(INFINITE);
}

}  // namespace

bool StopGuardState::TryClaim() {
  int32_t expected = kInside;
  return state_.compare_exchange_strong(expected, kClaimed);
}

bool StopGuardState::Enter() {
  int32_t expected = kWorking;
  if (state_.compare_exchange_strong(expected, kInside)) return true;
  // Already inside: a nested guard. Claimed: the outer guard's call has returned into this
  // one after the claim, so the worker waits to be ended like any claimed worker.
  if (expected == kClaimed) WaitToBeEnded();
  return false;
}

void StopGuardState::Leave() {
  int32_t expected = kInside;
  if (!state_.compare_exchange_strong(expected, kWorking)) WaitToBeEnded();
}

}  // namespace engine
