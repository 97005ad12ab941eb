// The user-interface thread and the worker share one connection under the database's lock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "storage/cache_database/cache_database.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

// The fixture opens the database at kStart with its tables made, and both threads use that one db_
// object.
class CacheConcurrencyTest : public CacheFixture {};

// Both threads change the same rows with read-and-update operations; none of the updates may
// get lost, and neither thread may wait for the other forever.
TEST_F(CacheConcurrencyTest, UiAndWorkerThreadsShareTheDatabase) {
  const int kRounds = 150;
  // The row starts with Count 1 and CountPh 0, so an update lost later shows up in the final sums.
  ASSERT_EQ(kCacheDone,
            db_->AddDomain("shared.example", "<whois>shared</whois>", "DE", 3, -1, true, false));
  // Atomic because both threads raise it through check; results are only counted while they run
  // and judged after the join.
  std::atomic<int> failures{0};
  std::atomic<bool> go{false};
  auto check = [&](int result) {
    if (result != kCacheDone) ++failures;
  };

  // The worker spins until go is set, so that thread start-up does not let one loop finish before
  // the other begins.
  std::thread worker([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i) {
      const std::string id = "<worker-" + std::to_string(i) + "@example>";
      bool stale = true;
      // This lookup raises Count while the other thread raises CountPh of the same row, so an
      // unlocked read-and-update could write back an old value.
      check(db_->LookupDomain("shared.example", &stale, false));
      check(db_->CountCacheUse(0));
      check(db_->AddInfo(id.c_str(), base::RefStringA("verdict", 7), "0"));
      check(db_->AddTraffic(10, true, false));
      check(db_->AddHost(("host-" + std::to_string(i) + ".example").c_str(), i));
      check(db_->SetInfoComplete(id.c_str()));
    }
  });

  go = true;
  for (int i = 0; i < kRounds; ++i) {
    // Each id is asked for twice and may not be stored yet, which is why kCacheNoRow is accepted
    // below.
    const std::string id = "<worker-" + std::to_string(i / 2) + "@example>";
    base::RefStringW text, xml, country;
    bool complete = false;
    int status = -1;
    const int found = db_->GetInfo(id.c_str(), &text, &complete, &status);
    if (found != kCacheDone && found != kCacheNoRow) ++failures;
    check(db_->CountDomainHit("shared.example", true));
    check(db_->GetDomainXml("shared.example", &xml, &country));
    check(db_->SetStats(i, 0, 0, 0));
    check(db_->AddTrafficBytes(1));
    int traffic = 0, html = 0, htmlPh = 0;
    check(db_->GetTraffic(&traffic, &html, &htmlPh));
  }
  // The file is inspected only after the join, when no update can still be under way.
  worker.join();

  EXPECT_EQ(0, failures.load());
  EXPECT_EQ((Rows{{std::to_string(1 + kRounds), std::to_string(kRounds)}}),
            File().Query("SELECT Count, CountPh FROM Domain;"));
  // The worker adds 10 bytes and this thread 1 per round: 1500 + 150 = 1650.
  EXPECT_EQ((Rows{{"1", std::to_string(10 * kRounds + kRounds), std::to_string(kRounds), "0"}}),
            File().Query("SELECT * FROM StatsTraffic;"));
  EXPECT_EQ(kRounds, File().Int("SELECT Local FROM StatsCache;"));
  EXPECT_EQ(kRounds, File().Int("SELECT count(*) FROM Info WHERE IsComplete = '1';"));
  EXPECT_EQ(kRounds, File().Int("SELECT count(*) FROM Host;"));
  // SetStats overwrites instead of adding, so the last round's value, 149, remains.
  EXPECT_EQ(kRounds - 1, File().Int("SELECT CountPhishing FROM Stats;"));
}

}  // namespace storage
