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

int CacheDatabase::Open(const char* fileName) {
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

int CacheDatabase::CreateTables() {
  return Guarded([&]() -> int {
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
    cache_sql::Savepoint transaction(this, "CreateTables");
    bool failed = false;
    if (rebuild) {
      const char* const tables[] = {kInfoTable, kClearTable, kStatsCacheTable,   kDomainTable,
                                    kHostTable, kStatsTable, kStatsTrafficTable, kVersionTable};
      for (const char* table : tables) DropTable(table);
      if (CreateVersionTable(kVersion) != kCacheDone) failed = true;
    }
    const int created[] = {CreateInfoTable(),       CreateDomainTable(), CreateHostTable(),
                           CreateStatsCacheTable(), CreateStatsTable(),  CreateStatsTrafficTable()};
    for (int result : created) {
      if (result != kCacheDone && result != kCacheTableExists) failed = true;
    }
    transaction.Release();
    return failed ? kCacheFailed : kCacheDone;
  });
}

int CacheDatabase::TableState(const char* table) {
  return Guarded(
      [&]() -> int { return tableExists(table) ? kCacheTableExists : kCacheTableAbsent; });
}

int CacheDatabase::DropTable(const char* table) {
  return Guarded([&]() -> int {
    const int state = TableState(table);
    if (state == kCacheTableAbsent) return kCacheNoTableToDrop;
    if (state != kCacheTableExists) return state;
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("DROP TABLE %Q;", table)));
    return kCacheDone;
  });
}

int CacheDatabase::CreateInfoTable() {
  if (!open_) return kCacheNotOpen;
  const int state = TableState(kInfoTable);
  return Guarded([&]() -> int {
    if (state != kCacheTableAbsent) return state;
    // Info and its scheduling rows come together or not at all.
    cache_sql::Savepoint step(this, "CreateInfo");
    execDML(kCreateInfo);
    const int dropped = DropTable(kClearTable);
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
int CreateTableWithRows(CacheDatabase* db, const char* table, const char* savepoint,
                        const char* create, Rows rows) {
  const int state = db->TableState(table);
  if (state != kCacheTableAbsent) return state;
  cache_sql::Savepoint step(db, savepoint);
  db->execDML(create);
  const int result = rows();
  if (result == kCacheDone) step.Release();
  return result;
}

int NoRows() { return kCacheDone; }

}  // namespace

int CacheDatabase::CreateDomainTable() {
  return Guarded([&]() -> int {
    return CreateTableWithRows(this, kDomainTable, "CreateDomain", kCreateDomain, NoRows);
  });
}

int CacheDatabase::CreateHostTable() {
  return Guarded([&]() -> int {
    return CreateTableWithRows(this, kHostTable, "CreateHost", kCreateHost, NoRows);
  });
}

int CacheDatabase::CreateStatsCacheTable() {
  return Guarded([&]() -> int {
    return CreateTableWithRows(this, kStatsCacheTable, "CreateStatsCache", kCreateStatsCache,
                               [&]() -> int {
                                 execDML("INSERT INTO StatsCache VALUES (1, 0, 0, 0);");
                                 return kCacheDone;
                               });
  });
}

int CacheDatabase::CreateStatsTable() {
  return Guarded([&]() -> int {
    return CreateTableWithRows(this, kStatsTable, "CreateStats", kCreateStats,
                               [&]() -> int { return InsertStats(0, 0, 0, 0); });
  });
}

int CacheDatabase::CreateStatsTrafficTable() {
  return Guarded([&]() -> int {
    return CreateTableWithRows(this, kStatsTrafficTable, "CreateStatsTraffic", kCreateStatsTraffic,
                               [&]() -> int {
                                 execDML("INSERT INTO StatsTraffic VALUES (1, 0, 0, 0);");
                                 return kCacheDone;
                               });
  });
}

int CacheDatabase::CreateVersionTable(const char* version) {
  return Guarded([&]() -> int {
    if (!IsVersionArgument(version)) return kCacheBadArgument;
    return CreateTableWithRows(this, kVersionTable, "CreateVersion", kCreateVersion, [&]() -> int {
      CppSQLite3Buffer sql;
      execDML(Checked(sql.format("INSERT INTO DBVersion VALUES ( 1, %Q);", version)));
      return kCacheDone;
    });
  });
}

int CacheDatabase::GetVersion(base::RefStringA* version) {
  return Guarded([&]() -> int {
    const int state = TableState(kVersionTable);
    if (state != kCacheTableExists) return state;
    CppSQLite3Query query = execQuery("SELECT * FROM DBVersion WHERE PK = 1;");
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows)
      *version = cache_sql::Text(query.fieldValue("dbVersion"));
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

int CacheDatabase::UpdateVersion(const char* version) {
  return Guarded([&]() -> int {
    if (!IsVersionArgument(version)) return kCacheBadArgument;
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("UPDATE DBVersion SET dbVersion = %Q WHERE PK = %d", version, 1)));
    return kCacheDone;
  });
}

}  // namespace storage
