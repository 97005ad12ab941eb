// The host cache (Host): the search engine's popularity of each link host.
#include "storage/cache_database/cache_clock.h"
#include "storage/cache_database/cache_database.h"
#include "storage/cache_database/cache_operation.h"

namespace storage {

using cache_sql::Checked;

// A row that is found answers kCacheDone even when *refresh is set, so the caller has to look at
// both. Staleness or a stored popularity below 1 raises the flag; without a row it stays false and
// the answer is kCacheNoRow.
CacheResult CacheDatabase::LookupHost(const char* host, bool* refresh) {
  return Guarded([&]() -> CacheResult {
    *refresh = false;
    CppSQLite3Buffer sql;
    CppSQLite3Query query =
        execQuery(Checked(sql.format("SELECT * FROM Host WHERE HostName = %Q;", host)));
    const int64_t now = CacheClockNow();
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows) {
      if (cache_sql::IsStale(query.fieldValue("LastUpdate"), now) ||
          cache_sql::Int(query.fieldValue("Popularity")) < 1)
        *refresh = true;
    }
    // One row per host is the rule: two or more count as a failure, although *refresh has been
    // written by then.
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

// *popularity is written only while a row is read, so it keeps the caller's value on kCacheNoRow.
CacheResult CacheDatabase::GetHostPopularity(const char* host, int* popularity) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    CppSQLite3Query query =
        execQuery(Checked(sql.format("SELECT * FROM Host WHERE HostName = %Q;", host)));
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows)
      *popularity = cache_sql::Int(query.fieldValue("Popularity"));
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

CacheResult CacheDatabase::AddHost(const char* host, int popularity) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    // The values go in by position, without column names, so they must stay in step with the
    // column order of Host.
    const int inserted =
        execDML(Checked(sql.format("INSERT INTO Host VALUES (%Q, %d, %Q, %d);", host,
                                   static_cast<int>(CacheClockNow()), "", popularity)));
    return inserted == 1 ? kCacheDone : kCacheFailed;
  });
}

// Changes an existing row only: a host without one gives kCacheFailed, and adding it is left to
// AddHost.
CacheResult CacheDatabase::UpdateHost(const char* host, int popularity) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    const int changed = execDML(
        Checked(sql.format("UPDATE Host SET Popularity = %d, Lastupdate = %d WHERE HostName = %Q;",
                           popularity, static_cast<int>(CacheClockNow()), host)));
    return changed == 1 ? kCacheDone : kCacheFailed;
  });
}

}  // namespace storage
