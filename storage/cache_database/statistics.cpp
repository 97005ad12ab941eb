// The statistics: ratings (Stats), traffic to the web service (StatsTraffic), where domain
// data came from (StatsCache), and the domains met most often in mails rated Phishing.
#include "foundation/base/ansi_text.h"
#include "storage/cache_database/blob_compression.h"
#include "storage/cache_database/cache_database.h"
#include "storage/cache_database/cache_operation.h"

namespace storage {

using cache_sql::Checked;
using cache_sql::Int;

namespace {

// Each statistics table has one row, PK 1. One that is missing (deleted by hand) would make
// every later update change nothing while answering success: the row is inserted instead.
void InsertTrafficRow(CacheDatabase* db, int traffic, int countHtml, int countHtmlPh) {
  CppSQLite3Buffer sql;
  // There is no Guarded here: an exception from execDML passes up to the Guarded of AddTraffic or
  // AddTrafficBytes.
  db->execDML(Checked(sql.format("INSERT INTO StatsTraffic VALUES (1, %d, %d, %d);", traffic,
                                 countHtml, countHtmlPh)));
}

// The traffic row, or zeros when it is missing; the failure when it could not be read.
CacheResult ReadTraffic(CacheDatabase* db, int* traffic, int* countHtml, int* countHtmlPh) {
  *traffic = *countHtml = *countHtmlPh = 0;
  // GetTraffic leaves its outputs alone when there is no row, so the zeros set above survive and
  // kCacheNoRow can become kCacheDone. Other failures are kept, so that the callers do not write
  // totals built on a failed read.
  const CacheResult read = db->GetTraffic(traffic, countHtml, countHtmlPh);
  return read == kCacheNoRow ? kCacheDone : read;
}

}  // namespace

// The key is fixed at 1, the row that SetStats and GetStats ask for.
CacheResult CacheDatabase::InsertStats(int phishing, int possiblyPhishing, int clean, int manual) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    execDML(Checked(sql.format("INSERT INTO Stats VALUES (%d, %d, %d, %d, %d);", 1, phishing,
                               possiblyPhishing, clean, manual)));
    return kCacheDone;
  });
}

// Replaces the four totals; it does not add to them. The manual count lives in the column
// CountPossiblyClean, and GetStats reads it back from there, so the two must change together.
CacheResult CacheDatabase::SetStats(int phishing, int possiblyPhishing, int clean, int manual) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    const int changed = execDML(Checked(
        sql.format("UPDATE Stats SET CountPhishing = %d, CountPossiblyPh = %d, CountClean = %d, "
                   "CountPossiblyClean = %d WHERE pk = %d;",
                   phishing, possiblyPhishing, clean, manual, 1)));
    // SQLite counts the rows that match, even when their values stay the same, so zero means that
    // the row is missing and not that nothing was new.
    if (changed > 0) return kCacheDone;
    return InsertStats(phishing, possiblyPhishing, clean, manual);
  });
}

// The outputs are written only from a row; on kCacheNoRow they keep the caller's values.
CacheResult CacheDatabase::GetStats(int* phishing, int* possiblyPhishing, int* clean, int* manual) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    CppSQLite3Query query = execQuery(Checked(sql.format("SELECT * FROM Stats WHERE pk = %d;", 1)));
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows) {
      *phishing = Int(query.fieldValue("CountPhishing"));
      *possiblyPhishing = Int(query.fieldValue("CountPossiblyPh"));
      *clean = Int(query.fieldValue("CountClean"));
      *manual = Int(query.fieldValue("CountPossiblyClean"));
    }
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

// Adds one transfer to the stored totals. The bytes always count, but a phishing verdict counts
// only for HTML. From totals of 1000, 4 and 1, adding 500 bytes of phishing HTML gives 1500, 5 and
// 2; the same bytes without HTML give 1500, 4 and 1.
CacheResult CacheDatabase::AddTraffic(int bytes, bool isHtml, bool isPhishing) {
  return Guarded([&]() -> CacheResult {
    int traffic, countHtml, countHtmlPh;
    const CacheResult read = ReadTraffic(this, &traffic, &countHtml, &countHtmlPh);
    if (read != kCacheDone) return read;
    traffic += bytes;
    if (isHtml) {
      countHtml += 1;
      if (isPhishing) countHtmlPh += 1;
    }
    CppSQLite3Buffer sql;
    // All three totals were read above, so when the update finds no row, the insert can write a
    // complete one.
    if (execDML(Checked(sql.format(
            "UPDATE StatsTraffic SET Traffic = %d, CountHtml = %d, CountHtmlPh = %d WHERE Pk = 1;",
            traffic, countHtml, countHtmlPh))) == 0)
      InsertTrafficRow(this, traffic, countHtml, countHtmlPh);
    return kCacheDone;
  });
}

// Adds bytes without counting a page: the update leaves both HTML counts alone. They are read only
// because InsertTrafficRow needs a value for each column.
CacheResult CacheDatabase::AddTrafficBytes(int bytes) {
  return Guarded([&]() -> CacheResult {
    int traffic, countHtml, countHtmlPh;
    const CacheResult read = ReadTraffic(this, &traffic, &countHtml, &countHtmlPh);
    if (read != kCacheDone) return read;
    traffic += bytes;
    CppSQLite3Buffer sql;
    if (execDML(Checked(
            sql.format("UPDATE StatsTraffic SET Traffic = %d WHERE Pk = 1;", traffic))) == 0)
      InsertTrafficRow(this, traffic, countHtml, countHtmlPh);
    return kCacheDone;
  });
}

// Leaves the outputs untouched when the row is missing; ReadTraffic relies on this to keep its
// zeros.
CacheResult CacheDatabase::GetTraffic(int* traffic, int* countHtml, int* countHtmlPh) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Query query = execQuery("SELECT * FROM StatsTraffic WHERE PK = 1;");
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows) {
      *traffic = Int(query.fieldValue("Traffic"));
      *countHtml = Int(query.fieldValue("CountHtml"));
      *countHtmlPh = Int(query.fieldValue("CountHtmlPh"));
    }
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

// Reads the three counters, raises the one that kind selects (0 local, 1 global, 2 whois server)
// and writes all three back. An unknown kind returns before the write, so nothing is changed.
CacheResult CacheDatabase::CountCacheUse(int kind) {
  return Guarded([&]() -> CacheResult {
    int global = 0, local = 0, whoisServer = 0;
    const CacheResult read = GetCacheUse(&global, &local, &whoisServer);
    // A missing row is no error here. Counting starts from zero and SetCacheUse inserts the row: a
    // first call with kind 2 stores 0, 0 and 1.
    if (read == kCacheNoRow) {
      global = local = whoisServer = 0;
    } else if (read != kCacheDone) {
      return read;
    }
    switch (kind) {
      case 0:
        local += 1;
        break;
      case 1:
        global += 1;
        break;
      case 2:
        whoisServer += 1;
        break;
      default:
        return kCacheBadArgument;
    }
    return SetCacheUse(global, local, whoisServer);
  });
}

// Takes global before local, while the kinds of CountCacheUse number local first. All three are
// ints, so the compiler would not notice a swap.
CacheResult CacheDatabase::SetCacheUse(int global, int local, int whoisServer) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Buffer sql;
    if (execDML(Checked(sql.format(
            "UPDATE StatsCache SET Global = %d, Local = %d, WhoisServer = %d WHERE Pk = 1;", global,
            local, whoisServer))) > 0)
      return kCacheDone;
    // Reached only when the update matched no row, so key 1 is free at that point.
    execDML(Checked(
        sql.format("INSERT INTO StatsCache VALUES (1, %d, %d, %d);", global, local, whoisServer)));
    return kCacheDone;
  });
}

// Fields are fetched by name, so this read does not depend on the column order, unlike the insert
// in SetCacheUse.
CacheResult CacheDatabase::GetCacheUse(int* global, int* local, int* whoisServer) {
  return Guarded([&]() -> CacheResult {
    CppSQLite3Query query = execQuery("SELECT * FROM StatsCache WHERE PK = 1;");
    int rows = 0;
    for (; !query.eof(); query.nextRow(), ++rows) {
      *global = Int(query.fieldValue("Global"));
      *local = Int(query.fieldValue("Local"));
      *whoisServer = Int(query.fieldValue("WhoisServer"));
    }
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

// On entry *count is the number of records wanted, on success the number filled. The caller then
// owns *records and must release it with FreeTopDomainRecords. When the database is not open,
// neither output is touched; on later failures *records is null.
CacheResult CacheDatabase::GetTopPhishingDomains(TopDomainRecord** records, int* count) {
  if (!open_) return kCacheNotOpen;
  if (!records || !count) return kCacheBadArgument;
  *records = nullptr;
  if (*count < 0) return kCacheBadArgument;
  // Declared outside the lambda so that the failure path below can still reach the array after
  // Guarded has returned.
  TopDomainRecord* array = nullptr;
  const CacheResult result = Guarded([&]() -> CacheResult {
    const int wanted = *count;
    // Zero wanted is allowed: the array has no elements but is not null, and still has to be
    // freed.
    array = new TopDomainRecord[wanted];
    CppSQLite3Buffer sql;
    // Domains never counted as phishing are left out, so fewer than wanted may come back: with 10
    // wanted and 3 such domains, *count becomes 3.
    CppSQLite3Query query = execQuery(Checked(sql.format(
        "SELECT * FROM Domain WHERE CountPh > 0 ORDER BY CountPh DESC LIMIT %d;", wanted)));
    int filled = 0;
    for (; !query.eof() && filled < wanted; query.nextRow()) {
      int length = 0;
      const unsigned char* blob = query.getBlobField("DomainXML", length);
      unsigned int blobLength = length > 0 ? static_cast<unsigned int>(length) : 0;
      base::RefStringA text;
      // One domain that cannot be decompressed gives up the whole list, and *count keeps the
      // number the caller asked for.
      if (DecompressText(&blob, &blobLength, &text) != 0) return kCacheXmlFailed;
      TopDomainRecord& record = array[filled++];
      record.xml = base::WidenAnsiText(text.GetString(), -1);
      record.count = Int(query.fieldValue("Count"));
      record.countPh = Int(query.fieldValue("CountPh"));
      record.country = base::WidenAnsiText(query.fieldValue("GeoIP"), -1);
    }
    *count = filled;
    return kCacheDone;
  });
  // The array may still be null here, if the allocation itself failed; delete[] accepts that.
  if (result != kCacheDone) {
    FreeTopDomainRecords(array);
    return result;
  }
  *records = array;
  return kCacheDone;
}

// Matches the new[] in GetTopPhishingDomains, so an array from there must not be released in
// another way. Null does nothing.
void CacheDatabase::FreeTopDomainRecords(TopDomainRecord* records) { delete[] records; }

}  // namespace storage
