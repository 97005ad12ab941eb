/*
 * Fills the holder from a stored XML document or a bare domain name and checks the record it
 * makes, in three steps. The first covers which inputs give a record and what the result says; the
 * second the setters that add flag, popularity and age to an existing record; the third sends a
 * document from the writer through the cache database into the holder. The setters need a record
 * first, and each successful fill replaces the previous one. The country names are shared state
 * that a test installs and must take back.
 */
#include "windows/reports/domain_info_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/domain_info/advanced_info_writer.h"
#include "foundation/base/ansi_text.h"
#include "storage/cache_database/cache_database.h"
#include "storage/cache_database/cache_result.h"
#include "tests/engine/domain_info/fake_whois.h"
#include "tests/windows/reports/report_test_support.h"
#include "windows/reports/report_manager.h"

namespace windows {
namespace {

using engine::kNoFlagImageId;
using engine::testing_whois::FakeAddress;
using engine::testing_whois::FakeContact;
using engine::testing_whois::FakeCountryNames;
using engine::testing_whois::FakeResult;
using engine::testing_whois::FakeWhois;

// The name differs from the b.example passed as text in the table below, which shows which of the
// two the record took.
const wchar_t kDocument[] =
    L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<advancedinfo>\n\t<domain>\n"
    L"\t\t<name>a.example</name>\n\t\t<countrycode>DE</countrycode>\n"
    L"\t\t<owner><whois><whoisname><![CDATA[Ann]]></whoisname></whois></owner>\n"
    L"<plainresponse><![CDATA[raw]]></plainresponse>\n\t</domain>\n</advancedinfo>";

bool IsFallbackFlag(const engine::ImageName& image) {
  return image.IsId() && image.GetId() == kNoFlagImageId;
}

// Result and record are independent: an empty text without a document succeeds but makes no
// record, while a document that does not parse fails and still leaves one, with a null name. A
// caller must therefore check GetInfo as well as the result.
TEST(DomainInfoHolderTest, SetFromXmlMakesTheRecord) {
  struct Case {
    const char* what;
    const wchar_t* xml;
    const wchar_t* text;
    bool result;
    bool record;
    const wchar_t* name;
  } cases[] = {
      {"null text", kDocument, nullptr, false, false, nullptr},
      {"empty text, no document", nullptr, L"", true, false, nullptr},
      {"text without a document", nullptr, L"b.example", true, true, L"b.example"},
      {"document: its name, not the text", kDocument, L"b.example", true, true, L"a.example"},
      {"document that does not parse: a record without a name", L"<advancedinfo>", L"b",
       false, true, nullptr},
      {"empty text with a document", kDocument, L"", true, true, L"a.example"},
  };
  for (const Case& c : cases) {
    DomainInfoHolder holder;
    EXPECT_EQ(c.result, holder.SetFromXml(c.xml, c.text)) << c.what;
    ASSERT_EQ(c.record, holder.GetInfo() != nullptr) << c.what;
    if (!c.record) continue;
    const engine::DomainInfo& info = *holder.GetInfo();
    EXPECT_STREQ(c.name, info.name.get()) << c.what;
    EXPECT_EQ(0, info.flag1) << c.what;
    EXPECT_EQ(1, info.flag2) << c.what;
  }

  DomainInfoHolder plain;
  ASSERT_TRUE(plain.SetFromXml(nullptr, L"b.example"));
  EXPECT_TRUE(IsFallbackFlag(plain.GetInfo()->countryFlag));
  EXPECT_TRUE(IsFallbackFlag(plain.GetInfo()->hostFlag));

  // A second fill replaces the record as a whole (the old one is freed).
  DomainInfoHolder refilled;
  // The first fill brings an owner and the second has none, so an owner or plain response still
  // there would be a leftover of the old record.
  ASSERT_TRUE(refilled.SetFromXml(kDocument, L"a.example"));
  ASSERT_TRUE(refilled.GetInfo()->owner);
  ASSERT_TRUE(refilled.SetFromXml(nullptr, L"c.example"));
  EXPECT_STREQ(L"c.example", refilled.GetInfo()->name.get());
  EXPECT_FALSE(refilled.GetInfo()->owner);
  EXPECT_EQ(nullptr, refilled.GetInfo()->plainResponse.get());
}

TEST(DomainInfoHolderTest, FlagPopularityAndAgeOfTheRecord) {
  report_test::UseLanguage(report_test::kEnglish);
  FakeCountryNames names(std::map<std::string, std::string>{{"DE", "Deutschland"}});
  // The names object lives on this test's stack, so the pointer is taken back at the end; it would
  // dangle otherwise.
  SetCountryNames(&names);

  DomainInfoHolder empty;
  empty.SetFlag(L"DE");
  empty.SetPopularity(5);
  empty.SetCreationTime(0);
  empty.SetFlag2(0);
  EXPECT_EQ(nullptr, empty.GetInfo()) << "nothing without a record";
  EXPECT_TRUE(names.asked.empty()) << "no look-up without a record";

  DomainInfoHolder holder;
  ASSERT_TRUE(holder.SetFromXml(nullptr, L"a.example"));
  // Refers into the holder's record: the setters change it in place, but another SetFromXml would
  // replace it and leave the reference dangling.
  engine::DomainInfo& info = *holder.GetInfo();
  holder.SetFlag(L"DE");
  EXPECT_STREQ(L"DE", info.hostFlag.Get());
  EXPECT_STREQ(L"Deutschland", info.hostCountryName.get());
  holder.SetFlag(L"XX");
  EXPECT_TRUE(IsFallbackFlag(info.hostFlag)) << "no image for XX";
  // The name found for DE must not stay beside a code that has none.
  EXPECT_EQ(nullptr, info.hostCountryName.get());
  EXPECT_EQ((std::vector<std::string>{"DE", "XX"}), names.asked) << "the name is still asked";
  holder.SetFlag(nullptr);
  EXPECT_TRUE(IsFallbackFlag(info.hostFlag));
  EXPECT_EQ(2u, names.asked.size()) << "a null code asks nothing";

  holder.SetPopularity(1000);
  EXPECT_EQ(1000, info.popularity);
  EXPECT_STREQ(L"average", info.popularityText.get());
  holder.SetPopularity(-1);
  EXPECT_STREQ(L"unable to determine", info.popularityText.get());
  // A time of 0 is stored as it is, but its text says that the age is unknown instead of counting
  // from 1970.
  holder.SetCreationTime(0);
  EXPECT_EQ(0, info.creationTime);
  EXPECT_STREQ(L"unable to determine, probably new", info.ageText.get());
  holder.SetFlag2(7);
  EXPECT_EQ(7, info.flag2);
  SetCountryNames(nullptr);
}

// What the worker writes is what the windows show: writer, cache database (compressed
// blob), reader, with texts that hold markup, "]]>" and 8-bit letters.
TEST(DomainInfoHolderTest, StoredDocumentReadsBackWithTheSameTexts) {
  FakeWhois whois;
  FakeAddress& address = whois.address;
  FakeContact& owner = whois.owner;
  FakeResult& result = whois.result;
  // The literal is split because a hex escape takes in every hex digit that follows: "\xdfe" would
  // be read as one character.
  address.fullText = "Stra\xdf" "e 1 <Hof>\nBerlin ]]> Mitte";
  owner.name = "J\xfcrgen & S\xf6hne";
  owner.organisation = "Acme ]]> GmbH";
  owner.countryCode = "DE";
  result.domainName = "m\xfcller.example";
  result.rawText = "Domain: m\xfcller.example\n]]>\n<b>raw</b> &amp;";
  char* document = nullptr;
  ASSERT_EQ(engine::kAdvancedInfoBuilt,
            engine::BuildAdvancedInfoXml(&result, &document, "m\xfcller.example"));
  // The writer hands over an array that the caller must free with delete[].
  std::unique_ptr<char[]> owned(document);

  const char kFile[] = "test_reports_round_trip.db";
  storage::CacheDatabase db;
  ASSERT_EQ(storage::kCacheDone, db.Open(kFile));
  ASSERT_EQ(storage::kCacheDone, db.CreateTables());
  (void)db.DropTable("Domain");
  // The file may remain from an earlier run. Dropping the table and creating it again makes it
  // empty, and the first creation makes sure there is one to drop.
  ASSERT_EQ(storage::kCacheDone, db.CreateTables());
  ASSERT_EQ(storage::kCacheDone,
            db.AddDomain("m\xfcller.example", document, "DE", 5, -1, true, false));
  base::RefStringW xml;
  base::RefStringW country;
  ASSERT_EQ(storage::kCacheDone, db.GetDomainXml("m\xfcller.example", &xml, &country));
  EXPECT_STREQ(L"DE", country.GetString());

  DomainInfoHolder holder;
  // The text is only the name for a missing document; the name checked below comes from the stored
  // one.
  ASSERT_TRUE(holder.SetFromXml(xml.GetString(), L"m\u00fcller.example"));
  const engine::DomainInfo& info = *holder.GetInfo();
  // Widens the expected texts from 8-bit letters, so that they can be compared with the record's
  // wide ones.
  auto wide = [](const char* text) {
    const base::RefStringW w = base::WidenAnsiText(text, -1);
    return std::wstring(w.GetString(), w.GetLength());
  };
  EXPECT_EQ(wide(result.domainName), info.name.get());
  EXPECT_STREQ(L"DE", info.countryCode.get());
  EXPECT_STREQ(L"DE", info.countryFlag.Get());
  ASSERT_TRUE(info.owner);
  EXPECT_EQ(wide(owner.name), info.owner->whoisname.get());
  // The record joins organisation and address with a line break, and "]]>", which would end a
  // CDATA section, has to come back unchanged in both.
  EXPECT_EQ(wide("Acme ]]> GmbH\n") + wide(address.fullText), info.owner->whoisaddress.get());
  EXPECT_EQ(wide(result.rawText), info.plainResponse.get());
  ASSERT_NE(nullptr, info.timeText.get());
  // Only the length of the time text is checked, not its value.
  EXPECT_EQ(19u, wcslen(info.timeText.get()));
}

}  // namespace
}  // namespace windows
