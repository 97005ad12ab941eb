// Mail results (Info) and the scheduling rows (Clear), with time moved by the test.
#include <gtest/gtest.h>

#include <string>

#include "storage/cache_database/cache_database.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

// Mail result tests on a fresh file whose scheduling rows were written at kStart.
class MailResultsTest : public CacheFixture {
 protected:
  // Copies the text into a wstring for comparing. The text is overwritten even when there is no
  // row, but complete and status go straight to GetInfo, so a caller can see whether it left them
  // alone.
  int Info(const char* id, std::wstring* text, bool* complete, int* status) {
    base::RefStringW info;
    const int result = db_->GetInfo(id, &info, complete, status);
    text->assign(info.GetString(), static_cast<size_t>(info.GetLength()));
    return result;
  }
};

// The literal is split before the "e" because that letter is a hex digit and would be read as part
// of the escape \xDF. The length of 5 counts bytes, one for each ANSI character.
TEST_F(MailResultsTest, ResultIsStoredThenCompletedAndRated) {
  // 0xE4 0xDF are "ä" and "ß" in the ANSI code page of the tests.
  ASSERT_EQ(kCacheDone, db_->AddInfo("<a@example>",
                                     base::RefStringA("Gr\xE4\xDF"
                                                      "e",
                                                      5),
                                     "3"));
  std::wstring text;
  // Starts as true, so the later false proves that GetInfo wrote it.
  bool complete = true;
  int status = -1;
  EXPECT_EQ(kCacheDone, Info("<a@example>", &text, &complete, &status));
  EXPECT_EQ(L"Gr\u00e4\u00dfe", text);
  EXPECT_FALSE(complete);
  EXPECT_EQ(3, status);
  EXPECT_EQ(std::to_string(kStart), File().Text("SELECT CreatedOn FROM Info;"));

  EXPECT_EQ(kCacheDone, db_->SetInfoComplete("<a@example>"));
  EXPECT_EQ(kCacheDone, db_->SetInfoStatus("<a@example>", 1));
  EXPECT_EQ(kCacheDone, Info("<a@example>", &text, &complete, &status));
  EXPECT_TRUE(complete);
  EXPECT_EQ(1, status);

  // The first verdict stands: a second one for the same mail is refused.
  EXPECT_EQ(kCacheFailed, db_->AddInfo("<a@example>", base::RefStringA("again", 5), "0"));
  EXPECT_EQ(kCacheDone, Info("<a@example>", &text, &complete, &status));
  EXPECT_EQ(1, status);
}

TEST_F(MailResultsTest, StatusThatIsNoRatingLeavesTheCallersValue) {
  // A letter, a digit outside the ratings and an empty text are all stored without complaint;
  // GetInfo still succeeds and just does not touch the status.
  for (const char* stored : {"x", "9", ""}) {
    // The same id is used in each pass, and a second result for it would be refused.
    File().Exec("DELETE FROM Info;");
    ASSERT_EQ(kCacheDone, db_->AddInfo("<s@example>", base::RefStringA(), stored));
    std::wstring text;
    bool complete = true;
    int status = -1;
    EXPECT_EQ(kCacheDone, Info("<s@example>", &text, &complete, &status)) << stored;
    EXPECT_EQ(-1, status) << stored;
  }
}

TEST_F(MailResultsTest, MailWithoutRow) {
  std::wstring text = L"unchanged";
  bool complete = true;
  int status = 7, count = 8;
  EXPECT_EQ(kCacheNoRow, Info("<none@example>", &text, &complete, &status));
  // Both values keep what the caller put in, so a caller can preset defaults.
  EXPECT_TRUE(complete);
  EXPECT_EQ(7, status);
  EXPECT_EQ(kCacheNoRow, db_->GetShowCount("<none@example>", &count));
  // Only the rating reports a missing mail as a failure; completing, setting the show count and
  // deleting count as done when they match no row.
  EXPECT_EQ(kCacheFailed, db_->SetInfoStatus("<none@example>", 0));
  EXPECT_EQ(kCacheDone, db_->SetInfoComplete("<none@example>"));
  EXPECT_EQ(kCacheDone, db_->SetShowCount("<none@example>", 3));
  EXPECT_EQ(kCacheDone, db_->DeleteInfo("<none@example>"));
  // A null id is treated like an unknown one, not as a bad argument.
  EXPECT_EQ(kCacheNoRow, Info(nullptr, &text, &complete, &status));
  EXPECT_EQ(0, File().Int("SELECT count(*) FROM Info;"));
}

TEST_F(MailResultsTest, ShowCountAndDeletion) {
  ASSERT_EQ(kCacheDone, db_->AddInfo("<c@example>", base::RefStringA(), "0"));
  int count = -1;
  EXPECT_EQ(kCacheDone, db_->GetShowCount("<c@example>", &count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(kCacheDone, db_->SetShowCount("<c@example>", 4));
  EXPECT_EQ(kCacheDone, db_->GetShowCount("<c@example>", &count));
  EXPECT_EQ(4, count);
  // SetInfoStatus checks its value, so 3 is refused here although AddInfo stores "3" when it is
  // handed that text.
  EXPECT_EQ(kCacheBadArgument, db_->SetInfoStatus("<c@example>", 3));
  EXPECT_EQ(kCacheDone, db_->DeleteInfo("<c@example>"));
  EXPECT_EQ(kCacheNoRow, db_->GetShowCount("<c@example>", &count));
}

// Made at kStart, the first clean-up is due 15 days later, the next ones a day apart; each
// deletes the results older than 14 days.
TEST_F(MailResultsTest, CleanupTimeline) {
  // The two results are two days apart, so that one clean-up removes the first and keeps the
  // second.
  ASSERT_EQ(kCacheDone, db_->AddInfo("<old@example>", base::RefStringA(), "0"));
  clock_.Set(kStart + 2 * kDay);
  ASSERT_EQ(kCacheDone, db_->AddInfo("<newer@example>", base::RefStringA(), "0"));

  // The Clear row was made with kStart + 14 days and a clean-up is due one day after the stored
  // time, so this is the last second too early.
  clock_.Set(kStart + 15 * kDay - 1);
  EXPECT_EQ(kCacheNotDue, db_->CleanupInfo());
  EXPECT_EQ(2, File().Int("SELECT count(*) FROM Info;"));

  clock_.Set(kStart + 15 * kDay);
  // The old result is now 15 days old and goes; the newer one is 13 days old and stays. The row
  // then holds the present time, which starts the one-day interval.
  EXPECT_EQ(kCacheDone, db_->CleanupInfo());
  EXPECT_EQ("<newer@example>", File().Text("SELECT MessageID FROM Info;"));
  EXPECT_EQ(clock_.Now(), File().Int("SELECT LastClearDate FROM Clear WHERE Nr = 1;"));

  clock_.Advance(kDay - 1);
  EXPECT_EQ(kCacheNotDue, db_->CleanupInfo());
  clock_.Advance(1);  // exactly 14 days old: kept
  EXPECT_EQ(kCacheDone, db_->CleanupInfo());
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Info;"));
  // One more day makes the newer result 15 days old, so it is deleted now.
  clock_.Advance(kDay);
  EXPECT_EQ(kCacheDone, db_->CleanupInfo());
  EXPECT_EQ(0, File().Int("SELECT count(*) FROM Info;"));
}

TEST_F(MailResultsTest, CleanupWithoutItsRowOrTables) {
  // Without its row there is no time to compare with: CleanupInfo stores the present time, answers
  // kCacheRowInserted, and the first clean-up follows a full day later.
  File().Exec("DELETE FROM Clear WHERE Nr = 1;");
  clock_.Advance(100);
  EXPECT_EQ(kCacheRowInserted, db_->CleanupInfo());
  EXPECT_EQ(clock_.Now(), File().Int("SELECT LastClearDate FROM Clear WHERE Nr = 1;"));
  clock_.Advance(kDay - 1);
  EXPECT_EQ(kCacheNotDue, db_->CleanupInfo());
  clock_.Advance(1);
  EXPECT_EQ(kCacheDone, db_->CleanupInfo());

  // Tables dropped from outside: the component sees them gone at its next start.
  File().Exec("DROP TABLE Info;");
  Reopen();
  EXPECT_EQ(kCacheTableAbsent, db_->CleanupInfo());
  // Info is already gone here, so this shows the same answer with both tables missing.
  File().Exec("DROP TABLE Clear;");
  Reopen();
  EXPECT_EQ(kCacheTableAbsent, db_->CleanupInfo());
}

// Due at once after the file is made, then two days after each scheduling.
TEST_F(MailResultsTest, PeriodicTaskTimeline) {
  // Row 2 holds the due time itself, which is kStart in a new file, while row 1 holds the last
  // clean-up and gets its interval added when it is compared.
  EXPECT_EQ(kCacheDone, db_->IsPeriodicTaskDue());
  clock_.Advance(3600);
  // The next date counts from the moment of scheduling, not from the previous due time, so an
  // hour's delay moves it by an hour.
  EXPECT_EQ(kCacheDone, db_->SchedulePeriodicTask());
  const int32_t scheduled = clock_.Now();
  clock_.Set(scheduled + 2 * kDay - 1);
  EXPECT_EQ(kCacheNotDue, db_->IsPeriodicTaskDue());
  clock_.Set(scheduled + 2 * kDay);
  EXPECT_EQ(kCacheDone, db_->IsPeriodicTaskDue());
  EXPECT_EQ(kCacheDone, db_->IsPeriodicTaskDue());  // stays due until scheduled again

  // A missing row is made with a date two days ahead, so the task is put off and not run at once.
  File().Exec("DELETE FROM Clear WHERE Nr = 2;");
  EXPECT_EQ(kCacheRowInserted, db_->IsPeriodicTaskDue());
  EXPECT_EQ(clock_.Now() + 2 * kDay, File().Int("SELECT LastClearDate FROM Clear WHERE Nr = 2;"));
  EXPECT_EQ(kCacheNotDue, db_->IsPeriodicTaskDue());
  clock_.Advance(2 * kDay);
  EXPECT_EQ(kCacheDone, db_->IsPeriodicTaskDue());

  // The object may have noted that the table exists, so the check needs a new start after the
  // drop.
  File().Exec("DROP TABLE Clear;");
  Reopen();
  EXPECT_EQ(kCacheTableAbsent, db_->IsPeriodicTaskDue());
}

}  // namespace storage
