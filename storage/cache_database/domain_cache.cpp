// The domain cache (Domain): WHOIS data as compressed XML, country, age, popularity, and how
// often each domain was met in checked mails and in mails rated Phishing.
#include <cstring>

#include "foundation/base/ansi_text.h"
#include "storage/cache_database/blob_compression.h"
#include "storage/cache_database/cache_clock.h"
#include "storage/cache_database/cache_database.h"
#include "storage/cache_database/cache_operation.h"

namespace storage {

using cache_sql::Checked;
using cache_sql::Equals;
using cache_sql::Int;

namespace {

// Status of a row without WHOIS data; the XML stored then is the empty text.
const char kNoWhoisStatus[] = "10";

// A null XML gives "10" whatever flag says; an XML that is empty but not null counts as WHOIS data
// and gives "11" or "01".
const char* StatusText(const char* xml, bool flag) {
  if (!xml) return kNoWhoisStatus;
  return flag ? "11" : "01";
}

// The XML compressed for the DomainXML column.
class CompressedXml {
 public:
  CompressedXml() = default;
  ~CompressedXml() { delete[] bytes_; }
  CompressedXml(const CompressedXml&) = delete;
  CompressedXml& operator=(const CompressedXml&) = delete;

  // A missing XML is stored as the empty text.
  bool Compress(const char* xml) {
    const char* text = xml ? xml : "";
    return CompressText(&text, &bytes_, &length_) == 0;
  }
  void BindTo(CppSQLite3Statement* statement) const {
    statement->bind(1, bytes_, static_cast<int>(length_));
  }

 private:
  unsigned char* bytes_ = nullptr;
  unsigned int length_ = 0;
};

// What the readers and writers take from one Domain row.
struct DomainRow {
  int count = 0;
  int countPh = 0;
  bool noWhois = false;
  bool stale = false;
  base::RefStringA country;
};

// Reads every row of the domain (there is at most one: the name is the key); the row count.
int ReadDomainRows(CacheDatabase* db, const char* domain, DomainRow* row) {
  CppSQLite3Buffer sql;
  CppSQLite3Query query =
      db->execQuery(Checked(sql.format("SELECT * FROM Domain WHERE DomainName = %Q;", domain)));
  const int64_t now = CacheClockNow();
  int rows = 0;
  for (; !query.eof(); query.nextRow(), ++rows) {
    // With LastUpdate 1000000000 the row is still fresh at 1001209600 and stale from 1001209601
    // on.
    row->stale = cache_sql::IsStale(query.fieldValue("LastUpdate"), now);
    row->count = Int(query.fieldValue("Count"));
    row->countPh = Int(query.fieldValue("CountPh"));
    row->noWhois = Equals(query.fieldValue("Status"), kNoWhoisStatus);
    row->country = cache_sql::Text(query.fieldValue("GeoIP"));
  }
  return rows;
}

// Writes totals, not increments, so a caller that counts reads the row first under the same lock.
// Changed rows are not counted: a name without a row also gives kCacheDone.
CacheResult WriteCounts(CacheDatabase* db, const char* domain, int count, int countPh) {
  CppSQLite3Buffer sql;
  db->execDML(
      Checked(sql.format("UPDATE Domain SET Count = %d, CountPh = %d WHERE DomainName = %Q;", count,
                         countPh, domain)));
  return kCacheDone;
}

// The readers of the report windows: the expanded XML and the country of the domain, and
// with popularity and domainAge also those.
CacheResult ReadDomainDetails(CacheDatabase* db, const char* domain, base::RefStringW* xml,
                              base::RefStringW* country, int* popularity, int* domainAge) {
  CppSQLite3Buffer sql;
  CppSQLite3Query query =
      db->execQuery(Checked(sql.format("SELECT * FROM Domain WHERE DomainName = %Q;", domain)));
  int rows = 0;
  for (; !query.eof(); query.nextRow(), ++rows) {
    int length = 0;
    const unsigned char* blob = query.getBlobField("DomainXML", length);
    // A length of 0 or less is passed on as 0, which DecompressText turns into the empty text
    // instead of reporting damage.
    unsigned int blobLength = length > 0 ? static_cast<unsigned int>(length) : 0;
    base::RefStringA text;
    // Expanding into a local text first leaves the caller's outputs untouched when the blob is
    // damaged.
    if (DecompressText(&blob, &blobLength, &text) != 0) return kCacheXmlFailed;
    *xml = base::WidenAnsiText(text.GetString(), -1);
    *country = base::WidenAnsiText(query.fieldValue("GeoIP"), -1);
    if (popularity) *popularity = query.getIntField("Popularity", 0);
    if (domainAge) *domainAge = query.getIntField("DomainAge", 0);
    // Tested after the outputs are written, so the caller still gets the country of a row without
    // WHOIS data.
    if (Equals(query.fieldValue("Status"), kNoWhoisStatus)) return kCacheNoWhoisData;
  }
  return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
}

// Up to two characters pass, the empty text included: "DE" is accepted, "DEU" and null are not.
bool IsCountryCode(const char* country) { return country && std::strlen(country) <= 2; }

}  // namespace

// Reads the row, then decides whether to count the visit. A row without WHOIS data stays uncounted
// here because AddDomain counts it on completing the row and UpdateDomain on rewriting it;
// counting here as well would add one visit twice.
CacheResult CacheDatabase::LookupDomain(const char* domain, bool* stale, bool isPhishing) {
  if (!open_) return kCacheNotOpen;
  *stale = false;
  return Guarded([&]() -> CacheResult {
    DomainRow row;
    const int rows = ReadDomainRows(this, domain, &row);
    if (rows == 0) return kCacheNoRow;
    *stale = row.stale;
    if (row.noWhois) return kCacheNoWhoisData;
    if (rows > 1) return kCacheFailed;
    // The read and this write share one hold of the lock, so another thread's count through this
    // object is not lost: 4 and 1 become 5 and 2 for a phishing mail.
    return WriteCounts(this, domain, row.count + 1, row.countPh + (isPhishing ? 1 : 0));
  });
}

// Chooses between two writes: given an XML, a row with status "10" is completed by UPDATE;
// otherwise a new row is inserted. A name already stored with WHOIS data, or stored at all when
// xml is null, reaches the INSERT, which the primary key refuses.
CacheResult CacheDatabase::AddDomain(const char* domain, const char* xml, const char* country,
                             int popularity, int domainAge, bool flag, bool isPhishing) {
  if (!open_) return kCacheNotOpen;
  const int phishingCount = isPhishing ? 1 : 0;
  return Guarded([&]() -> CacheResult {
    const int now = CacheClockNow();
    const char* status = StatusText(xml, flag);
    // A country that does not fit becomes the empty text; completing a row then keeps the country
    // already stored there.
    const char* geoIp = IsCountryCode(country) ? country : "";
    // Declared before the statements, so the compressed bytes are destroyed after them and remain
    // valid while bound.
    CompressedXml blob;
    if (!blob.Compress(xml)) return kCacheXmlFailed;

    CppSQLite3Buffer sql;
    if (xml) {
      // A domain stored without WHOIS data gets it now: the row is completed in place.
      DomainRow row;
      if (ReadDomainRows(this, domain, &row) == 1 && row.noWhois) {
        // For a row at Count 3 and CountPh 1, a phishing mail writes 4 and 2, since LookupDomain
        // leaves such a row uncounted.
        CppSQLite3Statement update = compileStatement(Checked(sql.format(
            "UPDATE Domain SET DomainXML = ?, LastUpdate = %d, Count = %d, Status = %Q, "
            "CountPh = %d, GeoIP = %Q, DomainAge = %d, Popularity = %d WHERE DomainName = %Q;",
            now, row.count + 1, status, row.countPh + phishingCount,
            geoIp[0] ? geoIp : row.country.GetString(), domainAge, popularity, domain)));
        blob.BindTo(&update);
        return update.execDML() == 1 ? kCacheDone : kCacheFailed;
      }
    }
    // VALUES names no columns, so the order must match kCreateDomain: name, XML, LastUpdate,
    // Count, Status, CountPh, GeoIP, DomainAge, Popularity.
    CppSQLite3Statement insert = compileStatement(
        Checked(sql.format("INSERT INTO Domain VALUES (%Q, ?, %d, %d, %Q, %d, %Q, %d, %d);", domain,
                           now, 1, status, phishingCount, geoIp, domainAge, popularity)));
    blob.BindTo(&insert);
    insert.execDML();
    return kCacheDone;
  });
}

// Leaves GeoIP, DomainAge and Popularity as stored. A null xml replaces the old XML by the empty
// text and sets the status to "10", after which LookupDomain reports kCacheNoWhoisData.
CacheResult CacheDatabase::UpdateDomain(const char* domain, const char* xml, bool flag, bool isPhishing) {
  return Guarded([&]() -> CacheResult {
    const int now = CacheClockNow();
    const char* status = StatusText(xml, flag);
    DomainRow row;
    const int rows = ReadDomainRows(this, domain, &row);
    if (rows == 0) return kCacheNoRow;
    if (rows > 1) return kCacheFailed;
    // LookupDomain has counted this visit unless the row had no WHOIS data.
    if (row.noWhois) {
      row.count += 1;
      if (isPhishing) row.countPh += 1;
    }
    CompressedXml blob;
    if (!blob.Compress(xml)) return kCacheXmlFailed;
    CppSQLite3Buffer sql;
    CppSQLite3Statement update = compileStatement(Checked(sql.format(
        "UPDATE Domain SET DomainXML = ?, LastUpdate = %d, Count = %d, Status = %Q, CountPh = %d "
        "WHERE DomainName = %Q;",
        now, row.count, status, row.countPh, domain)));
    blob.BindTo(&update);
    update.execDML();
    return kCacheDone;
  });
}

// Changes GeoIP alone; LastUpdate stays, so a new country does not make the row fresh. Unlike in
// AddDomain, a country that does not fit is rejected instead of blanked.
CacheResult CacheDatabase::SetDomainGeoIP(const char* domain, const char* country) {
  if (!open_) return kCacheNotOpen;
  if (!IsCountryCode(country)) return kCacheBadArgument;
  return Guarded([&]() -> CacheResult {
    DomainRow row;
    const int rows = ReadDomainRows(this, domain, &row);
    if (rows == 0) return kCacheNoRow;
    if (rows > 1) return kCacheFailed;
    CppSQLite3Buffer sql;
    execDML(Checked(
        sql.format("UPDATE Domain SET GeoIP = %Q WHERE DomainName = %Q;", country, domain)));
    return kCacheDone;
  });
}

CacheResult CacheDatabase::GetDomainXml(const char* domain, base::RefStringW* xml,
                                base::RefStringW* country) {
  return Guarded(
      [&]() -> CacheResult { return ReadDomainDetails(this, domain, xml, country, nullptr, nullptr); });
}

CacheResult CacheDatabase::GetDomainDetails(const char* domain, base::RefStringW* xml,
                                    base::RefStringW* country, int* popularity, int* domainAge) {
  return Guarded([&]() -> CacheResult {
    return ReadDomainDetails(this, domain, xml, country, popularity, domainAge);
  });
}

// The nested calls take the lock again while the outer Guarded holds it throughout, so no other
// thread can change the counts through this object between read and write. Count is written back
// unchanged, and a missing row gives kCacheFailed, not kCacheNoRow.
CacheResult CacheDatabase::CountDomainHit(const char* domain, bool isPhishing) {
  return Guarded([&]() -> CacheResult {
    int count = 0;
    int countPh = 0;
    if (GetDomainCounts(domain, &count, &countPh) != kCacheDone) return kCacheFailed;
    if (isPhishing) {
      countPh += 1;
    } else if (countPh > 0) {
      countPh -= 1;
    }
    return SetDomainCounts(domain, count, countPh);
  });
}

CacheResult CacheDatabase::GetDomainCounts(const char* domain, int* count, int* countPh) {
  if (!open_) return kCacheNotOpen;
  if (!domain) return kCacheBadArgument;
  return Guarded([&]() -> CacheResult {
    DomainRow row;
    const int rows = ReadDomainRows(this, domain, &row);
    // The outputs are written for exactly one row; otherwise the caller's values stay.
    if (rows == 1) {
      *count = row.count;
      *countPh = row.countPh;
    }
    return rows == 1 ? kCacheDone : rows == 0 ? kCacheNoRow : kCacheFailed;
  });
}

CacheResult CacheDatabase::SetDomainCounts(const char* domain, int count, int countPh) {
  return Guarded([&]() -> CacheResult { return WriteCounts(this, domain, count, countPh); });
}

// Counts without looking at the status, so a row without WHOIS data is counted too, which
// LookupDomain would not do.
CacheResult CacheDatabase::IncrementDomainCounts(const char* domain, bool isPhishing) {
  return Guarded([&]() -> CacheResult {
    DomainRow row;
    if (ReadDomainRows(this, domain, &row) != 1) return kCacheNoRow;
    return WriteCounts(this, domain, row.count + 1, row.countPh + (isPhishing ? 1 : 0));
  });
}

}  // namespace storage
