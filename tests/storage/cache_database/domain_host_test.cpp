// The domain and host caches, with time moved by the test.
#include <gtest/gtest.h>

#include <string>

#include "storage/cache_database/cache_database.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

namespace {

// Copies by length and not up to a terminator, so a text with characters beyond its expected end
// would not compare equal.
std::wstring Wide(const base::RefStringW& text) {
  return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

// Domain tests on a fresh file. Most of them act through db_ and then read the row through File(),
// a separate connection, so they see what was really written and not what the object remembers.
class DomainCacheTest : public CacheFixture {
 protected:
  // Count, CountPh, Status, LastUpdate of the domain's row.
  Rows Row(const std::string& domain) {
    return File().Query(
        "SELECT Count, CountPh, Status, LastUpdate FROM Domain WHERE DomainName = '" + domain +
        "';");
  }
  // Query hands every column back as text, so expected numbers are turned into text too.
  static std::string N(int64_t value) { return std::to_string(value); }
};

// Stale only when more than 14 days old; a visit is counted either way.
TEST_F(DomainCacheTest, FourteenDaysIsTheStalenessEdge) {
  // The ages are 1209599, 1209600 and 1209601 seconds; only the last one is past the limit, so
  // exactly 14 days still counts as fresh.
  const struct {
    int32_t age;
    bool stale;
  } cases[] = {{kFourteenDays - 1, false}, {kFourteenDays, false}, {kFourteenDays + 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    // The same names are added again in each pass, and a second row for a known name is refused,
    // so both tables are emptied first.
    File().Exec("DELETE FROM Domain;");
    File().Exec("DELETE FROM Host;");
    clock_.Set(kStart);
    ASSERT_EQ(kCacheDone, db_->AddDomain("edge.example", "<x/>", "DE", 5, -1, true, false));
    ASSERT_EQ(kCacheDone, db_->AddHost("www.edge.example", 5));
    clock_.Set(kStart + c.age);
    // Preset to the opposite of the expected answer, so the check passes only if the lookup really
    // writes the flag.
    bool stale = !c.stale;
    EXPECT_EQ(kCacheDone, db_->LookupDomain("edge.example", &stale, false));
    EXPECT_EQ(c.stale, stale);
    // AddDomain stores the first visit as Count 1 and the lookup makes it 2, whether the row is
    // stale or not.
    EXPECT_EQ("2", Row("edge.example")[0][0]);
    bool refresh = !c.stale;
    EXPECT_EQ(kCacheDone, db_->LookupHost("www.edge.example", &refresh));
    EXPECT_EQ(c.stale, refresh);
  }
}

TEST_F(DomainCacheTest, LookupCountsVisitsOfDomainsWithWhoisData) {
  ASSERT_EQ(kCacheDone, db_->AddDomain("counted.example", "<x/>", "DE", 5, -1, true, true));
  // Unequal starting values keep the two counters apart: a phishing visit takes 4 and 1 to 5 and
  // 2, a plain one then only moves Count to 6.
  File().Exec("UPDATE Domain SET Count = 4, CountPh = 1;");
  bool stale = true;
  EXPECT_EQ(kCacheDone, db_->LookupDomain("counted.example", &stale, true));
  EXPECT_FALSE(stale);
  // The first character of Status follows the sixth argument of AddDomain, and the second is 1
  // when WHOIS data was given, so "11" means both.
  EXPECT_EQ((Rows{{"5", "2", "11", N(kStart)}}), Row("counted.example"));
  EXPECT_EQ(kCacheDone, db_->LookupDomain("counted.example", &stale, false));
  EXPECT_EQ((Rows{{"6", "2", "11", N(kStart)}}), Row("counted.example"));
  EXPECT_EQ(kCacheNoRow, db_->LookupDomain("unknown.example", &stale, true));
}

TEST_F(DomainCacheTest, DomainWithoutWhoisData) {
  // Neither the missing XML nor the three-letter country makes the call fail: the row is stored
  // with an empty GeoIP and with "10" as its Status.
  ASSERT_EQ(kCacheDone, db_->AddDomain("nowhois.example", nullptr, "DEU", 3, 9, true, false));
  EXPECT_EQ((Rows{{"1", "0", "10", N(kStart)}}), Row("nowhois.example"));
  // Missing XML is stored as a blob of eight bytes, not as NULL, so the absence of WHOIS data has
  // to be read from Status and not from an empty column.
  EXPECT_EQ((Rows{{"78DA030000000001", ""}}),
            File().Query("SELECT hex(DomainXML), GeoIP FROM Domain;"));
  // Starts as true to show that the lookup sets the flag even when it answers kCacheNoWhoisData.
  bool stale = true;
  EXPECT_EQ(kCacheNoWhoisData, db_->LookupDomain("nowhois.example", &stale, true));
  EXPECT_FALSE(stale);
  EXPECT_EQ((Rows{{"1", "0", "10", N(kStart)}}), Row("nowhois.example"));  // not counted

  base::RefStringW xml, country;
  // Old content in the output must be cleared when there is no WHOIS data, or a caller could show
  // the text of another domain.
  xml = L"stale";
  EXPECT_EQ(kCacheNoWhoisData, db_->GetDomainXml("nowhois.example", &xml, &country));
  EXPECT_EQ(0, xml.GetLength());
  EXPECT_EQ(0, country.GetLength());
}

TEST_F(DomainCacheTest, DetailsComeBackWidened) {
  // The XML goes in as single-byte ANSI text and comes back as UTF-16, so the one byte 0xFC has to
  // return as the one character U+00FC.
  ASSERT_EQ(kCacheDone, db_->AddDomain("details.example", "<owner>M\xFCller</owner>", "AT", 42,
                                       3650, false, false));
  // WHOIS data was given but the sixth argument was false, hence "01".
  EXPECT_EQ("01", Row("details.example")[0][2]);
  base::RefStringW xml, country;
  int popularity = -1, age = -1;
  EXPECT_EQ(kCacheDone,
            db_->GetDomainDetails("details.example", &xml, &country, &popularity, &age));
  EXPECT_EQ(L"<owner>M\u00fcller</owner>", Wide(xml));
  EXPECT_EQ(L"AT", Wide(country));
  EXPECT_EQ(42, popularity);
  EXPECT_EQ(3650, age);
  EXPECT_EQ(kCacheNoRow, db_->GetDomainDetails("other.example", &xml, &country, &popularity, &age));
  // The name is the key: a second row for it is refused.
  EXPECT_EQ(kCacheFailed, db_->AddDomain("details.example", "<x/>", "AT", 1, 1, true, false));
}

// Known without WHOIS data and not stale, the domain gets its data through AddDomain: the
// row is completed in place and the visit counted once.
TEST_F(DomainCacheTest, WhoisDataArrivingLaterCompletesTheRow) {
  ASSERT_EQ(kCacheDone, db_->AddDomain("late.example", nullptr, "NL", 1, -1, true, false));
  // The clock moves so that the LastUpdate written by the second AddDomain differs from the first.
  clock_.Advance(kDay);
  bool stale = true;
  ASSERT_EQ(kCacheNoWhoisData, db_->LookupDomain("late.example", &stale, true));
  ASSERT_FALSE(stale);
  // AddDomain normally refuses a known name; a row without WHOIS data is the exception. The lookup
  // above did not count the visit, so this call does, taking Count from 1 to 2 and CountPh from 0
  // to 1.
  EXPECT_EQ(kCacheDone,
            db_->AddDomain("late.example", "<whois>late</whois>", nullptr, 8, -1, true, true));

  EXPECT_EQ((Rows{{"2", "1", "11", N(clock_.Now())}}), Row("late.example"));
  // The null country leaves the stored "NL" alone, while the popularity is replaced, 1 becoming 8.
  EXPECT_EQ((Rows{{"NL", "8"}}), File().Query("SELECT GeoIP, Popularity FROM Domain;"));
  base::RefStringW xml, country;
  EXPECT_EQ(kCacheDone, db_->GetDomainXml("late.example", &xml, &country));
  EXPECT_EQ(L"<whois>late</whois>", Wide(xml));
  EXPECT_EQ(L"NL", Wide(country));
}

// The worker looks a stale domain up (which counts the visit) and then replaces its XML.
TEST_F(DomainCacheTest, StaleVisitIsCountedOnce) {
  // Two stale rows, one with WHOIS data and one without, because the visit is counted at a
  // different step for each; both must end with the same counts.
  ASSERT_EQ(kCacheDone, db_->AddDomain("stale.example", "<old/>", "FR", 4, 7, true, false));
  ASSERT_EQ(kCacheDone, db_->AddDomain("stale-nowhois.example", nullptr, "FR", 4, 7, true, false));
  // One second past 14 days is the smallest age that counts as stale.
  clock_.Advance(kFourteenDays + 1);

  bool stale = false;
  ASSERT_EQ(kCacheDone, db_->LookupDomain("stale.example", &stale, true));
  ASSERT_TRUE(stale);
  // The lookup already raised the counts to 2 and 1, so UpdateDomain must replace the XML and the
  // time without counting again.
  EXPECT_EQ(kCacheDone, db_->UpdateDomain("stale.example", "<new/>", true, true));
  EXPECT_EQ((Rows{{"2", "1", "11", N(clock_.Now())}}), Row("stale.example"));

  stale = false;
  ASSERT_EQ(kCacheNoWhoisData, db_->LookupDomain("stale-nowhois.example", &stale, true));
  ASSERT_TRUE(stale);
  // Here the lookup answered kCacheNoWhoisData and counted nothing, so UpdateDomain has to add the
  // visit itself to reach the same 2 and 1.
  EXPECT_EQ(kCacheDone, db_->UpdateDomain("stale-nowhois.example", "<new/>", true, true));
  EXPECT_EQ((Rows{{"2", "1", "11", N(clock_.Now())}}), Row("stale-nowhois.example"));

  // Country, popularity and age stay as they were.
  EXPECT_EQ((Rows{{"FR", "4", "7"}, {"FR", "4", "7"}}),
            File().Query("SELECT GeoIP, Popularity, DomainAge FROM Domain;"));
  base::RefStringW xml, country;
  EXPECT_EQ(kCacheDone, db_->GetDomainXml("stale.example", &xml, &country));
  EXPECT_EQ(L"<new/>", Wide(xml));
  EXPECT_EQ(kCacheNoRow, db_->UpdateDomain("missing.example", "<x/>", true, false));
}

// A blob that was cut short or damaged is never handed out as a shorter text.
TEST_F(DomainCacheTest, DamagedBlobIsAnXmlFailure) {
  // The last argument gives the row a CountPh of 1, so that the list of top phishing domains has a
  // row whose blob it must unpack.
  ASSERT_EQ(kCacheDone, db_->AddDomain("damaged.example", "<whois>some longer text here</whois>",
                                       "DE", 1, 1, true, true));
  // The statements run one after another on the same row, so the second cuts a blob that the first
  // already shortened; the third puts in bytes that the database did not write.
  const char* const damages[] = {
      "UPDATE Domain SET DomainXML = substr(DomainXML, 1, length(DomainXML) - 4);",
      "UPDATE Domain SET DomainXML = substr(DomainXML, 1, 10);",
      "UPDATE Domain SET DomainXML = X'3C786D6C2F3E';",
  };
  for (const char* damage : damages) {
    SCOPED_TRACE(damage);
    File().Exec(damage);
    base::RefStringW xml, country;
    int popularity = 0, age = 0;
    EXPECT_EQ(kCacheXmlFailed, db_->GetDomainXml("damaged.example", &xml, &country));
    EXPECT_EQ(kCacheXmlFailed,
              db_->GetDomainDetails("damaged.example", &xml, &country, &popularity, &age));
    // One unreadable row makes the whole list fail, and the caller gets no partly filled array to
    // release.
    TopDomainRecord* records = nullptr;
    int count = 10;
    EXPECT_EQ(kCacheXmlFailed, db_->GetTopPhishingDomains(&records, &count));
    EXPECT_EQ(nullptr, records);
  }
  // An empty column is the empty text.
  File().Exec("UPDATE Domain SET DomainXML = NULL;");
  // Status still says that WHOIS data is there, so the answer is kCacheDone with an empty text and
  // not kCacheNoWhoisData.
  base::RefStringW xml, country;
  EXPECT_EQ(kCacheDone, db_->GetDomainXml("damaged.example", &xml, &country));
  EXPECT_EQ(0, xml.GetLength());
}

TEST_F(DomainCacheTest, ManualRatingsMoveThePhishingCount) {
  ASSERT_EQ(kCacheDone, db_->AddDomain("rated.example", "<x/>", "DE", 1, 1, true, false));
  // CountPh is traced through the four calls as 0, 0, 1, 2, 1; Count stays 1, since a rating is
  // not a visit.
  EXPECT_EQ(kCacheDone, db_->CountDomainHit("rated.example", false));  // never below 0
  EXPECT_EQ((Rows{{"1", "0", "11", N(kStart)}}), Row("rated.example"));
  EXPECT_EQ(kCacheDone, db_->CountDomainHit("rated.example", true));
  EXPECT_EQ(kCacheDone, db_->CountDomainHit("rated.example", true));
  EXPECT_EQ(kCacheDone, db_->CountDomainHit("rated.example", false));
  int count = 0, countPh = 0;
  EXPECT_EQ(kCacheDone, db_->GetDomainCounts("rated.example", &count, &countPh));
  EXPECT_EQ(1, count);
  EXPECT_EQ(1, countPh);
  // A missing row is kCacheFailed here but kCacheNoRow from IncrementDomainCounts below, so
  // callers cannot test both methods for the same code.
  EXPECT_EQ(kCacheFailed, db_->CountDomainHit("missing.example", true));
  EXPECT_EQ(kCacheBadArgument, db_->GetDomainCounts(nullptr, &count, &countPh));

  // Unlike CountDomainHit this raises both counters, so 1 and 1 become 2 and 2.
  EXPECT_EQ(kCacheDone, db_->IncrementDomainCounts("rated.example", true));
  EXPECT_EQ((Rows{{"2", "2", "11", N(kStart)}}), Row("rated.example"));
  EXPECT_EQ(kCacheNoRow, db_->IncrementDomainCounts("missing.example", true));
  EXPECT_EQ(kCacheDone, db_->SetDomainCounts("rated.example", 9, 8));
  EXPECT_EQ((Rows{{"9", "8", "11", N(kStart)}}), Row("rated.example"));
}

TEST_F(DomainCacheTest, CountryIsReplacedOnlyByACode) {
  // A null country is accepted when the row is made and stored as empty text, whereas
  // SetDomainGeoIP refuses null.
  ASSERT_EQ(kCacheDone, db_->AddDomain("geo.example", "<x/>", nullptr, 1, 1, true, false));
  EXPECT_EQ("", File().Text("SELECT GeoIP FROM Domain;"));
  EXPECT_EQ(kCacheDone, db_->SetDomainGeoIP("geo.example", "CH"));
  EXPECT_EQ(kCacheBadArgument, db_->SetDomainGeoIP("geo.example", "CHE"));
  EXPECT_EQ(kCacheBadArgument, db_->SetDomainGeoIP("geo.example", nullptr));
  EXPECT_EQ(kCacheNoRow, db_->SetDomainGeoIP("missing.example", "CH"));
  // The refused calls must leave the last valid code in place.
  EXPECT_EQ("CH", File().Text("SELECT GeoIP FROM Domain;"));
}

class HostCacheTest : public CacheFixture {};

// Both rows are brand new, so the refresh flag can only come from the popularity: 0 asks for one,
// 1 does not.
TEST_F(HostCacheTest, PopularityBelowOneAsksForARefresh) {
  ASSERT_EQ(kCacheDone, db_->AddHost("zero.example", 0));
  ASSERT_EQ(kCacheDone, db_->AddHost("one.example", 1));
  // GeoIP is empty text and not NULL, which would read as "<null>".
  EXPECT_EQ((Rows{{"zero.example", std::to_string(kStart), "", "0"}}),
            File().Query("SELECT * FROM Host WHERE HostName = 'zero.example';"));
  bool refresh = false;
  EXPECT_EQ(kCacheDone, db_->LookupHost("zero.example", &refresh));
  EXPECT_TRUE(refresh);
  EXPECT_EQ(kCacheDone, db_->LookupHost("one.example", &refresh));
  EXPECT_FALSE(refresh);
  // Set to true first, because a missing host must clear the flag: the caller has to add a row
  // then, not refresh one.
  refresh = true;
  EXPECT_EQ(kCacheNoRow, db_->LookupHost("missing.example", &refresh));
  EXPECT_FALSE(refresh);
}

// A day passes between adding and updating, so a LastUpdate that was not rewritten would be
// noticed.
TEST_F(HostCacheTest, UpdateReplacesPopularityAndTime) {
  ASSERT_EQ(kCacheDone, db_->AddHost("www.example.org", 0));
  EXPECT_EQ(kCacheFailed, db_->AddHost("www.example.org", 5));
  clock_.Advance(kDay);
  EXPECT_EQ(kCacheDone, db_->UpdateHost("www.example.org", 250));
  int popularity = -1;
  EXPECT_EQ(kCacheDone, db_->GetHostPopularity("www.example.org", &popularity));
  EXPECT_EQ(250, popularity);
  EXPECT_EQ(clock_.Now(), File().Int("SELECT LastUpdate FROM Host;"));
  // For a missing host the writing call answers kCacheFailed and the reading call kCacheNoRow.
  EXPECT_EQ(kCacheFailed, db_->UpdateHost("missing.example", 1));
  EXPECT_EQ(kCacheNoRow, db_->GetHostPopularity("missing.example", &popularity));
}

}  // namespace storage
