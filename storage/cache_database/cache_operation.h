// What the operations of CacheDatabase share: the guard that every public operation runs
// under, the check of a formatted SQL text, savepoints, and reading column texts. Included
// only by the cache database's own sources.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "storage/cache_database/cache_database.h"
#include "storage/sqlite_wrapper/sqlite_wrapper.h"

namespace storage {

template <typename Body>
CacheResult CacheDatabase::Guarded(Body body) {
  if (!open_) return kCacheNotOpen;
  base::ScopedLock lock(&lock_);
  try {
    return body();
  } catch (const CppSQLite3Exception&) {
    return kCacheFailed;
  } catch (const SqliteProxyException&) {
    return kCacheFailed;
  } catch (const std::bad_alloc&) {
    return kCacheFailed;
  }
}

namespace cache_sql {

// A formatted SQL text; SQLite could not allocate one when it is null, and running a null
// text would do nothing and report success.
inline const char* Checked(const char* sql) {
  if (!sql) throw CppSQLite3Exception(SQLITE_NOMEM, "Cannot format SQL");
  return sql;
}

// A column's text; an SQL NULL reads as the empty text.
inline const char* Text(const char* value) { return value ? value : ""; }

inline int Int(const char* value) { return std::atoi(Text(value)); }
inline long Long(const char* value) { return std::atol(Text(value)); }

// A time or count computed in 64 bits, clamped to the 32 bits that the tables hold.
inline int ClampTime(int64_t seconds) {
  if (seconds > INT32_MAX) return INT32_MAX;
  if (seconds < INT32_MIN) return INT32_MIN;
  return static_cast<int>(seconds);
}

// Cached domain and host rows are asked for again once they are older than this.
const int32_t kCacheEntryAge = 1209600;

// A row last updated at lastUpdate is stale at now once it is more than kCacheEntryAge old.
inline bool IsStale(const char* lastUpdate, int64_t now) {
  return static_cast<int64_t>(Long(lastUpdate)) + kCacheEntryAge < now;
}

inline bool Equals(const char* value, const char* expected) {
  return std::strcmp(Text(value), expected) == 0;
}

// A nested transaction on the connection: everything done between its start and Release
// takes effect together; without Release it is rolled back when the object goes. The
// outermost one commits when released.
class Savepoint {
 public:
  Savepoint(CppSQLite3DB* db, const char* name);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;

  void Release();

 private:
  CppSQLite3DB* db_;
  const char* name_;
  bool done_;
};

}  // namespace cache_sql

}  // namespace storage
