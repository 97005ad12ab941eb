// Keys and texts from outside enter SQL only quoted: whatever they hold, they are stored and
// found as they are, and the statements around them stay what they were.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/platform.h"
#include "storage/cache_database/cache_database.h"
#include "storage/sqlite_wrapper/sqlite_wrapper.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

namespace {

// Each text carries something SQL or a format string could misread: single or doubled apostrophes,
// percent conversions, a closing quote followed by a second statement, double quotes, bytes above
// 0x7F, a backslash or semicolons. The texts must stay distinct, because the totals after the loop
// expect one row per entry.
const char* const kOddTexts[] = {
    "<it's@example.com>",
    "<''@example.com>",
    "<100%d%s%n%Q%q%%@example.com>",
    "<x'); DROP TABLE Info; --@example.com>",
    "<x' OR '1'='1>",
    "\"quoted\".example.com",
    "m\xFCller-\xE4\xF6\xDF.example",
    "back\\slash;semi;colon",
};

}  // namespace

class SqlQuotingTest : public CacheFixture {};

// All texts go into the same database one after another, so each statement runs while the rows of
// the earlier texts are present. The totals after the loop depend on that accumulation.
TEST_F(SqlQuotingTest, OddKeysRoundTripAndNeverAlterTheSql) {
  const Rows schema = File().Schema();
  for (const char* text : kOddTexts) {
    SCOPED_TRACE(text);
    ASSERT_EQ(kCacheDone, db_->AddInfo(text, base::RefStringA(text, -1), "1"));
    base::RefStringW info;
    bool complete = true;
    int status = -1;
    EXPECT_EQ(kCacheDone, db_->GetInfo(text, &info, &complete, &status));
    EXPECT_EQ(1, status);
    EXPECT_EQ(kCacheDone, db_->SetInfoStatus(text, 2));

    // The calls up to CountDomainHit must leave this row at Count 2 and CountPh 3. If a later
    // key's update also matched earlier rows, their counters would move past those values and the
    // total after the loop would fall short.
    ASSERT_EQ(kCacheDone, db_->AddDomain(text, text, "DE", 1, 1, true, true));
    bool stale = true;
    EXPECT_EQ(kCacheDone, db_->LookupDomain(text, &stale, true));
    EXPECT_EQ(kCacheDone, db_->CountDomainHit(text, true));
    base::RefStringW xml, country;
    EXPECT_EQ(kCacheDone, db_->GetDomainXml(text, &xml, &country));
    // With a length of -1 the returned size includes the terminating null, so a 21-character text
    // gives n = 22 and the string is cut back to 21. Converting at run time keeps the expectation
    // tied to the machine's ANSI code page.
    const std::wstring wide = [&] {
      const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
      std::wstring w(static_cast<size_t>(n), L'\0');
      MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
      w.resize(static_cast<size_t>(n - 1));
      return w;
    }();
    EXPECT_EQ(wide, std::wstring(xml.GetString()));
    EXPECT_EQ(wide, std::wstring(info.GetString()));

    ASSERT_EQ(kCacheDone, db_->AddHost(text, 7));
    EXPECT_EQ(kCacheDone, db_->UpdateHost(text, 8));
    int popularity = 0;
    EXPECT_EQ(kCacheDone, db_->GetHostPopularity(text, &popularity));
    EXPECT_EQ(8, popularity);
  }
  EXPECT_EQ(schema, File().Schema());
  const size_t n = sizeof(kOddTexts) / sizeof(kOddTexts[0]);
  EXPECT_EQ(static_cast<int>(n), File().Int("SELECT count(*) FROM Info WHERE Status = '2';"));
  EXPECT_EQ(static_cast<int>(n),
            File().Int("SELECT count(*) FROM Domain WHERE Count = 2 AND CountPh = 3;"));
  EXPECT_EQ(static_cast<int>(n), File().Int("SELECT count(*) FROM Host;"));
  // Every key is stored byte for byte.
  for (const char* text : kOddTexts) {
    // %Q adds the surrounding apostrophes and doubles those inside, so it's becomes 'it''s'. The
    // text is passed as an argument, not as the format, so its own percent signs stay literal.
    CppSQLite3Buffer sql;
    EXPECT_EQ(1, File().Int(sql.format("SELECT count(*) FROM Info WHERE MessageID = %Q;", text)))
        << text;
    EXPECT_EQ(1, File().Int(sql.format("SELECT count(*) FROM Domain WHERE DomainName = %Q;", text)))
        << text;
  }
  // A key that merely resembles another matches nothing.
  int count = 0, countPh = 0;
  // As a LIKE pattern, "%" would match every stored domain, and the next key would do so if its
  // apostrophe ended the literal.
  EXPECT_EQ(kCacheNoRow, db_->GetDomainCounts("%", &count, &countPh));
  EXPECT_EQ(kCacheNoRow, db_->GetDomainCounts("' OR 1=1 --", &count, &countPh));
}

}  // namespace storage
