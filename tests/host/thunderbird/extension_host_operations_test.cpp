// The host operations the core calls: manual rating and deletion with their questions and
// topics, the mass move's data, topics only on the user-interface thread, and a progress
// control that could not be made.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "foundation/messages/error_report.h"
#include "host/thunderbird/observer_topics.h"
#include "tests/host/thunderbird/extension_fixture.h"

namespace host {
namespace testing {
namespace {

class ExtensionHostOperationsTest : public ExtensionTest {
 protected:
  void SetUp() override {
    // The base goes first: it picks the database file and installs the box function and the
    // service manager that the component uses. No host windows exist until a test makes them.
    ExtensionTest::SetUp();
    MakeComponent();
  }
  // The cached mail checked again: shown and details mail with its rating.
  void ShowCached(const std::string& id, int rating) {
    // The result must be in the cache before the check starts, so that the mail gets this rating
    // instead of being analysed.
    SeedCachedMail(id, rating);
    const std::string headers = MailHeaders(id);
    const std::string body = MailBody();
    component_->Button_checkForPhishing_OnClick(headers.c_str(), body.c_str(), "", "", 1, 0);
    ASSERT_NE(nullptr, component_->GetDetailsMail());
    // Drops the topics and boxes of the check itself, so that a test counts only what its own
    // calls cause.
    observers_.Clear();
    boxes_.clear();
  }
  // The index follows the order of GetRatingCounts: 0 Phishing, 1 Possibly Phishing, 2 Not
  // Phishing, 3 manual rating necessary.
  uint32_t Count(int which) {
    uint32_t counts[4] = {};
    component_->GetRatingCounts(&counts[0], &counts[1], &counts[2], &counts[3]);
    return counts[which];
  }
  static constexpr int kPhishing = 0, kPossibly = 1, kNoPhishing = 2;
};

TEST_F(ExtensionHostOperationsTest, RatingAsPhishingMovesTheMail) {
  ShowCached("possibly@x", 2);
  // Taken after ShowCached, since the check may have changed the counts; the test then looks at
  // differences only.
  const uint32_t phishing = Count(kPhishing);
  const uint32_t possibly = Count(kPossibly);

  box_answer_ = IDNO;
  // True means that the question was asked, not that the mail was rated: declining returns true as
  // well but sends no topic.
  EXPECT_TRUE(component_->RateCurrentMail(1));
  ASSERT_EQ(1u, boxes_.size());
  // Only the first 20 characters of the string are looked for, so the rest of the box text may
  // differ from the resource.
  EXPECT_NE(std::wstring::npos, boxes_[0].find(LoadTextOf(1132).substr(0, 20)));
  EXPECT_TRUE(observers_.Topics().empty()) << "declined";

  box_answer_ = IDYES;
  EXPECT_TRUE(component_->RateCurrentMail(1));
  EXPECT_EQ(1u, observers_.CountOf(kTopicMoveToPhishingFolder));
  EXPECT_EQ(std::vector<std::wstring>{L"1"}, TopicData(kTopicChangeStatusButton));
  EXPECT_EQ(1u, observers_.CountOf(kTopicShowStatusReport));
  EXPECT_EQ(mail::kRatingPhishing, component_->GetDetailsMail()->GetRating());
  EXPECT_EQ(phishing + 1, Count(kPhishing));
  // The counts are unsigned: 0 - 1 would be 4294967295. A count of 0 is therefore expected to stay
  // 0.
  EXPECT_EQ(possibly > 0 ? possibly - 1 : 0, Count(kPossibly));
  int32_t stored = -1;
  // The new rating must also reach the cache, replacing the seeded 2, or the next check of this
  // mail would bring the old one back.
  EXPECT_TRUE(component_->GetCheckEngine().GetCachedRating("<possibly@x>", &stored));
  EXPECT_EQ(1, stored);

  observers_.Clear();
  EXPECT_FALSE(component_->RateCurrentMail(1)) << "already Phishing: nothing to ask";
  EXPECT_TRUE(observers_.Topics().empty());
}

TEST_F(ExtensionHostOperationsTest, AskingRatesAPhishingMailNotPhishing) {
  // Attached here because the test needs a main window that can be disabled during the question.
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  ShowCached("phish@x", 1);
  bool disabledWhileAsking = false;
  box_answer_ = IDYES;
  // Runs while the box is open, the only moment at which the disabled window can be seen. It
  // refers to a local variable, so it is taken out again right after the call.
  on_box_ = [&] { disabledWhileAsking = !IsWindowEnabled(main_window_); };
  // With -1 the target follows from the mail's current rating: this one is Phishing (1), so the
  // question offers Not Phishing (0).
  EXPECT_TRUE(component_->RateCurrentMail(-1));
  on_box_ = nullptr;
  EXPECT_TRUE(disabledWhileAsking);
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_NE(std::wstring::npos, boxes_[0].find(LoadTextOf(1133)));
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  EXPECT_EQ(0u, observers_.CountOf(kTopicMoveToPhishingFolder));
  EXPECT_EQ(std::vector<std::wstring>{L"0"}, TopicData(kTopicChangeStatusButton));
  EXPECT_EQ(1u, observers_.CountOf(kTopicShowStatusReport));
  EXPECT_EQ(mail::kRatingNoPhishing, component_->GetDetailsMail()->GetRating());
}

TEST_F(ExtensionHostOperationsTest, DeletionAsksAndNeedsAShownMail) {
  box_answer_ = IDYES;
  // Without a shown mail two boxes appear, first the question and, after yes, the error report
  // with code 51.
  EXPECT_FALSE(component_->DeleteCurrentMail()) << "no shown mail";
  ASSERT_EQ(2u, boxes_.size());
  // The compiler may take the reference to boxes_[1] before ErrorReportText runs; it stays valid
  // because that helper swaps the list out and back instead of copying it.
  EXPECT_EQ(ErrorReportText(51, base::kOperationOther), boxes_[1]);
  EXPECT_EQ(0u, observers_.CountOf(kTopicDeleteCurrentMail));

  ShowCached("delete@x", 0);
  box_answer_ = IDNO;
  // As with rating, true only says that the question was asked; the topic follows a yes alone.
  EXPECT_TRUE(component_->DeleteCurrentMail());
  EXPECT_EQ(0u, observers_.CountOf(kTopicDeleteCurrentMail));
  box_answer_ = IDYES;
  EXPECT_TRUE(component_->DeleteCurrentMail());
  EXPECT_EQ(1u, observers_.CountOf(kTopicDeleteCurrentMail));
}

TEST_F(ExtensionHostOperationsTest, MassMoveListsThePhishingKeys) {
  ResultList list;
  // Keys 12 and 7 are rated Phishing and get listed. The record with key -1 is left out despite
  // its rating, and 3 and 4 because of theirs. Each key is followed by an underscore after a
  // leading one: "_12_7_".
  for (auto [key, rating] : {std::pair<int, int>{12, 1}, {7, 1}, {-1, 1}, {3, 0}, {4, -1}}) {
    auto record = std::make_unique<CheckResult>();
    record->mailKey = key;
    record->rating = rating;
    list.push_back(std::move(record));
  }
  ResultList* pointer = &list;
  component_->MassMoveToPhishingFolder(&pointer);
  // A null list and a null pointer to the list must both be accepted and send nothing, so exactly
  // one topic is expected.
  ResultList* none = nullptr;
  component_->MassMoveToPhishingFolder(&none);
  component_->MassMoveToPhishingFolder(nullptr);
  EXPECT_EQ(std::vector<std::wstring>{L"_12_7_"}, TopicData(kTopicMassMoveToPhishingFolder));
}

TEST_F(ExtensionHostOperationsTest, TopicsOnlyFromTheUserInterfaceThread) {
  std::thread worker([this] {
    component_->ChangeStatusButton(1);
    component_->SetStopButton(true);
    component_->PostStatus(2);  // only posts: no command window yet, nothing
  });
  // Joined before the topics are read, so that the two threads do not touch the record at once.
  worker.join();
  EXPECT_TRUE(observers_.Topics().empty());
  // The lists below hold just these two calls, so the worker's calls were dropped, not kept for
  // later.
  component_->SetStopButton(false);
  component_->ChangeStatusButton(7);
  EXPECT_EQ(std::vector<std::wstring>{L"0"}, TopicData(kTopicSetStopButton));
  EXPECT_EQ(std::vector<std::wstring>{L"7"}, TopicData(kTopicChangeStatusButton));
}

// A hook procedure gets no context of its own, so the handle it passes on is a global.
HHOOK g_refusing_hook = nullptr;
LRESULT CALLBACK RefuseProgressWindow(int code, WPARAM wParam, LPARAM lParam) {
  // Called before a window is created; returning 1 makes CreateWindowExW fail with a null handle.
  // Other windows go through to the next hook.
  if (code == HCBT_CREATEWND) {
    auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    const wchar_t* name = create->lpcs->lpszClass;
    // A class may be given as an atom, a small number in place of a pointer. Its high word is
    // zero, and reading it as text would crash.
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 && lstrcmpW(name, L"PhishingProgressBar") == 0)
      return 1;
  }
  return CallNextHookEx(g_refusing_hook, code, wParam, lParam);
}

// A control whose window could not be made never reaches the core; the rest attaches.
TEST_F(ExtensionHostOperationsTest, ProgressControlThatCannotBeMadeIsLeftOut) {
  // Limited to this thread, where the pump runs the start-up timer and so the creation of the
  // control. It must be in place before the windows are made.
  g_refusing_hook = SetWindowsHookExW(WH_CBT, &RefuseProgressWindow, nullptr, GetCurrentThreadId());
  ASSERT_NE(nullptr, g_refusing_hook);
  ASSERT_NO_FATAL_FAILURE(MakeHostWindows());
  // Waits for the topic that ends start-up, so that the missing control is a final result and not
  // one still to come.
  ASSERT_TRUE(PumpUntil([&] { return observers_.CountOf(kTopicStartupComplete) == 1; }));
  UnhookWindowsHookEx(g_refusing_hook);
  EXPECT_EQ(nullptr, component_->GetProgressBar());
  EXPECT_EQ(command_window_, component_->GetSubclassedWindow());
  EXPECT_EQ(nullptr, GetWindow(command_window_, GW_CHILD)) << "no window left behind";
  // PostStatus only posts to the command window, so the topic comes once messages are dispatched.
  // It shows that the posted commands work without the progress control.
  component_->PostStatus(4);
  ASSERT_TRUE(PumpUntil([&] { return observers_.CountOf(kTopicChangeStatusButton) == 1; }));
  EXPECT_EQ(std::vector<std::wstring>{L"4"}, TopicData(kTopicChangeStatusButton));
}

}  // namespace
}  // namespace testing
}  // namespace host
