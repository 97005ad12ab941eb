// The statistics tables and the domains met most often in mails rated Phishing.
#include <gtest/gtest.h>

#include <string>

#include "storage/cache_database/cache_database.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

// The helpers read the tables through File() rather than through the getters of db_, so a mistake
// shared by an update and its getter still shows. SELECT * makes the expected rows depend on the
// column order.
class StatisticsTest : public CacheFixture {
 protected:
  Rows Traffic() { return File().Query("SELECT * FROM StatsTraffic;"); }
  Rows CacheUse() { return File().Query("SELECT * FROM StatsCache;"); }
};

TEST_F(StatisticsTest, TrafficCountsBytesAndHtmlMails) {
  // An HTML mail raises the first counter, and the second rises only when both flags are true. The
  // three mails therefore give 2 and 1, while the bytes add up to 1200 + 800 + 100 + 500 = 2600.
  EXPECT_EQ(kCacheDone, db_->AddTraffic(1200, true, true));
  EXPECT_EQ((Rows{{"1", "1200", "1", "1"}}), Traffic());
  EXPECT_EQ(kCacheDone, db_->AddTraffic(800, false, true));  // not HTML: only the bytes
  EXPECT_EQ(kCacheDone, db_->AddTraffic(100, true, false));
  EXPECT_EQ(kCacheDone, db_->AddTrafficBytes(500));
  int traffic = 0, html = 0, htmlPh = 0;
  EXPECT_EQ(kCacheDone, db_->GetTraffic(&traffic, &html, &htmlPh));
  EXPECT_EQ(2600, traffic);
  EXPECT_EQ(2, html);
  EXPECT_EQ(1, htmlPh);
}

TEST_F(StatisticsTest, CacheUseByKind) {
  // Only kinds 0 to 2 are accepted. The row of zeros read next shows that a refused kind changes
  // nothing.
  EXPECT_EQ(kCacheBadArgument, db_->CountCacheUse(3));
  EXPECT_EQ(kCacheBadArgument, db_->CountCacheUse(-1));
  EXPECT_EQ((Rows{{"1", "0", "0", "0"}}), CacheUse());
  EXPECT_EQ(kCacheDone, db_->CountCacheUse(0));
  EXPECT_EQ(kCacheDone, db_->CountCacheUse(0));
  EXPECT_EQ(kCacheDone, db_->CountCacheUse(1));
  EXPECT_EQ(kCacheDone, db_->CountCacheUse(2));
  // The kind numbers don't follow the order of the outputs: kind 0 is local, 1 is global and 2 is
  // whois. Counting kind 0 twice makes a swap of the first two visible.
  int global = -1, local = -1, whois = -1;
  EXPECT_EQ(kCacheDone, db_->GetCacheUse(&global, &local, &whois));
  EXPECT_EQ(1, global);
  EXPECT_EQ(2, local);
  EXPECT_EQ(1, whois);
}

TEST_F(StatisticsTest, RatingCountsAreStoredWhole) {
  // Four different values, so that exchanged columns can't pass unnoticed.
  EXPECT_EQ(kCacheDone, db_->SetStats(7, 6, 5, 4));
  int phishing = 0, possibly = 0, clean = 0, manual = 0;
  EXPECT_EQ(kCacheDone, db_->GetStats(&phishing, &possibly, &clean, &manual));
  EXPECT_EQ(7, phishing);
  EXPECT_EQ(6, possibly);
  EXPECT_EQ(5, clean);
  EXPECT_EQ(4, manual);
  EXPECT_EQ(kCacheFailed, db_->InsertStats(1, 1, 1, 1));  // the one row is there
}

// A statistics row deleted by hand comes back with the next update instead of every later
// update changing nothing.
TEST_F(StatisticsTest, UpdateOfAMissingRowInsertsIt) {
  // The value -1 can't come from a count, so finding it in a after kCacheNoRow shows that the
  // output was left alone.
  int a = -1, b = -1, c = -1, d = -1;
  File().Exec("DELETE FROM Stats;");
  EXPECT_EQ(kCacheNoRow, db_->GetStats(&a, &b, &c, &d));
  EXPECT_EQ(-1, a);
  EXPECT_EQ(kCacheDone, db_->SetStats(1, 2, 3, 4));
  EXPECT_EQ((Rows{{"1", "1", "2", "3", "4"}}), File().Query("SELECT * FROM Stats;"));

  File().Exec("DELETE FROM StatsTraffic;");
  EXPECT_EQ(kCacheNoRow, db_->GetTraffic(&a, &b, &c));
  EXPECT_EQ(kCacheDone, db_->AddTraffic(300, true, false));
  EXPECT_EQ((Rows{{"1", "300", "1", "0"}}), Traffic());
  // The row is deleted again because the AddTraffic call has just restored it, and AddTrafficBytes
  // has to prove its own insert.
  File().Exec("DELETE FROM StatsTraffic;");
  EXPECT_EQ(kCacheDone, db_->AddTrafficBytes(50));
  EXPECT_EQ((Rows{{"1", "50", "0", "0"}}), Traffic());

  File().Exec("DELETE FROM StatsCache;");
  EXPECT_EQ(kCacheNoRow, db_->GetCacheUse(&a, &b, &c));
  EXPECT_EQ(kCacheDone, db_->CountCacheUse(2));
  EXPECT_EQ((Rows{{"1", "0", "0", "1"}}), CacheUse());
  File().Exec("DELETE FROM StatsCache;");
  EXPECT_EQ(kCacheDone, db_->SetCacheUse(4, 5, 6));
  EXPECT_EQ((Rows{{"1", "4", "5", "6"}}), CacheUse());
}

TEST_F(StatisticsTest, TopPhishingDomainsMostFirst) {
  ASSERT_EQ(kCacheDone,
            db_->AddDomain("five.example", "<d>five \xE9</d>", "FR", 1, 1, true, false));
  ASSERT_EQ(kCacheDone, db_->AddDomain("two-a.example", "<d>two-a</d>", "DE", 1, 1, true, false));
  ASSERT_EQ(kCacheDone, db_->AddDomain("two-b.example", "<d>two-b</d>", "", 1, 1, true, false));
  ASSERT_EQ(kCacheDone, db_->AddDomain("none.example", "<d>none</d>", "US", 1, 1, true, false));
  // The counters are set directly in the table. The domain none.example is left out of both
  // updates and is the one missing from the result.
  File().Exec("UPDATE Domain SET CountPh = 5, Count = 9 WHERE DomainName = 'five.example';");
  File().Exec("UPDATE Domain SET CountPh = 2 WHERE DomainName LIKE 'two-%';");

  TopDomainRecord* records = nullptr;
  // On input count is the largest number of records wanted, on return the number delivered: 10
  // becomes 3 here, and a limit of 2 below cuts the list short.
  int count = 10;
  ASSERT_EQ(kCacheDone, db_->GetTopPhishingDomains(&records, &count));
  ASSERT_EQ(3, count);
  ASSERT_NE(nullptr, records);
  EXPECT_EQ(9, records[0].count);
  EXPECT_EQ(5, records[0].countPh);
  EXPECT_EQ(std::wstring(L"<d>five \u00e9</d>"), records[0].xml.GetString());
  EXPECT_EQ(std::wstring(L"FR"), records[0].country.GetString());
  // The two domains tie at 2, so only the counter is checked and their order stays open.
  EXPECT_EQ(2, records[1].countPh);
  EXPECT_EQ(2, records[2].countPh);
  CacheDatabase::FreeTopDomainRecords(records);

  count = 2;
  ASSERT_EQ(kCacheDone, db_->GetTopPhishingDomains(&records, &count));
  EXPECT_EQ(2, count);
  CacheDatabase::FreeTopDomainRecords(records);

  // A limit of zero still succeeds and returns a non-null pointer that has to be freed. Resetting
  // records first makes sure the check sees a newly set pointer, not the one already released.
  count = 0;
  records = nullptr;
  ASSERT_EQ(kCacheDone, db_->GetTopPhishingDomains(&records, &count));
  EXPECT_EQ(0, count);
  EXPECT_NE(nullptr, records);
  CacheDatabase::FreeTopDomainRecords(records);
}

}  // namespace storage
