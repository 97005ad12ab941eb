// The stop guard's state: a claim succeeds only inside a guard, nested guards count once, and a
// worker that leaves its guard after the claim stays there until it is ended.
#include "engine/check_engine/stop_guard.h"

#include <gtest/gtest.h>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace engine {
namespace {

TEST(StopGuardTest, ClaimOnlyInsideAGuard) {
  StopGuardState state;
  EXPECT_FALSE(state.TryClaim()) << "outside every guard";
  {
    StopGuard outer(state);
    EXPECT_EQ(StopGuardState::kInside, state.Get());
    {
      StopGuard inner(state);
      EXPECT_EQ(StopGuardState::kInside, state.Get());
    }
    EXPECT_EQ(StopGuardState::kInside, state.Get()) << "the inner guard leaves nothing";
  }
  EXPECT_EQ(StopGuardState::kWorking, state.Get());
  EXPECT_FALSE(state.TryClaim());
}

struct GuardedCall {
  StopGuardState* state;
  base::ScopedKernelHandle entered{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  base::ScopedKernelHandle returns{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  volatile LONG left = 0;
};

// An outside call that returns when the test says so.
DWORD WINAPI CallInsideGuard(void* argument) {
  auto* call = static_cast<GuardedCall*>(argument);
  {
    StopGuard guard(*call->state);
    SetEvent(call->entered.Get());
    WaitForSingleObject(call->returns.Get(), INFINITE);
  }
  InterlockedExchange(&call->left, 1);
  return 0;
}

TEST(StopGuardTest, AWorkerLeavingAClaimedGuardWaitsToBeEnded) {
  StopGuardState state;
  GuardedCall call;
  call.state = &state;
  base::ScopedKernelHandle thread(CreateThread(nullptr, 0, CallInsideGuard, &call, 0, nullptr));
  ASSERT_TRUE(thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(call.entered.Get(), 30000));

  ASSERT_TRUE(state.TryClaim());
  EXPECT_FALSE(state.TryClaim()) << "claimed once";
  SetEvent(call.returns.Get());  // the outside call returns into the claimed guard
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(thread.Get(), 300));
  EXPECT_EQ(0, call.left) << "the worker went on past a claimed guard";

  ASSERT_TRUE(TerminateThread(thread.Get(), 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.Get(), 30000));
  state.Reset();
  EXPECT_EQ(StopGuardState::kWorking, state.Get());
}

}  // namespace
}  // namespace engine
