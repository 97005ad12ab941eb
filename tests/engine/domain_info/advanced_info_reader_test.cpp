/*
 * Parses advancedinfo XML into a DomainInfo and checks both the fields filled in and the documents
 * refused. The tests wrap a domain body in the fixed XML frame, parse it into a record on the
 * stack and compare the record's strings, contacts and country flag. The record belongs to the
 * caller, and the parser gets the address of a pointer to it. A document is accepted only with a
 * name of 1 to 255 characters; after a refusal the record's name is still null.
 */
#include "engine/domain_info/advanced_info_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The body is placed directly inside the domain element, so a case supplies only that element's
// children.
std::wstring Document(const std::wstring& domainBody) {
  return L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
         L"<!DOCTYPE advancedinfo SYSTEM \"advancedinfo.dtd\">\n"
         L"<advancedinfo>\n\t<domain>\n" +
         domainBody + L"\t</domain>\n</advancedinfo>";
}

// The line break inside the CDATA section is part of the address, and the parser must keep it.
const wchar_t kOwner[] =
    L"\t\t<owner>\n\t\t\t<whois>\n"
    L"\t\t\t\t<whoisname><![CDATA[Ann]]></whoisname>\n"
    L"\t\t\t\t<whoisaddress><![CDATA[Road 1\nTown]]></whoisaddress>\n"
    L"\t\t\t</whois>\n\t\t</owner>\n";

TEST(AdvancedInfoReaderTest, FillsTheRecordFromTheDocument) {
  // The three contacts differ in shape on purpose: owner has both texts inside a whois element,
  // admin_c holds its name directly, and tech_c has only an address. A text that is missing stays
  // null in its contact, and a contact with no element at all, here the zone contact, is not
  // created.
  const std::wstring full = Document(
      L"\t\t<name>a.example</name>\n\t\t<countrycode>DE</countrycode>\n"
      L"\t\t<time>2024-01-02 03:04:05</time>\n" + std::wstring(kOwner) +
      L"\t\t<admin_c><whoisname>Bob</whoisname></admin_c>\n"
      L"\t\t<tech_c><whois><whoisaddress>Lane 2</whoisaddress></whois></tech_c>\n"
      L"<plainresponse><![CDATA[raw]]></plainresponse>\n");
  DomainInfo info;
  DomainInfo* record = &info;
  ASSERT_TRUE(ParseAdvancedInfoXml(full.c_str(), &record));
  EXPECT_STREQ(L"a.example", info.name.get());
  EXPECT_STREQ(L"DE", info.countryCode.get());
  EXPECT_STREQ(L"DE", info.countryFlag.Get()) << "the component has a DE flag";
  EXPECT_STREQ(L"2024-01-02 03:04:05", info.timeText.get());
  ASSERT_TRUE(info.owner);
  EXPECT_STREQ(L"Ann", info.owner->whoisname.get());
  EXPECT_STREQ(L"Road 1\nTown", info.owner->whoisaddress.get());
  ASSERT_TRUE(info.adminContact) << "admin_c holds its own name";
  EXPECT_STREQ(L"Bob", info.adminContact->whoisname.get());
  EXPECT_EQ(nullptr, info.adminContact->whoisaddress.get());
  ASSERT_TRUE(info.techContact) << "whois between the elements is not required";
  EXPECT_EQ(nullptr, info.techContact->whoisname.get());
  EXPECT_STREQ(L"Lane 2", info.techContact->whoisaddress.get());
  EXPECT_FALSE(info.zoneContact);
  EXPECT_STREQ(L"raw", info.plainResponse.get());
  EXPECT_FALSE(info.hostFlag.Get()) << "the host's flag is not the reader's";
}

// The code is stored as written whether or not an image exists for it. The flag is either the code
// itself, used as the image's name, or the numeric image 304. XX therefore keeps its code but gets
// 304, and de finds its image while keeping its lower-case spelling.
TEST(AdvancedInfoReaderTest, CountryCodeChoosesTheFlag) {
  struct Case {
    const char* what;
    const wchar_t* codeLine;
    const wchar_t* code;  // null: none
    const wchar_t* flagName;  // null: image 304
  } cases[] = {
      {"no country code", L"", nullptr, nullptr},
      {"a code without a flag image", L"<countrycode>XX</countrycode>", L"XX", nullptr},
      {"lower case finds the image", L"<countrycode>de</countrycode>", L"de", L"de"},
      {"upper case", L"<countrycode>GB</countrycode>", L"GB", L"GB"},
  };
  for (const Case& c : cases) {
    const std::wstring xml =
        Document(L"<name>a.example</name>" + std::wstring(c.codeLine) + kOwner);
    DomainInfo info;
    DomainInfo* record = &info;
    ASSERT_TRUE(ParseAdvancedInfoXml(xml.c_str(), &record)) << c.what;
    EXPECT_STREQ(c.code, info.countryCode.get()) << c.what;
    if (c.flagName == nullptr) {
      // The flag holds either a number or a name, so its kind is checked before the number is
      // read.
      EXPECT_TRUE(info.countryFlag.IsId()) << c.what;
      EXPECT_EQ(304, info.countryFlag.GetId()) << c.what;
    } else {
      EXPECT_STREQ(c.flagName, info.countryFlag.Get()) << c.what;
    }
    // Elements missing from the document leave null, not an empty string.
    EXPECT_EQ(nullptr, info.timeText.get()) << c.what;
    EXPECT_EQ(nullptr, info.plainResponse.get()) << c.what;
  }
}

TEST(AdvancedInfoReaderTest, RefusesDocumentsWithoutAUsableName) {
  // The two names sit on either side of the limit. One character too many refuses the whole
  // document; the name is not cut to fit.
  const std::wstring name255(255, L'n');
  const std::wstring name256(256, L'n');
  // In the row with a raw ]]>, the CDATA section already ends after x, and the second ]]> then
  // stands in ordinary text, where XML does not allow it, so the document is malformed. The other
  // refused rows lack a usable name, a domain element or any XML at all.
  struct Case {
    const char* what;
    std::wstring xml;
    bool result;
    const wchar_t* name;  // what the record holds afterwards
  } cases[] = {
      {"255 characters", Document(L"<name>" + name255 + L"</name>"), true, name255.c_str()},
      {"256 characters", Document(L"<name>" + name256 + L"</name>"), false, nullptr},
      {"empty name", Document(L"<name></name>"), false, nullptr},
      {"no name", Document(kOwner), false, nullptr},
      {"raw ]]> in the answer (an unmended document)",
       Document(L"<name>a.example</name><plainresponse><![CDATA[x]]>y]]></plainresponse>"),
       false, nullptr},
      {"not XML", L"Domain: a.example", false, nullptr},
      {"empty text", L"", false, nullptr},
      {"no domain element", L"<advancedinfo><other><name>a.example</name></other>"
                            L"</advancedinfo>", false, nullptr},
      {"a domain without children", L"<advancedinfo><x/><domain/></advancedinfo>", false,
       nullptr},
      {"a document element without children", L"<advancedinfo/>", false, nullptr},
      {"names are case-sensitive", Document(L"<Name>a.example</Name>"), false, nullptr},
  };
  for (const Case& c : cases) {
    // A new record for every row keeps a name from an earlier row from hiding a refusal that
    // failed to happen.
    DomainInfo info;
    DomainInfo* record = &info;
    EXPECT_EQ(c.result, ParseAdvancedInfoXml(c.xml.c_str(), &record)) << c.what;
    EXPECT_STREQ(c.name, info.name.get()) << c.what;
  }
  // The parser is handed a pointer to a pointer, so either level can be null: first the record
  // pointer itself, then its address. The document is a good one in both calls, which leaves the
  // null as the only reason to refuse.
  DomainInfo* none = nullptr;
  EXPECT_FALSE(ParseAdvancedInfoXml(Document(L"<name>a</name>").c_str(), &none)) << "no record";
  EXPECT_FALSE(ParseAdvancedInfoXml(Document(L"<name>a</name>").c_str(), nullptr)) << "none";
  DomainInfo info;
  DomainInfo* record = &info;
  EXPECT_FALSE(ParseAdvancedInfoXml(nullptr, &record)) << "no text";
}

}  // namespace
}  // namespace engine
