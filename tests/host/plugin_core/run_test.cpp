// Check runs: the listener driven from a thread of its own as the worker, the hand-over to the
// user-interface thread, the run's end, the counters and the progress.
#include <gtest/gtest.h>

#include <thread>

#include "tests/host/plugin_core/plugin_core_test_support.h"

namespace host {
namespace testing {
namespace {

// Plays the worker's part: Check and Fail make the listener calls on a thread of their own and
// wait for it. What those calls post stays queued until a test drains the commands.
class CoreRunTest : public AttachedCoreTest {
 protected:
  // A mail of the run checked with rating on the worker.
  void Check(mail::MailItem* mail, mail::MailRating rating) {
    // The listener call carries no rating, so the mail must have it before the worker starts.
    mail->SetRating(rating);
    OnWorkerThread([&] { core_->OnMailChecked(mail); });
  }
  void Fail(mail::MailItem* mail) {
    OnWorkerThread([&] { core_->OnMailCheckFailed(mail, -1); });
  }
  // The mail on screen, whose result the user waits for.
  void ShowAndAwait(mail::MailItem* mail) {
    // The core keeps the shown mail and the awaited Message-ID apart; other tests here set them to
    // different mails.
    core_->SetShownMail(mail);
    core_->SetAwaitedMessageId(mail->GetMessageId());
  }
  std::vector<std::wstring> Summaries() { return ShownSummaries(); }
};

// A run of one awaited mail ends with a request for its status report at ratings 0, 2 and 3, and
// with the run summary only at rating 1. The cases share one core, so both logs are cleared each
// time and each mail gets its own Message-ID.
TEST_F(CoreRunTest, OneMailOnScreenGetsItsStatusReportUnlessPhishing) {
  struct Case {
    const char* what;
    mail::MailRating rating;
    bool summary;
  } cases[] = {
      {"No Phishing", 0, false},
      {"Manual rating necessary", 3, false},
      {"Possibly Phishing", 2, false},
      {"Phishing", 1, true},
  };
  int run = 0;
  for (const Case& c : cases) {
    core_->Clear();
    Library().ClearLog();
    mail::ThunderbirdMail* mail = MakeMail("one" + std::to_string(run++) + "@example", 5);
    mail->SetRating(mail::kRatingBeingChecked);
    ShowAndAwait(mail);
    // Opened while the mail is still being checked, so that the run's end has a window to hide.
    ASSERT_NO_FATAL_FAILURE(ShowStatusReport(mail));
    core_->AddMailToRun();
    Check(mail, c.rating);
    FinishRun();
    EXPECT_EQ(std::vector<std::wstring>{std::to_wstring(c.rating)},
              core_->Arguments("ChangeStatusButton"))
        << c.what;
    EXPECT_EQ(c.rating, core_->GetShownMail()->GetRating()) << c.what;
    EXPECT_EQ(c.summary ? 0 : 1, core_->Count("RequestStatusReport")) << c.what;
    EXPECT_EQ(c.summary ? 1u : 0u, Summaries().size()) << c.what;
    EXPECT_EQ(std::vector<std::wstring>{L"0"}, core_->Arguments("SetStopButton")) << c.what;
    EXPECT_EQ(1u, LibraryCalls("StatusReport", "Hide").size()) << c.what << ": hidden at the end";
    EXPECT_EQ(0u, core_->GetMailsInRun()) << c.what;
    mail->Release();
  }
}

// A failure posts status 6 and drops the shown mail. The mail no longer counts as awaited either,
// so even this run of one mail ends in a summary, with one error, and not in a status report.
TEST_F(CoreRunTest, FailedAwaitedMailShowsSummaryWithAnErrorAndNoLongerWaits) {
  mail::ThunderbirdMail* mail = MakeMail("failed@example", 5);
  mail->SetRating(mail::kRatingBeingChecked);
  mail::ThunderbirdMail* other = MakeMail("other@example", 6);
  ShowAndAwait(mail);
  core_->AddMailToRun();
  Fail(mail);
  // Drained before the run's end, so that the effects of the failure are seen apart from those of
  // the end.
  DrainCommands();
  EXPECT_EQ(std::vector<std::wstring>{L"6"}, core_->Arguments("ChangeStatusButton"));
  // The shown mail "being checked" went: asking for its status looks it up again.
  EXPECT_EQ(nullptr, core_->GetShownMail());
  // A shown mail of another Message-ID stays.
  core_->SetShownMail(other);
  OnWorkerThread([&] { core_->PostStatus(6); });
  DrainCommands();
  EXPECT_EQ(other, core_->GetShownMail());
  FinishRun();
  ASSERT_EQ(1u, Summaries().size());
  EXPECT_NE(std::wstring::npos, Summaries()[0].find(L"|1 Errors|")) << Summaries()[0].c_str();
  EXPECT_EQ(0, core_->Count("RequestStatusReport"));
  mail->Release();
  other->Release();
}

TEST_F(CoreRunTest, ThreeMailsInOneSummary) {
  const mail::MailRating ratings[] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) {
    mail::ThunderbirdMail* mail = MakeMail("three" + std::to_string(i) + "@example", i);
    core_->AddMailToRun();
    Check(mail, ratings[i]);
    // The mail can go before the run ends, because the summary is built from the result records.
    mail->Release();
  }
  FinishRun();
  ASSERT_EQ(1u, Summaries().size());
  // Only the start of the text is compared, which leaves out the close text and the note. Ratings
  // 0, 1 and 2 fill the first, fourth and third rows.
  EXPECT_EQ(0u, Summaries()[0].find(L"3 mail(s) have been checked for Phishing|1 Not Phishing|"
                                    L"0 Manual rating necessary|1 Possibly Phishing|1 Phishing|"
                                    L"0 Errors"));
}

// While a summary is open, the records of the next run join those it shows: one mail and one more
// make "2 mail(s)", and the current list is left empty. The mass move then works on the joined
// list and names keys 12 and 7 once each.
TEST_F(CoreRunTest, RunEndingWhileSummaryOpenJoinsItAndMovesEachMailOnce) {
  mail::ThunderbirdMail* first = MakeMail("first@example", 12);
  core_->AddMailToRun();
  Check(first, 1);
  FinishRun();
  ASSERT_EQ(1u, Summaries().size());
  ASSERT_TRUE(Reports().IsSummaryOpen());
  mail::ThunderbirdMail* second = MakeMail("second@example", 7);
  core_->AddMailToRun();
  Check(second, 1);
  FinishRun();
  ASSERT_EQ(2u, Summaries().size());
  EXPECT_EQ(0u, Summaries()[1].find(L"2 mail(s)"));
  EXPECT_TRUE(core_->GetCurrentResults()->empty());
  EXPECT_TRUE(core_->RequestMassMove());
  // Drained before the log is read, so a move that the core posts has been carried out.
  DrainCommands();
  EXPECT_EQ(std::vector<std::wstring>{L"_12_7_"}, core_->Arguments("MassMoveToPhishingFolder"));
  first->Release();
  second->Release();
}

// Three mails are counted but only one reports. After the stop the core does not wait for the
// other two: the end is accepted, the summary counts one mail, and both counters are back at 0.
TEST_F(CoreRunTest, StopEndsTheRunAfterTheCurrentMailWithTheResultsSoFar) {
  for (int i = 0; i < 3; ++i) core_->AddMailToRun();
  mail::ThunderbirdMail* mail = MakeMail("stopped@example", 1);
  Check(mail, 0);
  // The queued mails were dropped by the stop and never report.
  core_->RequestStop();
  FinishRun();
  ASSERT_EQ(1u, Summaries().size());
  EXPECT_EQ(0u, Summaries()[0].find(L"1 mail(s)"));
  EXPECT_EQ(0u, core_->GetMailsInRun());
  EXPECT_EQ(0u, core_->GetDone());
  mail->Release();
}

// The second mail is counted after the worker has reported the end but before that end is handled.
// By then one of two mails is done, so nothing is shown and the stop button is left alone. The end
// after the second check closes the run with both records.
TEST_F(CoreRunTest, MailQueuedWhileTheRunEndIsOnItsWayJoinsTheSameRun) {
  mail::ThunderbirdMail* first = MakeMail("early@example", 1);
  mail::ThunderbirdMail* second = MakeMail("late@example", 2);
  core_->AddMailToRun();
  Check(first, 1);
  OnWorkerThread([this] { core_->OnRunFinished(); });
  core_->AddMailToRun();  // before the user-interface thread handles the 740
  DrainCommands();
  EXPECT_TRUE(Summaries().empty()) << "a 740 while a mail of the run is still to report";
  EXPECT_EQ(0, core_->Count("SetStopButton"));
  Check(second, 0);
  FinishRun();
  ASSERT_EQ(1u, Summaries().size());
  EXPECT_EQ(0u, Summaries()[0].find(L"2 mail(s)"));
  // The records of a finished run are found in the previous results.
  EXPECT_EQ(2u, core_->GetPreviousResults()->size());
  first->Release();
  second->Release();
}

// Handles a run end just while the second mail is reporting, once for a checked and once for a
// failed mail. The run must not close without that record: both mails belong in one summary.
TEST_F(CoreRunTest, RunEndArrivingWhileTheLastMailReportsKeepsItsRecordInTheRun) {
  struct Case {
    const char* what;
    bool failed;
  } cases[] = {{"checked", false}, {"failed", true}};
  int run = 0;
  // The summary of the case before is closed first; if it stayed open, this case's two records
  // would join it and the headline would count four.
  for (const Case& c : cases) {
    (void)Reports().CloseWindows(true);
    Library().ClearLog();
    mail::ThunderbirdMail* first = MakeMail("before" + std::to_string(run) + "@example", 1);
    mail::ThunderbirdMail* second = MakeMail("racing" + std::to_string(run++) + "@example", 2);
    // Set here because the listener is called directly below and not through Check.
    second->SetRating(0);
    core_->AddMailToRun();
    core_->AddMailToRun();
    Check(first, 1);
    OnWorkerThread([this] { core_->OnRunFinished(); });  // the queue ran empty after the first
    std::thread worker;
    {
      // The user-interface thread holds the lists lock: the worker's report of the second
      // mail waits at its record while the first 740 is handled.
      base::ScopedLock lists(core_->GetListsLock());
      worker = std::thread([&] {
        if (c.failed) {
          core_->OnMailCheckFailed(second, -1);
        } else {
          core_->OnMailChecked(second);
        }
      });
      // Gives the worker up to a second to count the second mail as done. If the lock keeps it
      // from getting that far, the test goes on all the same.
      const ULONGLONG deadline = GetTickCount64() + 1000;
      while (core_->GetDone() < 2 && GetTickCount64() < deadline) Sleep(10);
      DrainCommands();
    }
    worker.join();
    FinishRun();  // the second mail's own 740
    ASSERT_EQ(1u, Summaries().size()) << c.what;
    EXPECT_EQ(0u, Summaries()[0].find(L"2 mail(s)")) << c.what << ": " << Summaries()[0].c_str();
    EXPECT_EQ(2u, core_->GetPreviousResults()->size()) << c.what;
    first->Release();
    second->Release();
  }
}

TEST_F(CoreRunTest, RecordsWaitingEndTheRunEvenWithoutMailsCounted) {
  // A mail counted in a run that was reset meanwhile: its record is still reported.
  mail::ThunderbirdMail* mail = MakeMail("uncounted@example", 3);
  // The mail is not announced with AddMailToRun, yet its waiting record is enough for the end to
  // show a summary of one.
  Check(mail, 1);
  FinishRun();
  ASSERT_EQ(1u, Summaries().size());
  EXPECT_EQ(0u, Summaries()[0].find(L"1 mail(s)"));
  mail->Release();
}

// With no mail counted and no record waiting, the end shows nothing and creates no list of
// previous results.
TEST_F(CoreRunTest, RunEndWithoutMailsOnlyResets) {
  FinishRun();
  EXPECT_TRUE(Summaries().empty());
  EXPECT_EQ(0, core_->Count("RequestStatusReport"));
  EXPECT_EQ(nullptr, core_->GetPreviousResults());
}

// Three domains make four steps, so each step moves the bar by a quarter of a mail: step 2 gives
// 0.5. The check that follows leaves the position at 1.0 and does not add a second mail.
TEST_F(CoreRunTest, ProgressOfAMailWithThreeDomains) {
  mail::ThunderbirdMail* mail =
      MakeMail("progress@example", 1, {"a.example.com", "b.example.org", "c.example.net"});
  // The positions below hold only for three domains, so the test stops here if the links were read
  // differently.
  ASSERT_EQ(3, mail->GetLinks()->GetDomainCount());
  core_->AddMailToRun();
  EXPECT_EQ(1u, Progress()->GetMaximum());
  const double positions[] = {0.25, 0.5, 0.75, 1.0};
  for (int step = 1; step <= 4; ++step) {
    OnWorkerThread([&] { core_->OnMailProgress(mail, step); });
    EXPECT_DOUBLE_EQ(positions[step - 1], Progress()->GetPosition()) << "step " << step;
  }
  // Taken before the check, so the wait below can tell a new paint from earlier ones.
  const int paints = Progress()->GetPaintCount();
  Check(mail, 0);
  EXPECT_DOUBLE_EQ(1.0, Progress()->GetPosition());
  // The worker only invalidated; the user-interface thread paints what it wrote.
  EXPECT_TRUE(PumpUntil([&] { return Progress()->GetPaintCount() > paints; }));
  EXPECT_DOUBLE_EQ(1.0, Progress()->GetPaintedPosition());
  FinishRun();
  EXPECT_EQ(0u, Progress()->GetMaximum());
  EXPECT_DOUBLE_EQ(0.0, Progress()->GetPosition());
  // The painted value is tested as well, so the reset must also have reached the screen by the
  // time FinishRun returns.
  EXPECT_EQ(0u, Progress()->GetPaintedMaximum());
  mail->Release();
}

// The awaited mail and the shown one differ at first: the result reaches the status button, but
// the shown mail stays "being checked". Later the shown mail is another object with the checked
// mail's Message-ID and takes the rating, since the match goes by id and not by pointer.
TEST_F(CoreRunTest, OnlyTheCheckedMailOnScreenGetsTheRating) {
  mail::ThunderbirdMail* checked = MakeMail("checked@example", 1);
  mail::ThunderbirdMail* selected = MakeMail("selected@example", 2);
  selected->SetRating(mail::kRatingBeingChecked);
  core_->SetAwaitedMessageId(checked->GetMessageId());
  core_->SetShownMail(selected);
  Check(checked, 1);
  DrainCommands();
  EXPECT_EQ(std::vector<std::wstring>{L"1"}, core_->Arguments("ChangeStatusButton"));
  EXPECT_EQ(mail::kRatingBeingChecked, selected->GetRating());
  // Another object of the same Message-ID on screen is rated.
  mail::ThunderbirdMail* same = MakeMail("checked@example", 1);
  core_->SetShownMail(same);
  mail::ThunderbirdMail* again = MakeMail("checked@example", 1);
  Check(again, 3);
  // No command is drained before this line: the shown mail is rated within the listener call
  // itself.
  EXPECT_EQ(3, same->GetRating());
  for (mail::ThunderbirdMail* mail : {checked, selected, same, again}) mail->Release();
}

// A null mail in a result call must still count, or the number done would fall short of the number
// queued. Two such calls give 2 done and position 2.0, with no record and no status; the null
// progress call adds nothing.
TEST_F(CoreRunTest, MissingMailOnlyCountsAsDone) {
  OnWorkerThread([this] {
    core_->OnMailChecked(nullptr);
    core_->OnMailCheckFailed(nullptr, 7);
    core_->OnMailProgress(nullptr, 1);
  });
  EXPECT_EQ(2u, core_->GetDone());
  EXPECT_TRUE(core_->GetCurrentResults()->empty());
  EXPECT_DOUBLE_EQ(2.0, Progress()->GetPosition());
  DrainCommands();
  EXPECT_EQ(0, core_->Count("ChangeStatusButton"));
}

// An empty awaited id and a mail without an id must not pass for equal, or a result nobody waits
// for would post a status. The record is still kept, with key -1 for the missing key.
TEST_F(CoreRunTest, MailWithoutMessageIdMatchesNoAwaitedMail) {
  core_->SetAwaitedMessageId("");
  auto* bare = new mail::MailItem();
  bare->SetRating(0);
  OnWorkerThread([&] { core_->OnMailChecked(bare); });
  DrainCommands();
  EXPECT_EQ(0, core_->Count("PostStatus"));
  ASSERT_EQ(1u, core_->GetCurrentResults()->size());
  EXPECT_EQ(-1, core_->GetCurrentResults()->front()->mailKey);
  bare->Release();
}

}  // namespace
}  // namespace testing
}  // namespace host
