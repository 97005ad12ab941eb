// 500 mails reported with progress from the worker's side while the user-interface thread
// selects, rates and paints: every lock taken on both threads, no deadlock, exact counts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/host/plugin_core/plugin_core_test_support.h"

namespace host {
namespace testing {
namespace {

constexpr int kMails = 500;

using CoreStressTest = PluginCoreTest;

TEST_F(CoreStressTest, FiveHundredMailsWhileTheUserInterfaceWorks) {
  // Stored totals to start from, so that no manual rating below meets a count of 0.
  ASSERT_NO_FATAL_FAILURE(SeedStats(10, 0, 10, 0));
  ASSERT_NO_FATAL_FAILURE(InitCore());
  ASSERT_NO_FATAL_FAILURE(Attach());
  std::vector<mail::ThunderbirdMail*> mails;
  for (int i = 0; i < kMails; ++i) {
    mails.push_back(MakeMail("stress" + std::to_string(i) + "@example", i,
                             {"a.example.com", "b.example.org"}));
    mails.back()->SetRating(i % 4);  // 0, 1, 2, 3: 125 of each
    core_->AddMailToRun();
  }
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    for (mail::ThunderbirdMail* mail : mails) {
      for (int step = 1; step <= 3; ++step) core_->OnMailProgress(mail, step);
      core_->OnMailChecked(mail);
    }
    finished = true;
  });
  // The user-interface thread meanwhile: selections (awaited and shown mail), manual ratings
  // that cancel out in pairs, paints, and the commands the worker posts.
  int round = 0;
  const ULONGLONG deadline = GetTickCount64() + 120000;
  while (!finished && GetTickCount64() < deadline) {
    mail::ThunderbirdMail* selected = mails[(round * 37) % kMails];
    core_->SetAwaitedMessageId(selected->GetMessageId());
    core_->SetShownMail(selected);
    ASSERT_TRUE(core_->CountManualRating(mail::kRatingPhishing, mail::kRatingNoPhishing));
    ASSERT_TRUE(core_->CountManualRating(mail::kRatingNoPhishing, mail::kRatingPhishing));
    Progress()->Redraw();
    PumpUntil([] { return true; }, 0);
    ++round;
  }
  worker.join();
  ASSERT_TRUE(finished) << "the worker did not get through within the time";
  EXPECT_GT(round, 0);
  EXPECT_EQ(static_cast<uint32_t>(kMails), core_->GetDone());
  DrainCommands();
  FinishRun();
  uint32_t phishing, possibly, noPhishing, manual;
  core_->GetRatingCounts(&phishing, &possibly, &noPhishing, &manual);
  // The stored 10 and 10, 125 checks of each rating, the manual ratings cancelled out.
  EXPECT_EQ(135u, phishing);
  EXPECT_EQ(135u, noPhishing);
  EXPECT_EQ(125u, possibly);
  EXPECT_EQ(125u, manual);
  int storedPhishing, storedPossibly, storedClean, storedManual;
  ASSERT_EQ(storage::kCacheDone, core_->GetCheckEngine().GetStats(&storedPhishing, &storedPossibly,
                                                                   &storedClean, &storedManual));
  EXPECT_EQ(135, storedPhishing);
  EXPECT_EQ(135, storedClean);
  EXPECT_EQ(125, storedPossibly);
  EXPECT_EQ(125, storedManual);
  const auto summaries = ShownSummaries();
  ASSERT_EQ(1u, summaries.size());
  EXPECT_EQ(0u, summaries[0].find(L"500 mail(s) have been checked for Phishing|125 Not "
                                            L"Phishing|125 Manual rating necessary|125 Possibly "
                                            L"Phishing|125 Phishing|0 Errors"));
  EXPECT_EQ(kMails, core_->Count("OnMailChecked"));
  EXPECT_EQ(0u, core_->GetMailsInRun());
  for (mail::ThunderbirdMail* mail : mails) mail->Release();
}

}  // namespace
}  // namespace testing
}  // namespace host
