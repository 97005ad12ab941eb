// The cache database: one SQLite file "Baitward\<name>" under the user's application-data
// folder with the verdicts of checked mails (Info), two scheduling rows (Clear), what was learnt
// about link domains (Domain, with the domain XML compressed) and link hosts (Host), three
// one-row statistics tables and the schema version (DBVersion).
//
// One connection serves the user-interface thread and the worker thread. Every public
// operation holds the object's lock (re-entrant: operations call each other) for its whole run
// and returns a CacheResult; outputs go through pointer arguments. Once Open has failed, every
// operation answers kCacheNotOpen without touching SQLite. No exception leaves an operation:
// failures of SQLite, of the wrapper and of the SQLite library become kCacheFailed.
//
// Values from outside (Message-IDs, domains, hosts, texts) enter SQL only quoted by SQLite's
// %Q or bound as blobs. Times come from CacheClockNow.
#pragma once

#include <cstdint>

#include "foundation/base/locks.h"
#include "foundation/base/ref_string.h"
#include "storage/cache_database/cache_result.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_db.h"

namespace storage {

struct TopDomainRecord {
  int32_t count = 0;
  int32_t countPh = 0;
  base::RefStringW xml;
  base::RefStringW country;
};

class CacheDatabase : public CppSQLite3DB {
 public:
  CacheDatabase();
  ~CacheDatabase();
  CacheDatabase(const CacheDatabase&) = delete;
  CacheDatabase& operator=(const CacheDatabase&) = delete;

  // --- file, schema and version ---

  // Opens (or creates) "<application data>\Baitward\<fileName>", "Baitward.db" when fileName
  // is null, creating the folders on the way. 0 or kCacheFailed.
  CacheResult Open(const char* fileName);
  // Makes every table that is missing, in one transaction. A missing or different schema
  // version first drops every table (cached rows and statistics alike); a version that cannot
  // be read fails without touching the file. A rebuild takes effect whole or not at all: a
  // table that cannot be dropped or made fails it, and the file stays as it was. Without a
  // rebuild, a table that cannot be made fails the call and the others are kept.
  // 0, kCacheFailed, kCacheNotOpen.
  CacheResult CreateTables();
  CacheResult TableState(const char* table);
  CacheResult DropTable(const char* table);
  // Each creator makes its table with its first rows in one step: 0 created, else the table's
  // state (kCacheTableExists when it is there) or the failure.
  CacheResult CreateInfoTable();  // also makes Clear afresh with its two scheduling rows
  CacheResult CreateDomainTable();
  CacheResult CreateHostTable();
  CacheResult CreateStatsCacheTable();
  CacheResult CreateStatsTable();
  CacheResult CreateStatsTrafficTable();
  CacheResult CreateVersionTable(const char* version);
  CacheResult GetVersion(base::RefStringA* version);
  CacheResult UpdateVersion(const char* version);

  // --- mail results (Info) and scheduling (Clear) ---

  CacheResult AddInfo(const char* messageId, base::RefStringA infoText, const char* status);
  // status is left as the caller set it unless the stored Status is a digit 0 to 4.
  CacheResult GetInfo(const char* messageId, base::RefStringW* infoText, bool* isComplete, int* status);
  CacheResult SetInfoComplete(const char* messageId);
  // status 0, 1 or 2; kCacheFailed when no row changed, kCacheBadArgument for another status.
  CacheResult SetInfoStatus(const char* messageId, int status);
  CacheResult GetShowCount(const char* messageId, int* count);
  CacheResult SetShowCount(const char* messageId, int count);
  CacheResult DeleteInfo(const char* messageId);
  // Deletes mail results older than 14 days, at most once a clean-up interval: 0 done,
  // kCacheNotDue, kCacheRowInserted (row 1 was missing), kCacheTableAbsent.
  CacheResult CleanupInfo();
  CacheResult SetLastCleanupTime();
  // 0 due, kCacheNotDue, kCacheRowInserted (row 2 was missing; due one period from now).
  CacheResult IsPeriodicTaskDue();
  CacheResult SchedulePeriodicTask();

  // --- domain and host caches ---

  // Counts the visit (Count, and CountPh when isPhishing) unless the row has no WHOIS data
  // (kCacheNoWhoisData); *stale tells whether the row is older than 14 days.
  CacheResult LookupDomain(const char* domain, bool* stale, bool isPhishing);
  // Inserts a new row (Count 1). A row known without WHOIS data that now gets an XML is
  // completed in place and its visit counted.
  CacheResult AddDomain(const char* domain, const char* xml, const char* country, int popularity,
                int domainAge, bool flag, bool isPhishing);
  // Replaces the XML of a stale row. The visit was counted by LookupDomain already unless the
  // row had no WHOIS data, so only such a row is counted here.
  CacheResult UpdateDomain(const char* domain, const char* xml, bool flag, bool isPhishing);
  CacheResult SetDomainGeoIP(const char* domain, const char* country);
  // 0, or kCacheNoWhoisData with the outputs written; kCacheXmlFailed for a blob that does
  // not expand.
  CacheResult GetDomainXml(const char* domain, base::RefStringW* xml, base::RefStringW* country);
  CacheResult GetDomainDetails(const char* domain, base::RefStringW* xml, base::RefStringW* country,
                       int* popularity, int* domainAge);
  // After a manual rating: CountPh + 1 (Phishing) or - 1 (never below 0).
  CacheResult CountDomainHit(const char* domain, bool isPhishing);
  CacheResult GetDomainCounts(const char* domain, int* count, int* countPh);
  CacheResult SetDomainCounts(const char* domain, int count, int countPh);
  CacheResult IncrementDomainCounts(const char* domain, bool isPhishing);

  // *refresh: the row is older than 14 days or its popularity is below 1.
  CacheResult LookupHost(const char* host, bool* refresh);
  CacheResult GetHostPopularity(const char* host, int* popularity);
  CacheResult AddHost(const char* host, int popularity);
  CacheResult UpdateHost(const char* host, int popularity);

  // --- statistics ---

  CacheResult InsertStats(int phishing, int possiblyPhishing, int clean, int manual);
  // Writes the row, inserting it when it is missing.
  CacheResult SetStats(int phishing, int possiblyPhishing, int clean, int manual);
  CacheResult GetStats(int* phishing, int* possiblyPhishing, int* clean, int* manual);
  // Read-and-update under one holding of the lock; a missing row starts again from zero.
  CacheResult AddTraffic(int bytes, bool isHtml, bool isPhishing);
  CacheResult AddTrafficBytes(int bytes);
  CacheResult GetTraffic(int* traffic, int* countHtml, int* countHtmlPh);
  // kind 0 local (answered from Domain), 1 global, 2 WHOIS server; kCacheBadArgument else.
  CacheResult CountCacheUse(int kind);
  // Writes the row, inserting it when it is missing.
  CacheResult SetCacheUse(int global, int local, int whoisServer);
  CacheResult GetCacheUse(int* global, int* local, int* whoisServer);
  // *count: at most this many on entry, the number handed out on return. On 0 the caller owns
  // *records (also for 0 records) and frees it with FreeTopDomainRecords.
  CacheResult GetTopPhishingDomains(TopDomainRecord** records, int* count);
  static void FreeTopDomainRecords(TopDomainRecord* records);

 private:
  template <typename Body>
  CacheResult Guarded(Body body);

  uint8_t open_;
  int32_t cleanup_interval_;  // seconds between two clean-ups of old mail results
  int32_t task_period_;       // seconds between two runs of the periodic task
  base::CriticalSection lock_;
};

}  // namespace storage
