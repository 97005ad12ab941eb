// The file, its schema and version, and opening.
#include "storage/cache_database/cache_database.h"

#include <shlobj.h>

#include <cstring>
#include <new>
#include <string>

#include "storage/cache_database/ansi_text.h"
#include "storage/cache_database/cache_clock.h"
#include "storage/cache_database/cache_operation.h"
#include "storage/cache_database/cache_schema.h"
#include "storage/cache_database/folder_path.h"

namespace storage {

using namespace cache_schema;
using cache_sql::Checked;

namespace {

const char kDefaultFileName[] = "Baitward.db";
const char kFolderName[] = "Baitward\\";
// Mail results are kept for 14 days; the first clean-up is due that long after Info is made.
const int32_t kResultAge = 1209600;

// SQLite keeps the handle of a file it could not open; closing may meet a library that lacks
// the entry, which must not end a destructor.
void CloseQuietly(CppSQLite3DB* db) {
  try {
    db->close();
  } catch (...) {
  }
}

bool IsVersionArgument(const char* version) {
  return version && std::strlen(version) <= static_cast<size_t>(kMaxVersionLength);
}

}  // namespace

namespace cache_sql {

Savepoint::Savepoint(CppSQLite3DB* db, const char* name) : db_(db), name_(name), done_(false) {
  CppSQLite3Buffer sql;
  db_->execDML(Checked(sql.format("SAVEPOINT %s;", name_)));
}

Savepoint::~Savepoint() {
  if (done_) return;
  try {
    CppSQLite3Buffer sql;
    db_->execDML(Checked(sql.format("ROLLBACK TO %s;", name_)));
    db_->execDML(Checked(sql.format("RELEASE %s;", name_)));
  } catch (...) {
    // A failure that ended the whole transaction has rolled it back already.
  }
}

void Savepoint::Release() {
  CppSQLite3Buffer sql;
  db_->execDML(Checked(sql.format("RELEASE %s;", name_)));
  done_ = true;
}

}  // namespace cache_sql

CacheDatabase::CacheDatabase() : open_(0), cleanup_interval_(86400), task_period_(2 * 86400) {}

CacheDatabase::~CacheDatabase() {
  if (open_) {
    base::ScopedLock lock(&lock_);
    CloseQuietly(this);
  }
}

CacheResult CacheDatabase::Open(const char* fileName) {
  if (!fileName) fileName = kDefaultFileName;
  base::ScopedLock lock(&lock_);
  try {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
      return kCacheFailed;
    const size_t folderLength = std::strlen(folder);
    if (folderLength == 0 || folderLength + std::strlen(fileName) + 10 >= MAX_PATH)
      return kCacheFailed;

    std::string path(folder, folderLength);
    if (path.back() != '\\') path += '\\';
    path += kFolderName;
    if (!CreateFolderPath(path.c_str())) return kCacheFailed;
    path += fileName;

    // The shell answers in the ANSI code page; SQLite takes file names in UTF-8.
    std::string utf8Path;
    if (!AnsiToUtf8(path.c_str(), &utf8Path)) return kCacheFailed;
    open(utf8Path.c_str());
  } catch (const CppSQLite3Exception&) {
    CloseQuietly(this);
    return kCacheFailed;
  } catch (const SqliteProxyException&) {
    CloseQuietly(this);
    return kCacheFailed;
  } catch (const std::bad_alloc&) {
    return kCacheFailed;
  }
  open_ = 1;
  return kCacheDone;
}

CacheResult CacheDatabase::CreateTables() {
  return Guarded([&]() -> CacheResult {
    base::RefStringA version;
    const int versionState = GetVersion(&version);
    const bool current =
        versionState == kCacheDone && std::strcmp(version.GetString(), kVersion) == 0;
    // Only a version that is missing or different rebuilds; one that cannot be read says
    // nothing about the file, which is then left as it is.
    const bool rebuild = !current && (versionState == kCacheDone || versionState == kCacheNoRow ||
                                      versionState == kCacheTableAbsent);
    if (!current && !rebuild) return kCacheFailed;

    // One transaction: a crash cannot leave half a rebuild, or a table without its first rows.
    // Returning without Release rolls everything back (the savepoint's destructor).
    cache_sql::Savepoint transaction(this, "CreateTables");
    if (rebuild) {
      // A table that stays would keep its old schema under the new version: the rebuild fails
      // and the file stays as it was.
      const char* const tables[] = {kInfoTable, kClearTable, kStatsCacheTable,   kDomainTable,
                                    kHostTable, kStatsTable, kStatsTrafficTable, kVersionTable};
      for (const char* table : tables) {
        const CacheResult dropped = DropTable(table);
        if (dropped != kCacheDone && dropped != kCacheNoTableToDrop) return kCacheFailed;
      }
      if (CreateVersionTable(kVersion) != kCacheDone) return kCacheFailed;
    }
    const CacheResult created[] = {CreateInfoTable(),       CreateDomainTable(),
                                   CreateHostTable(),       CreateStatsCacheTable(),
                                   CreateStatsTable(),      CreateStatsTrafficTable()};
    bool failed = false;
    for (CacheResult result : created) {
      if (result != kCacheDone && result != kCacheTableExists) failed = true;
    }
    // A rebuild takes effect whole or not at all. Without one, each creator has made its table
    // with its first rows or nothing, and the tables that could be made are kept.
    if (failed && rebuild) return kCacheFailed;
    transaction.Release();
    return failed ? kCacheFailed : kCacheDone;
  });
}

CacheResult CacheDatabase::TableState(const char* table) {
  return Guarded(
      [&]() -> CacheResult { return tableExists(table) ? kCacheTableExists : kCacheTableAbsent; });
}

CacheResult CacheDatabase::DropTable(const char* table) {
  return Guarded([&]() -> CacheResult {
    const CacheResult state = TableState(table);
    if (state == kCacheTableAbsent) return kCacheNoTableToDrop;
    if (state != kCacheTableExists) return state;
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("DROP TABLE %Q;", table)));
    return kCacheDone;
  });
}

CacheResult CacheDatabase::CreateInfoTable() {
  if (!open_) return kCacheNotOpen;
  const CacheResult state = TableState(kInfoTable);
  return Guarded([&]() -> CacheResult {
    if (state != kCacheTableAbsent) return state;
    // Info and its scheduling rows come together or not at all.
    cache_sql::Savepoint step(this, "CreateInfo");
    execDML(kCreateInfo);
    const CacheResult dropped = DropTable(kClearTable);
    if (dropped != kCacheDone && dropped != kCacheNoTableToDrop) return kCacheFailed;
    execDML(kCreateClear);
    const int32_t now = CacheClockNow();
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("INSERT INTO Clear VALUES ( 1, %d);",
                               cache_sql::ClampTime(static_cast<int64_t>(now) + kResultAge))));
    execDML(Checked(sql.format("INSERT INTO Clear VALUES ( 2, %d);", static_cast<int>(now))));
    step.Release();
    return kCacheDone;
  });
}

namespace {

// Runs the table's statement and then its first rows, together, when the table is absent.
template <typename Rows>
CacheResult CreateTableWithRows(CacheDatabase* db, const char* table, const char* savepoint,
                                const char* create, Rows rows) {
  const CacheResult state = db->TableState(table);
  if (state != kCacheTableAbsent) return state;
  cache_sql::Savepoint step(db, savepoint);
  db->execDML(create);
  const CacheResult result = rows();
  if (result == kCacheDone) step.Release();
  return result;
}

CacheResult NoRows() { return kCacheDone; }

}  // namespace

CacheResult CacheDatabase::CreateDomainTable() {
  return Guarded([&]() -> CacheResult {
    return CreateTableWithRows(this, kDomainTable, "CreateDomain", kCreateDomain, NoRows);
  });
}

CacheResult CacheDatabase::CreateHostTable() {
  return Guarded([&]() -> CacheResult {
    return CreateTableWithRows(this, kHostTable, "CreateHost", kCreateHost, NoRows);
  });
}

CacheResult CacheDatabase::CreateStatsCacheTable() {
  return Guarded([&]() -> CacheResult {
    return CreateTableWithRows(this, kStatsCacheTable, "CreateStatsCache", kCreateStatsCache,
                               [&]() -> CacheResult {
                                 execDML("INSERT INTO StatsCache VALUES (1, 0, 0, 0);");
                                 return kCacheDone;
                               });
  });
}

CacheResult CacheDatabase::CreateStatsTable() {
  return Guarded([&]() -> CacheResult {
    return CreateTableWithRows(this, kStatsTable, "CreateStats", kCreateStats,
                               [&]() -> CacheResult { return InsertStats(0, 0, 0, 0); });
  });
}

CacheResult CacheDatabase::CreateStatsTrafficTable() {
  return Guarded([&]() -> CacheResult {
    return CreateTableWithRows(this, kStatsTrafficTable, "CreateStatsTraffic", kCreateStatsTraffic,
                               [&]() -> CacheResult {
                                 execDML("INSERT INTO StatsTraffic VALUES (1, 0, 0, 0);");
                                 return kCacheDone;
                               });
  });
}

CacheResult CacheDatabase::CreateVersionTable(const char* version) {
  return Guarded([&]() -> CacheResult {
    if (!IsVersionArgument(version)) return kCacheBadArgument;
    return CreateTableWithRows(this, kVersionTable, "CreateVersion", kCreateVersion, [&]() -> CacheResult {
      CppSQLite3Buffer sql;
      execDML(Checked(sql.format("INSERT INTO DBVersion VALUES ( 1, %Q);", version)));
      return kCacheDone;
    });
  });
}

CacheResult CacheDatabase::GetVersion(base::RefStringA* version) {
  return Guarded([&]() -> CacheResult {
    const CacheResult state = TableState(kVersionTable);
    if (state != kCacheTableExists) return state;
    CppSQLite3Query query = execQuery("SELECT * FROM DBVersion WHERE PK = 1;");
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows)
      *version = cache_sql::Text(query.fieldValue("dbVersion"));
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

CacheResult CacheDatabase::UpdateVersion(const char* version) {
  return Guarded([&]() -> CacheResult {
    if (!IsVersionArgument(version)) return kCacheBadArgument;
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("UPDATE DBVersion SET dbVersion = %Q WHERE PK = %d", version, 1)));
    return kCacheDone;
  });
}

}  // namespace storage
