// Per-thread state: two threads with their own windows and states, release (twice, and a new
// state afterwards), and the release at the end of a base::Thread.
#include "ui/thread_ui_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/base/thread.h"
#include "tests/ui/window_test_support.h"
#include "ui/tooltip.h"
#include "ui/window.h"

using ui::GetThreadUiState;
using ui::Window;
using ui_window_tests::FilledWindow;
using ui_window_tests::Params;

namespace {

// The second thread copies its findings into locals captured by reference, and the checks run
// after join(), when nothing writes to them any more.
TEST(ThreadUiStateTest, TwoThreadsKeepTheirOwnWindowsAndStates) {
  FilledWindow mine;
  mine.Create(Params(WS_POPUP, 0, 0, 30, 30));
  ui::ThreadUiState* mainState = GetThreadUiState(false);
  ASSERT_NE(nullptr, mainState);

  ui::ThreadUiState* otherState = nullptr;
  HWND otherHwnd = nullptr;
  // Each flag starts as the opposite of what is expected, so a lambda that never set them would
  // fail the checks.
  bool otherFindsMine = true, otherFindsOwn = false, stateBeforeWindow = true;
  std::thread other([&] {
    stateBeforeWindow = GetThreadUiState(false) != nullptr;
    FilledWindow theirs;
    theirs.Create(Params(WS_POPUP, 0, 0, 30, 30));
    otherHwnd = theirs.GetHandle();
    otherState = GetThreadUiState(false);
    otherFindsOwn = otherState->registry.Find(otherHwnd) == &theirs;
    otherFindsMine = otherState->registry.Find(mine.GetHandle()) != nullptr;
    DestroyWindow(theirs.GetHandle());
    // A plain std::thread releases its state by hand here, after its window is gone. From then on
    // otherState is only good for comparing addresses and must not be dereferenced.
    ui::ReleaseThreadUiState();
  });
  other.join();
  EXPECT_FALSE(stateBeforeWindow);
  EXPECT_NE(mainState, otherState);
  EXPECT_TRUE(otherFindsOwn);
  EXPECT_FALSE(otherFindsMine);
  EXPECT_EQ(&mine, mainState->registry.Find(mine.GetHandle()));
  EXPECT_EQ(nullptr, mainState->registry.Find(otherHwnd));
}

TEST(ThreadUiStateTest, ReleaseIsHarmlessTwiceAndANewStateFollows) {
  // This needs a thread that has no state yet: even with true, GetThreadTooltip makes no state of
  // its own and returns null.
  EXPECT_EQ(nullptr, ui::GetThreadTooltip(true)) << "no state: no tooltip is made";
  ui::ReleaseThreadUiState();  // no state yet
  HWND tooltipWindow = nullptr;
  {
    FilledWindow w;
    w.Create(Params(WS_POPUP, 0, 0, 30, 30));
    ui::Tooltip* tooltip = ui::GetThreadTooltip(true);
    ASSERT_NE(nullptr, tooltip);
    // The handle is kept as a plain value because the Tooltip object itself goes with the state,
    // and IsWindow can still be asked about it afterwards.
    tooltipWindow = tooltip->GetHandle();
    EXPECT_TRUE(IsWindow(tooltipWindow));
  }
  ui::ReleaseThreadUiState();
  EXPECT_FALSE(IsWindow(tooltipWindow)) << "the state's tooltip goes with it";
  EXPECT_EQ(nullptr, GetThreadUiState(false));
  ui::ReleaseThreadUiState();
  EXPECT_EQ(nullptr, GetThreadUiState(false));

  FilledWindow again(RGB(0, 200, 0));
  again.Create(Params(WS_POPUP, 0, 0, 30, 30));
  ui::ThreadUiState* fresh = GetThreadUiState(false);
  ASSERT_NE(nullptr, fresh);
  EXPECT_EQ(&again, fresh->registry.Find(again.GetHandle()));
  EXPECT_EQ(nullptr, fresh->tooltip);
}

// Records on which thread the state's tooltip was deleted.
std::atomic<DWORD> g_tooltip_deleted_on{0};

// Put in place of the state's own tooltip, its destructor reveals which thread ran the release.
class RecordingTooltip : public ui::Tooltip {
 public:
  ~RecordingTooltip() override { g_tooltip_deleted_on = GetCurrentThreadId(); }
};

class ToolkitThread : public base::Thread {
 public:
  void Run(uint32_t) override {
    id = GetCurrentThreadId();
    FilledWindow w;
    w.Create(Params(WS_POPUP, 0, 0, 30, 30));
    GetThreadUiState(false)->tooltip.reset(new RecordingTooltip);
    // Only the window is destroyed here. The state and its tooltip are left in place on purpose,
    // so that their release can come only from the end of the thread.
    DestroyWindow(w.GetHandle());
  }
  std::atomic<DWORD> id{0};
};

TEST(ThreadUiStateTest, AThreadThatEndsReleasesItsState) {
  ToolkitThread thread;
  thread.Start(0);
  ASSERT_TRUE(thread.Join(10000));
  // Both ids start at 0, so without this check the comparison below would also pass if Run had
  // never been reached.
  EXPECT_NE(0u, thread.id.load());
  EXPECT_EQ(thread.id.load(), g_tooltip_deleted_on.load());
}

}  // namespace
