// Mail results (Info) and the two scheduling rows (Clear).
#include <cstdint>

#include "foundation/base/ansi_text.h"
#include "storage/cache_database/cache_clock.h"
#include "storage/cache_database/cache_database.h"
#include "storage/cache_database/cache_operation.h"
#include "storage/cache_database/cache_schema.h"

namespace storage {

using cache_sql::Checked;
using cache_sql::ClampTime;

namespace {

// A mail result is deleted at the first clean-up after it is this old.
const int32_t kResultAge = 1209600;

}  // namespace

// Status is stored as text, and GetInfo later looks only at its first character. The values go in
// by position, so a change to the columns of Info has to be matched here.
CacheResult CacheDatabase::AddInfo(const char* messageId, base::RefStringA infoText, const char* status) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    execDML(
        Checked(sql.format("INSERT INTO Info VALUES (%Q, %Q, %d, %d, %Q, 0);", messageId,
                           infoText.GetString(), static_cast<int>(CacheClockNow()), 0, status)));
    return kCacheDone;
  });
}

// Finds the result by message id. When there is no row, none of the three outputs is touched. In a
// row, *isComplete is cleared before the text is converted, so an exception there cannot leave an
// earlier true behind.
CacheResult CacheDatabase::GetInfo(const char* messageId, base::RefStringW* infoText, bool* isComplete,
                           int* status) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    CppSQLite3Query query =
        execQuery(Checked(sql.format("SELECT * FROM Info WHERE MessageID = %Q;", messageId)));
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows) {
      *isComplete = false;
      *infoText = base::WidenAnsiText(query.fieldValue("InfoText"), -1);
      *isComplete = cache_sql::Text(query.fieldValue("IsComplete"))[0] == '1';
      // Only a first character from 0 to 4 is passed on: "3" gives 3, while "7" or an empty text
      // leaves *status as the caller set it. The caller should therefore give it a value
      // beforehand.
      const char digit = cache_sql::Text(query.fieldValue("Status"))[0];
      if (digit >= '0' && digit <= '4') *status = digit - '0';
    }
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

// Writes the '1' that GetInfo tests for. The number of changed rows is not looked at, so an
// unknown message id also answers kCacheDone.
CacheResult CacheDatabase::SetInfoComplete(const char* messageId) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    execDML(
        Checked(sql.format("UPDATE Info SET IsComplete = '1' WHERE MessageID = %Q;", messageId)));
    return kCacheDone;
  });
}

// Unlike SetInfoComplete, this answers kCacheFailed when no row has the message id.
CacheResult CacheDatabase::SetInfoStatus(const char* messageId, int status) {
  return Guarded([&]() -> CacheResult {
    if (status < 0 || status > 2) return kCacheBadArgument;
    // The range check above keeps the status to one digit, so two characters hold it with its
    // terminator: 2 becomes "2", the form GetInfo reads back.
    const char text[2] = {static_cast<char>('0' + status), 0};
    CppSQLite3Buffer sql;
    const int changed = execDML(
        Checked(sql.format("UPDATE Info SET Status = %Q WHERE MessageID = %Q;", text, messageId)));
    return changed > 0 ? kCacheDone : kCacheFailed;
  });
}

// *count is set only from a row, and keeps its value on kCacheNoRow.
CacheResult CacheDatabase::GetShowCount(const char* messageId, int* count) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    CppSQLite3Query query =
        execQuery(Checked(sql.format("SELECT * FROM Info WHERE MessageID = %Q;", messageId)));
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows)
      *count = cache_sql::Int(query.fieldValue("ShowCount"));
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

// Stores the count as given; it does not add to the old one. A message without a row is no error.
CacheResult CacheDatabase::SetShowCount(const char* messageId, int count) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    execDML(Checked(
        sql.format("UPDATE Info SET ShowCount = %d WHERE MessageID = %Q;", count, messageId)));
    return kCacheDone;
  });
}

// Deleting a message that has no row is also kCacheDone, so the call can be repeated.
CacheResult CacheDatabase::DeleteInfo(const char* messageId) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("DELETE FROM Info WHERE MessageID = %Q;", messageId)));
    return kCacheDone;
  });
}

// Row 1 of Clear holds the time of the last clean-up. Old results are deleted only when
// cleanup_interval_ has passed since then; otherwise the answer is kCacheNotDue. If either table
// is not there, the answer of TableState is handed on and nothing is written.
CacheResult CacheDatabase::CleanupInfo() {
  return Guarded([&]() -> CacheResult {
    CacheResult state = TableState(cache_schema::kClearTable);
    if (state != kCacheTableExists) return state;
    state = TableState(cache_schema::kInfoTable);
    if (state != kCacheTableExists) return state;

    CppSQLite3Buffer sql;
    long lastCleanup = 0;
    int rows = 0;
    {
      // The block ends the query's life, and with it the open statement, before the writes below.
      CppSQLite3Query query = execQuery("SELECT LastClearDate FROM Clear WHERE Nr = 1;");
      for (; !query.eof(); query.nextRow(), ++rows)
        lastCleanup = cache_sql::Long(query.fieldValue(0));
    }
    const int64_t now = CacheClockNow();
    // The first call only starts the clock: it stores the present time and deletes nothing, so the
    // first deletion comes an interval later at the earliest.
    if (rows == 0) {
      execDML(Checked(sql.format("INSERT INTO Clear VALUES ( 1, %d);", static_cast<int>(now))));
      return kCacheRowInserted;
    }
    if (rows > 1) return kCacheFailed;
    // With an interval of 100 and a last clean-up at 950, a call at 1000 is too early (950 > 900),
    // and one at 1050 is due (950 > 950 is false).
    if (lastCleanup > now - cleanup_interval_) return kCacheNotDue;
    // At a time of 2000000 the limit is 790400: a result created at 790399 goes, one created at
    // 790400 stays. The deletion comes before the new time is stored, so if it throws, the next
    // call tries again.
    execDML(
        Checked(sql.format("DELETE FROM Info WHERE CreatedOn < %d;", ClampTime(now - kResultAge))));
    return SetLastCleanupTime();
  });
}

// Only updates row 1 and never inserts it. CleanupInfo gets here after it has found that row.
CacheResult CacheDatabase::SetLastCleanupTime() {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("UPDATE Clear SET LastClearDate = %d WHERE Nr = 1;",
                               static_cast<int>(CacheClockNow()))));
    return kCacheDone;
  });
}

// Row 2 of Clear holds the time when the task is next due, not when it last ran, despite the
// column's name. Asking does not move that time: once it is reached, every call answers kCacheDone
// until SchedulePeriodicTask is called.
CacheResult CacheDatabase::IsPeriodicTaskDue() {
  return Guarded([&]() -> CacheResult {
    const CacheResult state = TableState(cache_schema::kClearTable);
    if (state != kCacheTableExists) return state;
    long dueTime = 0;
    int rows = 0;
    {
      CppSQLite3Query query = execQuery("SELECT LastClearDate FROM Clear WHERE Nr = 2;");
      for (; !query.eof(); query.nextRow(), ++rows) dueTime = cache_sql::Long(query.fieldValue(0));
    }
    const int64_t now = CacheClockNow();
    if (rows == 0) {
      CppSQLite3Buffer sql;
      // A new row puts the first run a full period ahead, so this call answers kCacheRowInserted
      // and not that the task is due.
      execDML(
          Checked(sql.format("INSERT INTO Clear VALUES ( 2, %d);", ClampTime(now + task_period_))));
      return kCacheRowInserted;
    }
    if (rows > 1) return kCacheFailed;
    return dueTime <= now ? kCacheDone : kCacheNotDue;
  });
}

// Counts the period from now and not from the old due time, so a late run does not bring the next
// one closer. With a period of 100, a task due at 500 and rescheduled at 530 is next due at 630.
CacheResult CacheDatabase::SchedulePeriodicTask() {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    // The sum is made in 64 bits and only then given to ClampTime, so it cannot overflow an int on
    // the way.
    execDML(Checked(sql.format("UPDATE Clear SET LastClearDate = %d WHERE Nr = 2;",
                               ClampTime(static_cast<int64_t>(CacheClockNow()) + task_period_))));
    return kCacheDone;
  });
}

}  // namespace storage
