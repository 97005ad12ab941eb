// The component among the mail client's windows: start-up among decoys, the attach (subclass,
// progress control over the command window), the command window's procedure, the window
// destroyed under the component, and detaching with and without a later subclasser.
#include <gtest/gtest.h>

#include "host/plugin_core/host_command.h"
#include "host/thunderbird/host_window_subclass.h"
#include "host/thunderbird/observer_topics.h"
#include "tests/host/thunderbird/extension_fixture.h"

namespace host {
namespace testing {
namespace {

using Extension = BaitwardThunderbirdExtension;

WNDPROC CurrentProcedure(HWND window) {
  // The W form matters: the A form can return a conversion handle instead of the address, and the
  // tests compare addresses.
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

WNDPROC g_later_saved = nullptr;
int g_later_messages = 0;
// Plays a later subclasser that passes everything on. The saved pointer is filled from what
// SetWindowLongPtrW returns, so no message may be handled between the two; the test pumps none
// there.
LRESULT CALLBACK LaterSubclasser(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_later_messages;
  return CallWindowProcW(g_later_saved, window, message, wParam, lParam);
}

// The tests make the component themselves, because some need it before the host windows exist or
// after the service manager was changed.
class ExtensionWindowTest : public ExtensionTest {};

TEST_F(ExtensionWindowTest, StartsUpAmongDecoysAndAttachesOnce) {
  MakeComponent();
  ASSERT_TRUE(component_->IsInitialized());
  ASSERT_NE(0u, Extension::GetStartupTimerId());
  PumpFor(300);
  EXPECT_EQ(0u, observers_.CountOf(kTopicStartupComplete)) << "no windows yet: it keeps looking";

  ASSERT_NO_FATAL_FAILURE(MakeHostWindows());
  // Decoys that come first in enumeration order.
  HWND lowerCase = CreateWindowExW(0, L"MozillaUIWindowClass", L"Inbox - Mozilla thunderbird",
                                   WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
  // A width of 3050 is one the search accepts, so this child would be taken if the search entered
  // a window whose title has a lower-case t.
  CreateWindowExW(0, L"MozillaWindowClass", L"", WS_CHILD | WS_VISIBLE, 0, 0, 3050, 30,
                  lowerCase, nullptr, GetModuleHandleW(nullptr), nullptr);
  // 3000 and 3100 lie just outside the accepted 3001 to 3099. HWND_TOP puts both before their
  // siblings, so a search that took the first child of the class would pick one of them.
  for (int width : {3000, 3100})
    SetWindowPos(CreateWindowExW(0, L"MozillaWindowClass", L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                 width, 30, pane_, nullptr, GetModuleHandleW(nullptr), nullptr),
                 HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  ASSERT_TRUE(PumpUntil([&] { return observers_.CountOf(kTopicStartupComplete) == 1; }));
  EXPECT_EQ(main_window_, component_->GetMainWindow());
  EXPECT_EQ(command_window_, component_->GetSubclassedWindow());
  EXPECT_EQ(command_window_, component_->GetCommandWindow());
  EXPECT_EQ(&Extension::HostWindowProc, CurrentProcedure(command_window_));
  // This style keeps the command window from painting over the progress control that lies on it.
  EXPECT_TRUE(GetWindowLongPtrW(command_window_, GWL_STYLE) & WS_CLIPCHILDREN);
  EXPECT_EQ(0u, Extension::GetStartupTimerId());
  windows::PhishingProgressBar* progress = component_->GetProgressBar();
  ASSERT_NE(nullptr, progress);
  ASSERT_NE(nullptr, progress->GetHandle());
  EXPECT_EQ(command_window_, GetParent(progress->GetHandle()));
  RECT area;
  GetClientRect(progress->GetHandle(), &area);
  EXPECT_EQ(3050, area.right);
  EXPECT_EQ(30, area.bottom);
  EXPECT_EQ(278, progress->GetIcon(0));
  EXPECT_STREQ(LoadTextOf(103).c_str(), progress->GetTooltip(0));

  // Leaves time for a further tick: a timer still running would look again and could report a
  // second start-up.
  PumpFor(300);
  EXPECT_EQ(1u, observers_.CountOf(kTopicStartupComplete)) << "the timer stopped";
  DestroyWindow(lowerCase);
}

TEST_F(ExtensionWindowTest, WithoutObserverServiceStartUpCompletesSilently) {
  manager_.SetOffersObserverService(false);
  MakeComponent();
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  EXPECT_NE(nullptr, component_->GetProgressBar());
  EXPECT_TRUE(observers_.Topics().empty());
  // Shows that the component asked for the service and was refused. Without this, the empty topic
  // list could just mean that it never tried.
  EXPECT_GE(manager_.Requests(), 1);
}

TEST_F(ExtensionWindowTest, CommandWindowRunsHostCommandsAndPassesTheRestOn) {
  MakeComponent();
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  // Drops the topics of the attach, so the counts below start at zero.
  observers_.Clear();

  component_->PostStatus(3);
  ASSERT_TRUE(PumpUntil([&] { return observers_.CountOf(kTopicChangeStatusButton) == 1; }));
  EXPECT_EQ(std::vector<std::wstring>{L"3"}, TopicData(kTopicChangeStatusButton));
  EXPECT_EQ(1, g_commands_passed_on) << "721 goes on to the window's own procedure";

  // A command of the same form from elsewhere runs nothing but still reaches the window.
  PostMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(kHostStatus, 2), 0);
  PostMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(kHostDeleteMail, 0), 0);
  // The count goes from 1 to 3 because both commands reach the window. Once they have arrived, the
  // missing topic and question are a result and not a matter of timing.
  ASSERT_TRUE(PumpUntil([&] { return g_commands_passed_on == 3; }));
  EXPECT_EQ(1u, observers_.CountOf(kTopicChangeStatusButton));
  EXPECT_TRUE(boxes_.empty()) << "no deletion question";

  // 648 with the report-mail id asks the script side for the status report; not passed on.
  component_->PostShowReport(0);
  ASSERT_TRUE(PumpUntil([&] { return observers_.CountOf(kTopicShowStatusReport) == 1; }));
  // Gives a command passed on by mistake time to arrive before the count is compared.
  PumpFor(50);
  EXPECT_EQ(3, g_commands_passed_on);
}

TEST_F(ExtensionWindowTest, CommandWindowDestroyedUnderTheComponent) {
  MakeComponent();
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  // Taken now, because GetProgressBar gives null once the window is gone.
  HWND progress = component_->GetProgressBar()->GetHandle();
  component_->PostStatus(5);  // queued, never handled
  // DestroyWindow takes the child windows along, sends its messages before it returns and discards
  // what is still queued for the window, so the checks below need no pumping.
  DestroyWindow(command_window_);
  EXPECT_FALSE(IsWindow(progress));
  EXPECT_EQ(nullptr, component_->GetSubclassedWindow());
  EXPECT_EQ(nullptr, component_->GetCommandWindow());
  EXPECT_EQ(nullptr, component_->GetProgressBar());
  // The handle serves as a key here. Windows can give the same value to a new window later, which
  // must not find this one's procedure under it.
  EXPECT_EQ(nullptr, HostWindowSubclass::GetSaved(command_window_));
  // With no command window left, posting has no target and must end quietly; the zero counts below
  // cover these calls too.
  component_->PostStatus(6);
  component_->PostShowReport(0);
  PumpFor(100);
  EXPECT_EQ(0u, observers_.CountOf(kTopicChangeStatusButton));
  EXPECT_EQ(0u, observers_.CountOf(kTopicShowStatusReport));
  ReleaseComponent();  // nothing is put back into the dead window
}

TEST_F(ExtensionWindowTest, DetachPutsBackOnlyWhileOursIsCurrent) {
  MakeComponent();
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  const WNDPROC original = HostWindowSubclass::GetSaved(command_window_);
  ReleaseComponent();
  EXPECT_EQ(original, CurrentProcedure(command_window_));

  // Attached again, then subclassed by someone else: ours stays in their chain.
  MakeComponent();
  // The start-up topic was already counted for the first component, so this attach is recognised
  // by the subclassed window instead.
  ASSERT_TRUE(PumpUntil([&] { return component_->GetSubclassedWindow() != nullptr; }));
  g_later_messages = 0;
  g_later_saved = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      command_window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclasser)));
  ASSERT_EQ(&Extension::HostWindowProc, g_later_saved);
  ReleaseComponent();
  // Putting the old procedure back now would cut LaterSubclasser out of the chain, so
  // HostWindowProc stays in it and merely passes messages on.
  EXPECT_EQ(&LaterSubclasser, CurrentProcedure(command_window_));
  g_command_window_messages = 0;
  // A sent message is handled before the call returns. It goes through LaterSubclasser and
  // HostWindowProc to the window's own procedure, which must count it once.
  SendMessageW(command_window_, WM_NULL, 0, 0);
  EXPECT_EQ(1, g_command_window_messages) << "the pass-through reaches the window's own";

  // A component made later reuses that link instead of saving its own procedure.
  MakeComponent();
  ASSERT_TRUE(PumpUntil([&] { return component_->GetSubclassedWindow() != nullptr; }));
  // Saving the current procedure would close a circle: LaterSubclasser calls HostWindowProc, which
  // would call LaterSubclasser again without end. The component therefore works through its link
  // already in the chain.
  EXPECT_EQ(&LaterSubclasser, CurrentProcedure(command_window_));
  component_->PostStatus(4);
  // The posted status still has its effect, so the reused link serves the new component and not
  // just the pass-through.
  ASSERT_TRUE(PumpUntil([&] { return observers_.CountOf(kTopicChangeStatusButton) == 1; }));
  g_command_window_messages = 0;
  SendMessageW(command_window_, WM_NULL, 0, 0);
  EXPECT_EQ(1, g_command_window_messages) << "no circle in the chain";
  ReleaseComponent();
  // Makes HostWindowProc the current procedure again, which takes the test's own link out of the
  // chain.
  SetWindowLongPtrW(command_window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_later_saved));
}

}  // namespace
}  // namespace testing
}  // namespace host
